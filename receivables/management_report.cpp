/*
 * Shows the open invoices customer by customer by filling a StatementReport with callbacks and
 * handing it to WalkStatements, which drives them. The index is sorted first, and the resulting
 * order decides where one customer's group ends. The callbacks share the StatementRun: its paper
 * copy, its reused text buffers and the group's net. The run total is read from it once the walk
 * is over. Paper is touched only when the hard copy was chosen before the walk.
 */
#include "receivables/management_report.h"

#include <string>

#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "platform/devices.h"
#include "receivables/aging.h"
#include "receivables/customer_groups.h"
#include "receivables/statement_walk.h"

namespace receivables {

namespace {

// The report's own threshold for a group's totals, wider than a cent.
constexpr double kNetThreshold = 0.006;

// "H" turns the paper copy on, and starts it.
bool AskHardCopy(StatementRun& run) {
    console::ClearScreen();
    console::ShowCentred(
        " SORT DONE... Press any key or (H)ard-copy to continue with statements...", 15, 9);
    // The key is raised to upper case, so "h" works too; any other key returns before the paper
    // gets its heading.
    if (console::UpperCaseKey(console::ReadTypedKey()) != 'H') return false;
    const core::CivilTime now = platform::Devices().clock->Now();
    run.paper.Line("Customer Statements Management Report - " + core::DateText10(now) +
                   " Time: " + core::TimeText(now));
    run.paper.Line(std::string(80, '-'));
    run.paper.EndLine();
    return true;
}

// "Name: ", NAME and ACCOUNT #, and the record number in the next print zone: at most
// 72 columns, so the line never breaks. Laid out in the room of the customer before.
std::string_view NameLine(core::PrintLayout& layout, std::string& name) {
    const customers::RecordFileState& records = customers::Records();
    const customers::CustomerRecord& record = records.record;
    name.assign("Name: ")
        .append(core::TrimmedRight(record.fields[customers::kName]))
        .append(" ")
        .append(core::TrimmedRight(record.fields[customers::kAccount]));
    layout.ClearBytes();
    layout.Text(name);
    layout.NextZone();
    layout.Text(" Record# ");
    layout.Number(records.currentRecord);
    // Ended, so that the next customer's line starts at its first column.
    layout.EndLine();
    // The line end is cut off the view, not the layout. The view points into the layout's bytes,
    // so it holds only until the layout is next changed.
    return layout.Bytes().substr(0, layout.Bytes().size() - core::kLineEnd.size());
}

bool HasCompany() {
    return !core::TrimmedRight(customers::Records().record.fields[customers::kCompany]).empty();
}

// The order is captured by reference and must outlive the returned report; hardCopy is copied into
// the callbacks.
StatementReport ManagementReport(bool hardCopy, const CustomerOrder& order) {
    StatementReport report;
    report.selects = [](int) { return true; };
    report.continues = [&order](int position) { return ContinuesGroup(order, position); };
    // The layout and text live inside the callback, hence mutable, and their room is reused from
    // one customer to the next.
    report.heading = [hardCopy, layout = core::PrintLayout(),
                      text = std::string()](StatementRun& run) mutable {
        const std::string_view name = NameLine(layout, text);
        const std::string& company = customers::Records().record.fields[customers::kCompany];
        console::ListLine(name);
        if (HasCompany()) console::ListLine(company);
        if (!hardCopy) return;
        run.paper.PrintableLine(name);  // laid out once already
        if (HasCompany()) run.paper.Line(company);
    };
    report.listSlot = [hardCopy](StatementRun& run, int slot, double balance) {
        std::string& invoice = run.invoiceLine;
        std::string& due = run.balanceText;
        const bool printable = InvoiceLine(slot, invoice);
        BalanceText(balance, due);
        if (!hardCopy) AgingLabel(nullptr, slot, balance, run.today);
        console::ListLine(invoice);
        // Measured before the credit mark is added, so the screen shows the balance with "
        // (CREDIT)" while the paper gets the balance alone.
        const size_t dueLength = due.size();
        if (IsCredit(balance)) due += " (CREDIT)";
        console::ListLine(due);
        console::ListLine("");
        if (!hardCopy) return;
        AgingLabel(&run.paper, slot, balance, run.today);
        InvoiceLineOn(run.paper, printable, invoice);
        run.paper.PrintableLine(std::string_view(due).substr(0, dueLength));
        run.paper.EndLine();
    };
    // Debts and credits count alike: a net of 0.01 or -0.01 passes, while 0.005, or the tiny
    // remainder of a floating-point sum, does not.
    report.closesGroup = [](const StatementRun& run) {
        return run.group.net > kNetThreshold || run.group.net < -kNetThreshold;
    };
    report.totals = [hardCopy](StatementRun& run) {
        const std::string net =
            "   Net Balance Due: " + core::FormatUsing(kTotalPicture, run.group.net);
        console::ListLine(net);
        console::ListLine("");
        if (!hardCopy) return;
        run.paper.PrintableLine(net);
        run.paper.EndLine();
    };
    return report;
}

}  // namespace

void ShowManagementReport() {
    const CustomerOrder order = SortIndexByKey();
    StatementRun run;
    const bool hardCopy = AskHardCopy(run);
    console::ShowCentred(" Press 'P' to pause - 'A' to abort ", 15, 1);
    // Rows 3 to 23 scroll, which keeps the key hint on row 1 in place; the listing starts near the
    // bottom, on row 22.
    console::SetTextWindow(3, 23);
    console::ClearScreen();
    console::Locate(22, 1);
    WalkStatements(ManagementReport(hardCopy, order), run);
    const std::string total =
        "Batch Total Balance Due: " + core::FormatUsing(kTotalPicture, run.runTotal);
    if (hardCopy) {
        run.paper.Line(total);
        run.paper.FormFeed();
        EndPrintJob(run);
    }
    console::PrintLine(total);
    console::PrintLine();
    // Row 25 lies outside the window, so the window is lifted before a printer failure is told
    // there.
    console::ResetTextWindow();
    TellPrinterFailed(run, 25);
    WaitForEsc();
}

}  // namespace receivables
