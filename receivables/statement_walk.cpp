/*
 * Walks the sorted customer index, lists the open invoice slots of the records a report selects,
 * and gathers them into customer groups with totals. The report supplies the tests and the
 * printing steps; the walk supplies their order. Figures, paper and the abort and failure flags
 * travel in the StatementRun. StartPrinting belongs before the walk, EndPrintJob after it, and
 * TellPrinterFailed last, as the end of the job can still fail.
 */
#include "receivables/statement_walk.h"

#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/money.h"
#include "core/numbers.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "platform/key_codes.h"
#include "platform/print_block.h"
#include "receivables/aging.h"
#include "shop/printing.h"
#include "shop/settings_files.h"

namespace receivables {

namespace {

// The view points into the working copy, so it has to be used before the next ReadRecord.
std::string_view SlotItemText(int slot, customers::SlotItem item) {
    return customers::Records().record.summary[customers::SummaryIndex(slot, item)];
}

bool Readable(const customers::IndexEntry& entry) {
    return entry.recordNumber >= 1 && entry.recordNumber <= customers::Records().recordCapacity;
}

// The heading waits for the first open slot, so a record without one prints nothing. With slots 1
// and 3 open at 50.00 and 25.00, the heading comes once, before slot 1, and the net grows by
// 75.00.
void ListRecord(const StatementReport& report, StatementRun& run, bool headingDue) {
    for (int slot = 1; slot <= 4; ++slot) {
        const double balance = SlotBalance(slot);
        if (!IsOpenBalance(balance)) continue;
        if (headingDue) {
            report.heading(run);
            run.group.headed = true;
            headingDue = false;
        }
        report.listSlot(run, slot, balance);
        run.group.net += balance;
    }
}

void CloseGroup(const StatementReport& report, StatementRun& run) {
    // The totals are printed before the reset because they come from the group's figures.
    report.totals(run);
    run.runTotal += run.group.net;
    run.group = StatementGroup{};
    // A whole report held back would be many megabytes: it goes a block at a time.
    if (run.paper.Bytes().size() >= platform::kPrintBlockBytes) SendPaper(run);
}

// The printer gets what is laid out before the user stops to look at the paper.
void ReadPauseOrAbort(StatementRun& run) {
    if (!platform::LookDue(run.looks)) return;
    // One key is taken at each look, and a key other than P or A is dropped.
    const int16_t code = console::UpperCaseKey(console::ReadTypedKeyNoWait());
    if (code == 'P') {
        SendPaper(run);
        console::PrintLine();
        console::Print(" PAUSE... Press <Enter> to continue...");
        while (console::ReadTypedKey() != console::key::Enter) {
        }
        run.looks = {};  // the time paused has passed: the next look is due
    } else if (code == 'A') {
        console::Print("ABORT...");
        // The walk stops before its next position; a group still open then gets no totals.
        run.aborted = true;
    }
}

}  // namespace

void WalkStatements(const StatementReport& report, StatementRun& run) {
    customers::RecordFileState& records = customers::Records();
    const std::vector<customers::IndexEntry>& entries = customers::Index().entries;
    bool leftOpen = false;
    // Read once, so that all invoices of a run are aged from the same day, even past midnight.
    run.today = TodayNumber();
    customers::OpenRecordFile(report.reading);
    for (int k = 1; k <= records.topRecord && !run.aborted; ++k) {
        if (!report.selects(k)) continue;
        // An entry naming no record (a damaged index) has nothing to list.
        if (Readable(entries[k])) {
            // ReadRecord takes its record number from here, so this has to be set first.
            records.currentRecord = entries[k].recordNumber;
            customers::ReadRecord();
            ListRecord(report, run, !leftOpen);
        }
        // A group whose figures fail the report's test is neither closed nor kept open.
        leftOpen = report.closesGroup(run) && report.continues(k);
        // Asked again because leftOpen is false for two reasons: the group ends here, or its
        // figures fail the test. For a customer at positions 4 and 5 that passes the test,
        // position 4 leaves the group open, and 5 is listed without a second heading and then
        // closes it.
        if (!leftOpen && report.closesGroup(run)) CloseGroup(report, run);
        ReadPauseOrAbort(run);
    }
    customers::CloseRecordFile();
}

double SlotBalance(int slot) {
    return core::TextToNumber(SlotItemText(slot, customers::SlotItem::Balance));
}

// Sent where the bytes stand: the next group's paper reuses their room.
void SendPaper(StatementRun& run) {
    // After one failure nothing more is sent, but the buffer is still emptied below.
    if (!run.printerFailed && !shell::SendToPrinter(run.paper.Bytes())) {
        run.printerFailed = true;
        run.aborted = true;
    }
    run.paper.ClearBytes();
}

void EndPrintJob(StatementRun& run) {
    SendPaper(run);
    shell::NamePrintJob("statements");
    // The job is finished even after a failed send, and a failure here counts as a printer failure
    // too.
    if (!shell::FinishPrintJob()) run.printerFailed = true;
}

// The result is meant for InvoiceLineOn, which picks the way the line goes on the paper by it.
bool InvoiceLine(int slot, std::string& line) {
    using customers::SlotItem;
    const std::string_view date = SlotItemText(slot, SlotItem::Date);
    line.assign("   Date: ").append(date).append("   INVOICE # ");
    core::AppendPrintedNumber(line, core::TextToNumber(SlotItemText(slot, SlotItem::Number)));
    line.append("    Invoice amt.: ");
    core::AppendUsing(line, kAmountPicture,
                      core::TextToNumber(SlotItemText(slot, SlotItem::Total)));
    line.append("   ");
    return !core::HasControl(date);
}

void InvoiceLineOn(core::PrintLayout& paper, bool printable, std::string_view line) {
    if (printable) {
        paper.PrintableLine(line);
    } else {
        paper.Line(line);
    }
}

void BalanceText(double balance, std::string& text) {
    text.assign("   Bal. due.: ");
    core::AppendUsing(text, kAmountPicture, balance);
}

void DottedRule(core::PrintLayout& paper) {
    static const std::string kDots(80, '.');
    paper.Line(kDots);
    paper.CrLine();
}

void LayOutAddress(core::PrintLayout& paper) {
    const customers::CustomerRecord& record = customers::Records().record;
    for (int field : {customers::kAccount, customers::kName, customers::kCompany,
                      customers::kAddress, customers::kCityStateZip}) {
        // A field read is at most 30 wide: after the blanks it fits on the line.
        paper.Spaces(28);
        paper.Line(record.fields[field]);
    }
    DottedRule(paper);
}

std::string AskStatementDate() {
    console::ClearScreen();
    return console::ReadLine("ENTER TODAY'S DATE (MM-DD-YY) or press F2... ");
}

bool KeyToPrint(std::string_view prompt) {
    console::ShowCentred(prompt, 15, 12);
    const int16_t code = console::ReadTypedKey();
    console::ClearScreen();
    return code != console::key::Esc;
}

void StartPrinting(StatementRun& run, std::string_view message) {
    console::ShowCentred(" Press 'P' to pause - 'A' to abort ", 15, 1);
    console::ShowCentred(message, 15, 12);
    // Laid out as the first thing on the paper, so the form length reaches the printer ahead of
    // the text.
    run.paper.Command(shell::FormLengthCommand(shell::ProgramSettings().pageLength));
}

void TellPrinterFailed(const StatementRun& run, int row) {
    if (!run.printerFailed) return;
    console::PlayTune(1);
    console::ShowCentred(" PRINTER ERROR - THE STATEMENTS WERE NOT PRINTED WHOLE. ", 15, row);
}

void WaitForEsc() {
    console::ShowCentred(" Press <Esc> key for main menu...", 15, 24);
    while (console::ReadTypedKey() != console::key::Esc) {
    }
}

}  // namespace receivables
