/*
 * Prints the statement of one account at a time and offers another until the user stops. The index
 * is sorted and the date asked once, and both serve the whole series. For one statement the typed
 * account becomes the selection of the shared walk, whose callbacks lay out the heading, the
 * invoice lines and the totals on the run's paper. The job is then ended and the balance shown on
 * the screen.
 */
#include "receivables/individual_statements.h"

#include <string>

#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/money.h"
#include "core/numbers.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "platform/key_codes.h"
#include "receivables/aging.h"
#include "receivables/customer_groups.h"
#include "receivables/statement_walk.h"
#include "shop/printing.h"

namespace receivables {

namespace {

// The account asked for, as exact as the groups: the index's single floats of two
// accounts above 16,777,216 may be equal.
struct WantedAccount {
    // A reference: the order must outlive the WantedAccount, as it does in
    // PrintIndividualStatements, which keeps it for the whole series.
    const CustomerOrder& order;
    core::ExactNumber exact;
};

bool IsWanted(const WantedAccount& wanted, int position) {
    return AccountAt(wanted.order, position) == wanted.exact;
}

void LayOutHeading(core::PrintLayout& paper, const std::string& date) {
    shell::LayOutCompanyHeader(paper);
    paper.CrLine();
    paper.Line(std::string(80, '_'));
    paper.CrLine();
    paper.Line(std::string(34, ' ') + "STATEMENT:");
    paper.Line(std::string(28, ' ') + "Date prepared: " + date);
    paper.CrLine();
    DottedRule(paper);
    LayOutAddress(paper);
}

// An invoice takes three lines here: the label of its age, the invoice line and the balance. The
// texts are built in the run's own strings, which are used again for the next slot.
void LayOutSlot(StatementRun& run, int slot, double balance) {
    const std::string& date =
        customers::Records()
            .record.summary[customers::SummaryIndex(slot, customers::SlotItem::Date)];
    run.paper.Line(AgeLabel(AgeClass(DaysPastDue(date, run.today))));
    const bool printable = InvoiceLine(slot, run.invoiceLine);
    InvoiceLineOn(run.paper, printable, run.invoiceLine);
    BalanceText(balance, run.balanceText);
    // Added before the text goes to the paper, so that the mark stands on the balance's own line.
    if (IsCredit(balance)) run.balanceText += " (CREDIT) ";
    run.paper.PrintableLine(run.balanceText);
}

void LayOutTotals(StatementRun& run) {
    core::PrintLayout& paper = run.paper;
    paper.CrLine();
    DottedRule(paper);
    paper.Text("PLEASE PAY >>>   Net Balance Due: " +
               core::FormatUsing(kTotalPicture, run.group.net));
    if (IsCredit(run.group.net)) {
        paper.Line(" (CREDIT) ");
    }
    paper.FormFeed();
}

// Only the positions of the account are read; a group that printed a heading always
// closes, a zero net too.
StatementReport IndividualStatement(const std::string& date, const WantedAccount& wanted) {
    StatementReport report;
    // Selection looks at the account alone, while ContinuesGroup also wants equal initials: an
    // account filed under two pairs of initials falls into two groups, not one. The callbacks hold
    // wanted by reference, so it must live until the walk is over.
    report.selects = [&wanted](int position) { return IsWanted(wanted, position); };
    report.reading = customers::Reading::ByBlock;  // the few records of one account
    report.continues = [&wanted](int position) {
        return ContinuesGroup(wanted.order, position) && IsWanted(wanted, position + 1);
    };
    report.heading = [date](StatementRun& run) { LayOutHeading(run.paper, date); };
    report.listSlot = LayOutSlot;
    report.closesGroup = [](const StatementRun& run) { return run.group.headed; };
    report.totals = LayOutTotals;
    return report;
}

core::ExactNumber AskAccount() {
    console::PrintLine();
    return core::ExactValue(console::ReadLine("Enter Customer Account Number.>>>"));
}

// One statement; false when the user escaped before it was printed.
bool PrintStatement(const std::string& date, const CustomerOrder& order) {
    if (!KeyToPrint("Press any key to PRINT a statement...or <Esc> to escape.")) return false;
    // The number is read as an exact value, the same form in which the sort holds the accounts;
    // going through a float could match a neighbouring account.
    const WantedAccount wanted{order, AskAccount()};
    int ready = 0;
    console::WaitForPrinter(ready);
    if (!ready) return false;
    StatementRun run;
    StartPrinting(run, "Now printing statement...");
    WalkStatements(IndividualStatement(date, wanted), run);
    run.paper.FormFeed();
    EndPrintJob(run);
    console::PrintLine();
    console::PrintLine();
    console::PrintLine();
    console::PrintLine(std::string(22, ' ') +
                       " Total Balance Due: " + core::FormatUsing(kTotalPicture, run.runTotal));
    TellPrinterFailed(run, 23);
    // True after a printer failure too, so the user is still offered another statement; only Esc
    // or a printer that is not ready ends the series from here.
    return true;
}

// (A)gain or Esc; other keys are ignored.
bool AnotherWanted() {
    console::ShowCentred(" Press (A)gain for another or <Esc> key for main menu...", 15, 24);
    for (;;) {
        const int16_t code = console::UpperCaseKey(console::ReadTypedKey());
        if (code == console::key::Esc) return false;
        if (code == 'A') return true;
    }
}

}  // namespace

void PrintIndividualStatements() {
    const CustomerOrder order = SortIndexByKey();
    const std::string date = AskStatementDate();
    console::ClearScreen();
    console::ShowCentred(" SORT DONE... Be sure printer is online...", 15, 10);
    while (PrintStatement(date, order) && AnotherWanted()) console::ClearScreen();
}

}  // namespace receivables
