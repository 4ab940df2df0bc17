#include "invoicing/invoice_entry.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/form_editor.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_entry.h"
#include "customers/record_file.h"
#include "invoicing/hooks.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_printing.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "invoicing/item_stock.h"
#include "invoicing/line_items.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"

namespace invoicing {

namespace {

using customers::EntryMode;
using customers::Records;

constexpr int kFormRow = 3, kFormColumn = 27, kHeadingColumn = 6;
constexpr int kFirstHeading = 23;  // the headings of form lines 1..19 are entries 23..41

void PrintIn(std::string_view text, int foreground, int background) {
    console::SetColour(foreground, background);
    console::Print(text);
}

// Step 4: a free slot and the next number; false (told) when there is none.
bool IssueNumber(Invoice& invoice) {
    invoice.slot = FindFreeSlot();
    if (invoice.slot == 0) {
        console::Locate(12, 30);
        console::Print("THIS RECORD IS FULL...");
        console::PauseSeconds(3);
        return false;
    }
    return NextInvoiceNumber();
}

// Steps 5 and 6: the title line, the hints and the headings.
void ShowFormScreen(const Invoice& invoice) {
    const customers::RecordFileState& records = Records();
    console::Locate(1, 10);
    console::Print("Rec #" + core::PrintedNumber(records.currentRecord) + " " +
                   records.record.fields[customers::kAccount] + " Invoice# " +
                   core::PrintedNumber(invoice.number) + std::string(9, ' '));
    console::ShowCentred(" Press <F9> to copy from main record. (Use F9 only on fields 1 - 5) ", 15,
                         2);
    console::Locate(23, 13);
    PrintIn(" PRESS ", 8, 2);
    PrintIn("<Enter>", 0, 7);
    PrintIn(" for each line,   ", 8, 2);
    PrintIn(" <Esc> ", 0, 7);
    PrintIn(" when finished. ", 8, 2);
    ShowInvoiceFormHeadings();
}

constexpr std::string_view kImproperDate = " Error - Improper date...Try again... ";

// A date typed names a day; a "*" and the record's date that F9 copies are taken as
// they stand.
bool DateLineTaken(std::string_view line) {
    const std::string_view date = core::Trimmed(line);
    const std::string copied = core::UpperCased(Records().record.fields[customers::kDate]);
    return date.empty() || date.starts_with('*') || date == core::Trimmed(copied) ||
           console::IsRealDay(date);
}

// An amount is a number that the slot's total, balance and tax can still take with
// the other lines as they stand; a line without one ("*" alone too) charges nothing.
bool AmountLineTaken(Invoice& invoice, int line, std::span<const std::string> lines) {
    if (lines[line].find_first_not_of(" *") == std::string::npos) return true;
    if (!core::TypedAmount(lines[line])) return false;
    for (int i = 1; i <= kFormLines; ++i) invoice.form[i] = lines[i];
    return TotalsFitSlot();
}

// A changed line that the invoice cannot take keeps the cursor, told on row 24.
bool FormLineTaken(Invoice& invoice, int line, std::span<const std::string> lines,
                   console::ErrorLine& error) {
    const bool date = line == 1;
    if (!date && !IsAmountLine(line)) return true;
    if (date ? DateLineTaken(lines[line]) : AmountLineTaken(invoice, line, lines)) {
        console::ClearErrorLine(error);
        return true;
    }
    console::ShowErrorLine(error, date ? kImproperDate : console::kImproperAmount);
    return false;
}

// Step 8 on the form lines, each padded to its width; F9 on lines 1..5 copies the
// record's DATE, NAME, COMPANY NAME, ADDRESS and CITY,ST,ZIP.
void EditFormLines(Invoice& invoice) {
    const customers::CustomerRecord& record = Records().record;
    std::vector<std::string> lines(invoice.form.begin(), invoice.form.end());
    for (int i = 1; i <= kFormLines; ++i) lines[i].resize(kFormWidths[i], ' ');
    console::ErrorLine error;
    console::FormContext context;
    context.widths.assign(kFormWidths.begin(), kFormWidths.end());
    context.copySource = {record.fields[customers::kDate], record.fields[customers::kName],
                          record.fields[customers::kCompany], record.fields[customers::kAddress],
                          record.fields[customers::kCityStateZip]};
    context.fieldCheck = [&](int line, std::span<const std::string> fields) {
        return FormLineTaken(invoice, line, fields, error);
    };
    context.menuSound = shell::ProgramSettings().menuSound;
    console::EditForm(kFormRow, kFormColumn, lines, context);
    console::ClearErrorLine(error);
    for (int i = 1; i <= kFormLines; ++i) invoice.form[i] = lines[i];
}

// Steps 3 to 10 until the user confirms; false when cancelled or no number was left.
// A pass after N keeps the lines and the number on the screen.
bool FillForm(Invoice& invoice) {
    customers::RecordEntryState& entry = customers::RecordEntry();
    for (;;) {
        console::Locate(1, 1);
        console::SetColour(8, 2);
        if (entry.mode != EntryMode::Edit && !IssueNumber(invoice)) return false;
        ShowFormScreen(invoice);
        if (entry.mode == EntryMode::Edit) {
            entry.mode = EntryMode::Create;
        } else {
            for (int i = 1; i <= kFormLines; ++i)
                invoice.form[i] = std::string(kFormWidths[i], ' ');
        }
        EditFormLines(invoice);
        ShowInvoiceHeader();
        switch (customers::ConfirmEntry()) {
            case customers::Confirmation::Yes:
                return true;
            case customers::Confirmation::No:
                break;
            case customers::Confirmation::Cancel:
                // The number was only shown: the next invoice gets it again.
                invoice.number = 0;
                invoice.numberText.clear();
                return false;
        }
    }
}

// Steps 13 and 14: a question in the middle of the screen, answered at row 14.
bool Offered(std::string_view question) {
    console::ShowCentred(question, 15, 12);
    console::Locate(14, 32);
    int yes = 0;
    console::YesNoPrompt(yes);
    return yes != 0;
}

// Steps 11 to 14; code items are added to a new invoice, not to one re-edited.
void EnterAndStore(bool addItems) {
    Invoice& invoice = CurrentInvoice();
    if (!FillForm(invoice)) return;
    if (addItems) AddCodeItems(ItemsStart::NewInvoice);
    if (!StoreInvoiceAndRecord()) return;
    invoice.invoiceRead = true;
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    if (Offered(" Do you wish to print invoice? ")) PrintInvoice();
    console::ClearScreen();
    if (Offered(" Do you wish to post payment to this invoice. ")) Hooks().postPaymentOrDebit();
}

}  // namespace

void EnterInvoice() {
    Invoice& invoice = CurrentInvoice();
    invoice.newInvoice = true;
    // A posting abandoned leaves it set: the new invoice would go under the old number.
    invoice.keepNumber = false;
    ClearInvoice();
    console::CurrentFormKind() = console::FormKind::Invoice;
    customers::RecordEntry().mode = EntryMode::Create;
    console::ClearScreen();
    EnterAndStore(true);
}

void ReEditInvoice() {
    Invoice& invoice = CurrentInvoice();
    invoice.newInvoice = false;
    invoice.keepNumber = true;
    customers::RecordEntry().mode = EntryMode::Edit;
    console::CurrentFormKind() = console::FormKind::Invoice;
    ShowInvoiceHeader();
    EnterAndStore(false);
}

void ShowInvoiceFormHeadings() {
    const customers::HeadingTable& headings = customers::FieldHeadings();
    for (int i = 1; i <= kFormLines; ++i) {
        console::ShowFormHeading(headings[kFirstHeading - 1 + i], kFormRow - 1 + i, kHeadingColumn,
                                 kFormWidths);
    }
    console::Locate(22, 9);
    console::Print(" Press <f9> after each non-taxable amount instead of <Enter> ");
}

// The group file, the counter and the record are one change: all of them are
// written, or none, and the working copies are then as they were. A refusal is told
// once the change has let the write lock go.
bool StoreInvoiceAndRecord() {
    Invoice& invoice = CurrentInvoice();
    const Invoice before = invoice;
    const customers::RecordFileState records = customers::Records();
    core::BeginChange("");
    if (!StoreInvoice()) {
        core::DropChange();
        GiveBackStock();
        if (invoice.changedElsewhere) customers::ShowNotWritten(kInvoiceChangedElsewhere);
        return false;
    }
    core::TellChange(" An invoice stopped by a crash was stored: invoice " + invoice.numberText +
                     ", record " + std::to_string(records.currentRecord) + ". ");
    // What its items took stays taken with the invoice stored.
    const bool written = customers::WriteRecord() && EmptyStockNote(invoice.number);
    if (core::EndChangeIf(written)) return true;
    // The stock its items took goes back, as the invoice was not stored.
    GiveBackStock();
    const std::string line = customers::WriteFailureLine(
        " THE INVOICE COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED ");
    invoice = before;
    customers::Records() = records;
    customers::ShowNotWritten(line);
    return false;
}

}  // namespace invoicing
