/*
 * Draws the two screens of the current invoice and brings its totals up to date on the way.
 * ShowInvoiceHeader prints the form lines and then runs ComputeFormTotals; ShowInvoiceSummary runs
 * ComputeItemTotals before it prints items, totals, account entries and balance due. StoreInvoice
 * calls the summary first and then turns the same totals into the texts it stores, so the summary
 * is a step of storing and not only a display. BatchMode is the shared flag that skips the key
 * waits but not the drawing or the computing.
 */
#include "invoicing/invoice_screens.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "platform/key_codes.h"
#include "shop/field_headings.h"

namespace invoicing {

namespace {

namespace key = console::key;

constexpr std::string_view kAmount = "$#####.##";
// The summary shows this many items on its first screen and on each one after it.
constexpr int kFirstScreenItems = 11;
constexpr int kScreenItems = 10;

std::string Amount(double value) {
    return core::FormatUsing(kAmount, value);
}

std::string Rule() {
    return std::string(80, '-');
}

// A heading without its leading blanks.
std::string Heading(int entry) {
    return std::string(core::TrimmedLeft(customers::FieldHeadings()[entry]));
}

void PrintColumnHeads() {
    console::Locate(2, 3);
    console::Print("Qty.");
    console::PrintTab(10);
    console::Print("Part number");
    console::PrintTab(28);
    console::Print("Description");
    console::PrintTab(55);
    console::Print("Unit price");
    console::PrintTab(68);
    console::PrintLine("Extension");
    console::PrintLine();
}

void PrintAt(int row, int column, std::string_view text) {
    console::Locate(row, column);
    console::Print(text);
}

void PrintItem(const CodeItem& item, int row) {
    PrintAt(row, 3, item.quantity);
    PrintAt(row, 10, item.code);
    PrintAt(row, 28, item.description);
    PrintAt(row, 55, Amount(core::TextToNumber(item.price)));
    PrintAt(row, 68, Amount(Extension(item)));
}

// After the first page's items, after each further page and after the last item a key
// (unless in batch mode), then a clear screen.
bool PageEnds(int item, int count) {
    // With 25 items the pages end after items 11, 21 and 25. With exactly 11 both conditions hold
    // for item 11, and there is still only one wait.
    return item == count ||
           (item >= kFirstScreenItems && (item - kFirstScreenItems) % kScreenItems == 0);
}

void PrintItems(const Invoice& invoice) {
    const int count = ItemsInUse(invoice);
    int row = 5;
    // Items count from 1. With no items the loop does not run: no key is asked, nothing is
    // cleared, and the totals follow directly under the column heads.
    for (int i = 1; i <= count; ++i) {
        PrintItem(invoice.items[i], row++);
        if (!PageEnds(i, count)) continue;
        if (!BatchMode()) console::PressAnyKey();
        console::ClearScreen();
        row = 5;
        // After the last item the heads are left out, so the totals start on a cleared screen.
        if (i != count) PrintColumnHeads();
    }
}

void PrintTotals(const InvoiceTotals& totals) {
    console::PrintLine(Rule());
    console::Print(Heading(43) + " ");
    console::PrintTab(18);
    console::PrintLine(Amount(totals.codeItems));
    console::Print(Heading(42) + " ");
    console::PrintTab(18);
    console::PrintLine(Amount(totals.nonCode));
    console::Print(Heading(28) + ": ");
    console::PrintTab(18);
    console::PrintLine(Amount(totals.otherCharges));
    // This label and the TOTAL label are 17 characters long, which puts their amounts in column
    // 18, in line with the tabbed ones above.
    console::PrintLine("      Sales tax: " + Amount(totals.salesTax));
    console::PrintLine("          TOTAL: " + Amount(totals.total));
    console::PrintLine(Rule());
}

void PrintEntries(const Invoice& invoice) {
    console::PrintLine("Transactions Summary:");
    console::Print("Type");
    console::PrintTab(15);
    console::Print(" Date");
    console::PrintTab(35);
    console::Print("Amount");
    console::PrintTab(53);
    console::PrintLine("Pymt method / other");
    // Entries count from 1, and a count above kMaxEntries prints only the first kMaxEntries.
    for (int i = 1; i <= std::min(invoice.entryCount, kMaxEntries); ++i) {
        const AccountEntry& entry = invoice.entries[i];
        console::Print(entry.type);
        console::PrintTab(15);
        console::Print(entry.date);
        console::PrintTab(35);
        console::Print("$" + entry.amount);
        console::PrintTab(55);
        console::PrintLine(entry.method);
    }
}

void WaitForEnter() {
    console::Locate(23, 26);
    console::SetColour(18, 0);
    console::Print("Press <Enter> to continue...");
    for (;;) {
        int row = 0, column = 0;
        const int16_t code = console::WaitKeyOrClick(row, column);
        // Codes from LeftButton up count as clicks; other keys are ignored and the wait goes on.
        if (code == key::Enter || code >= key::LeftButton) break;
    }
    console::SetColour(10, 0);
}

}  // namespace

bool& BatchMode() {
    static bool batchMode = false;
    return batchMode;
}

void ShowInvoiceHeader() {
    const Invoice& invoice = CurrentInvoice();
    const customers::RecordFileState& records = customers::Records();
    // ShowCodeItemTable leaves its text window set, so the window is reset before rows outside it
    // are used.
    console::ResetTextWindow();
    console::ClearScreen();
    console::Print("INVOICE # ");
    console::PrintNumber(invoice.number);
    console::Print(" from RECORD #");
    console::PrintNumber(records.currentRecord);
    console::Print(" " + records.record.fields[customers::kAccount]);
    for (int i = 1; i <= kFormLines; ++i) PrintAt(i + 2, 27, invoice.form[i]);
    ComputeFormTotals();
}

void ShowInvoiceSummary() {
    // This must come before PrintTotals and the balance line, which read the totals it computes.
    ComputeItemTotals();
    const Invoice& invoice = CurrentInvoice();
    console::ResetTextWindow();
    console::ClearScreen();
    PrintColumnHeads();
    PrintItems(invoice);
    PrintTotals(invoice.totals);
    PrintEntries(invoice);
    console::PrintLine(Rule());
    console::PrintLine(core::FormatUsing("BALANCE DUE:$#####.##", invoice.totals.balanceDue));
    console::PrintLine();
    if (!BatchMode()) WaitForEnter();
}

}  // namespace invoicing
