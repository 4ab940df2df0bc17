/*
 * Prints statements for the customers of the index in one print job. The index is first sorted so
 * that one customer's records lie side by side; then the user gives a date and agrees to print,
 * and the printer must be ready before the job starts. The callbacks built here are handed to the
 * shared walk: they lay out heading, invoice lines and totals on the run's paper, and the line
 * callback fills the group sums that the totals callback prints. After the walk a closing sheet
 * carries the batch total, the job is ended and the same total is shown on the screen.
 */
#include "receivables/batch_statements.h"

#include <array>
#include <string>

#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"
#include "customers/record_file.h"
#include "platform/devices.h"
#include "receivables/aging.h"
#include "receivables/customer_groups.h"
#include "receivables/statement_walk.h"
#include "shop/printing.h"

namespace receivables {

namespace {

// The column of a balance by its age class 1..5: current on the right.
constexpr std::array<int, 6> kClassColumns = {0, 71, 61, 51, 41, 31};

// The heading's lines above the address and the column heads below it, the same for
// every customer of a run: laid out once.
struct HeadingBlocks {
    std::string top, heads;
};

// One layout yields both blocks. The first Take comes before the column heads are laid out, which
// splits the heading at the place where LayOutHeading puts the customer's address.
HeadingBlocks LayOutHeadingBlocks(const std::string& date) {
    core::PrintLayout paper;
    shell::LayOutCompanyHeader(paper);
    paper.Line(std::string(80, '_'));
    paper.EndLine();
    paper.EndLine();
    paper.Line(std::string(34, ' ') + "STATEMENT:");
    paper.Line(std::string(28, ' ') + "Date prepared: " + date + "   ");
    paper.EndLine();
    DottedRule(paper);
    HeadingBlocks blocks;
    blocks.top = paper.Take();
    constexpr std::array<std::pair<int, std::string_view>, 8> kHeads = {{{2, "Date"},
                                                                         {11, "INVOICE"},
                                                                         {21, "Amount"},
                                                                         {31, "PAST 120"},
                                                                         {41, "PAST 90"},
                                                                         {51, "PAST 60"},
                                                                         {61, "PAST 30"},
                                                                         {71, "CURRENT"}}};
    for (const auto& [column, head] : kHeads) {
        paper.Tab(column);
        paper.Text(head);
    }
    paper.EndLine();
    paper.EndLine();
    blocks.heads = paper.Take();
    return blocks;
}

void LayOutHeading(core::PrintLayout& paper, const HeadingBlocks& blocks) {
    paper.Lines(blocks.top);
    LayOutAddress(paper);
    paper.Lines(blocks.heads);
}

// The slot's total and its open balance go separate ways: the total to the Amount column and the
// invoice sum, the balance to the column and the sum of its age class. An invoice of 100.00 with
// 40.00 open in class 1 prints 100.00 at column 20 and 40.00 at column 71, under CURRENT.
void LayOutSlot(StatementRun& run, int slot, double balance) {
    using customers::SlotItem;
    const customers::CustomerRecord& record = customers::Records().record;
    // Gives references into the shared record, not copies, so they serve only while that record
    // stays loaded.
    auto item = [&record, slot](SlotItem which) -> const std::string& {
        return record.summary[customers::SummaryIndex(slot, which)];
    };
    const double total = core::TextToNumber(item(SlotItem::Total));
    const int ageClass = AgeClass(DaysPastDue(item(SlotItem::Date), run.today));
    core::PrintLayout& paper = run.paper;
    paper.Tab(2);
    paper.Text(item(SlotItem::Date));
    paper.Tab(10);
    paper.Number(core::TextToNumber(item(SlotItem::Number)));
    paper.Tab(20);
    paper.Using(kAmountPicture, total);
    paper.Tab(kClassColumns[ageClass]);
    paper.Using(kAmountPicture, balance);
    if (IsCredit(balance)) paper.Text(" (CREDIT)");
    paper.EndLine();
    run.group.invoices += total;
    run.group.byClass[ageClass] += balance;
}

void LayOutTotals(StatementRun& run) {
    core::PrintLayout& paper = run.paper;
    const StatementGroup& group = run.group;
    paper.CrLine();
    paper.Tab(2);
    paper.Text("TOTALS >>> ");
    paper.Tab(20);
    paper.Using(kSumPicture, group.invoices);
    // Counted down because class 5 stands leftmost, at column 31, and class 1 at column 71: the
    // tabs have to move to the right along the line.
    for (int ageClass = 5; ageClass >= 1; --ageClass) {
        paper.Tab(kClassColumns[ageClass]);
        paper.Using(kSumPicture, group.byClass[ageClass]);
    }
    paper.EndLine();
    paper.EndLine();
    DottedRule(paper);
    paper.Text("PLEASE PAY >>> Net Balance Due: " + core::FormatUsing(kTotalPicture, group.net));
    if (IsCredit(group.net)) {
        paper.Line(" (CREDIT)");
    }
    paper.FormFeed();
}

// Every group that printed a heading closes, a zero net too, so that each customer
// ends on a sheet of its own and no sums carry into the next one.
StatementReport BatchStatements(const std::string& date, const CustomerOrder& order) {
    StatementReport report;
    report.selects = [](int) { return true; };
    // The order is held by reference, so the caller's CustomerOrder must outlive the report; the
    // blocks of the heading are moved into their callback and need no such care.
    report.continues = [&order](int position) { return ContinuesGroup(order, position); };
    report.heading = [blocks = LayOutHeadingBlocks(date)](StatementRun& run) {
        LayOutHeading(run.paper, blocks);
    };
    report.listSlot = LayOutSlot;
    report.closesGroup = [](const StatementRun& run) { return run.group.headed; };
    report.totals = LayOutTotals;
    return report;
}

// The total's text is made once for paper and screen. Whatever belongs on the paper must be laid
// out before EndPrintJob.
void CloseRun(StatementRun& run) {
    const std::string total =
        "Batch Total Balance Due: " + core::FormatUsing(kTotalPicture, run.runTotal);
    const core::CivilTime now = platform::Devices().clock->Now();
    run.paper.FormFeed();
    run.paper.Line(total);
    run.paper.Line(core::DateText10(now) + " Time: " + core::TimeText(now));
    run.paper.CrLine();
    run.paper.FormFeed();
    EndPrintJob(run);
    console::PrintLine();
    console::PrintLine();
    console::PrintLine();
    console::PrintLine(std::string(22, ' ') + total);
    TellPrinterFailed(run, 23);
}

}  // namespace

void PrintBatchStatements() {
    const CustomerOrder order = SortIndexByKey();
    const std::string date = AskStatementDate();
    console::ClearScreen();
    console::ShowCentred(" SORT DONE... Be sure printer is online...", 15, 10);
    // Leaving here, or at the printer test below, prints nothing, but the index stays sorted.
    if (!KeyToPrint("Press any key to PRINT statements...or <Esc> to escape.")) return;
    int ready = 0;
    console::WaitForPrinter(ready);
    if (!ready) return;
    StatementRun run;
    StartPrinting(run, "Now printing statements...");
    WalkStatements(BatchStatements(date, order), run);
    CloseRun(run);
    WaitForEsc();
}

}  // namespace receivables
