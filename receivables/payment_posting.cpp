/*
 * Takes one payment or debit from the keyboard for the current invoice and stores it in three
 * places: the invoice, the customer record and the ledger. The entry is counted in first and
 * filled in place, so the invoice totals already include it while its amount is tested; an N at
 * the confirmation counts it out again. After a Y the writes run inside one journal change, begun
 * before the first of them and ended once the record and the ledger have been tried. The current
 * invoice and the record's working copy are shared state, so a failed store has to put them back
 * too.
 */
#include "receivables/payment_posting.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "platform/key_codes.h"
#include "receivables/failures.h"
#include "receivables/ledger_file.h"

namespace receivables {

namespace {

namespace key = console::key;
using customers::Records;
using invoicing::AccountEntry;
using invoicing::Invoice;

enum class Kind { Payment, Debit };

std::string Rule() {
    return std::string(80, '-');
}

// Splits a text-mode attribute byte into the two numbers SetColour takes: the low four bits are
// the foreground, bit 7 (blink) adds 16 to it, and bits 4 to 6 are the background. For 138, 138 &
// 15 is 10, plus 16 gives foreground 26, and (138 >> 4) & 7 gives background 0.
void SetAttribute(int attribute) {
    console::SetColour((attribute & 15) + (attribute & 128 ? 16 : 0), (attribute >> 4) & 7);
}

// The any-key prompt blinks in light green, on the screen's background.
void ShowMustRead() {
    console::PlayTune(1);
    console::ClearScreen();
    console::Locate(12, 13);
    console::Print(" MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... ");
    // Kept because the prompt's colour replaces it; SetAttribute puts it back after the key.
    const int normal = console::CurrentColour();
    console::SetColour(26, (normal >> 4) & 7);
    console::PressAnyKey();
    SetAttribute(normal);
}

void ShowNotRead() {
    console::PrintLine("Invoice must be read prior to this transaction.");
    console::PrintLine();
    console::Print("Press any key for menu...");
    console::ReadRawKey();
}

void ShowPostingHeader(const Invoice& invoice) {
    const customers::RecordFileState& records = Records();
    console::Print("Current invoice# " + invoice.numberText + " from record# ");
    console::PrintNumber(records.currentRecord);
    console::PrintLine();
    console::PrintLine("Billing Name: " + records.record.fields[customers::kName] + " " +
                       records.record.fields[customers::kAccount] + "  " +
                       "Invoice Date: " + invoice.form[1]);
    console::SetColour(0, 7);
    // The balance of the invoice as it stands, whatever screen computed it last.
    invoicing::ComputeInvoiceTotals();
    console::PrintLine(" Balance due  " +
                       core::FormatUsing("$######.##", invoice.totals.balanceDue));
    console::PrintLine(Rule());
    console::PrintLine();
    console::PrintLine("Accounts Received: Processes customer payments and ");
    console::PrintLine(
        " debits (returned checks or corrections to credit incorrect payment entries):");
    console::PrintLine();
    console::PrintLine();
    console::PrintLine(Rule());
}

// The invoice has room for 25 entries: a 26th is refused before anything is asked.
void ShowInvoiceFull() {
    ShowFailure(" THIS INVOICE HOLDS 25 PAYMENTS AND DEBITS - NO MORE CAN BE POSTED ", 12);
}

// P or D; nothing for Esc.
std::optional<Kind> AskKind() {
    for (;;) {
        console::Locate(11, 1);
        console::ShowCursor(true);
        console::Print(std::string(80, ' '));
        console::Locate(11, 1);
        console::Print("Type of transaction: (P)ayment or (D)ebit or <Esc> to cancel.");
        const int16_t code = console::ReadRawKey();
        if (code == key::Esc) return std::nullopt;
        const int16_t letter = console::UpperCaseKey(code);
        if (letter == 'P') return Kind::Payment;
        if (letter == 'D') return Kind::Debit;
        // The clear takes the posting header away as well, so after a wrong key only this hint and
        // the question are shown.
        console::ClearScreen();
        console::Print(" Press P or D ");
    }
}

// Asked again until the typed amount is one an amount field holds, the entry's (a
// debit's with its "-") still reads as a number, and the invoice's balance can take
// it: an empty amount would post a payment of 0.
void AskAmount(Kind kind, AccountEntry& entry) {
    console::PrintLine();
    const std::string sign = kind == Kind::Debit ? "-" : "";
    console::AskAmountUntilTaken([] { return core::ItemText(console::ReadLine("Amount $ ")); },
                                 [&](const std::string& typed) {
                                     // Written into the entry before the tests, because they judge
                                     // the entry as it would be stored: a debit typed as 25.00 is
                                     // tested as -25.00. A refused amount is overwritten by the
                                     // next one typed.
                                     entry.amount = sign + typed;
                                     return core::TypedAmount(typed) &&
                                            core::StartsWithNumber(entry.amount) &&
                                            invoicing::TotalsFitSlot();
                                 });
}

// Asked again until the date names a day and its ledger file: a blank date names none.
std::string AskDate(Kind kind) {
    console::PrintLine();
    console::Print(kind == Kind::Payment ? "Press F2 or Enter Payment date:  "
                                         : "Press F2 or Enter Date of debit:  ");
    // Each round returns to this spot. The date lives outside the loop, so a refused text is
    // handed back to the editor.
    const int row = console::CursorRow(), column = console::CursorColumn();
    std::string date;
    for (;;) {
        int exitCode = 0;
        console::Locate(row, column);
        console::EditDate(date, exitCode, 112);
        if (console::IsRealDay(date) && LedgerFileName(date)) return date;
        console::ErrorSound();
    }
}

// An empty answer is asked for again without repeating the prompt, so an entry cannot get an empty
// method or reason.
std::string AskMethod(Kind kind) {
    console::PrintLine();
    std::string method = core::ItemText(
        console::ReadLine(kind == Kind::Payment ? "Method of pymt.:  " : "Reason: "));
    while (method.empty()) method = core::ItemText(console::ReadLine());
    return method;
}

// Only Y and N leave the loop, in either case of letter; Esc is answered with the hint like other
// keys.
bool Confirmed() {
    console::PrintLine();
    console::PrintLine();
    console::Print("IS INFORMATION CORRECT? y/n  ");
    for (;;) {
        const int16_t answer = console::UpperCaseKey(console::ReadRawKey());
        if (answer == 'Y') return true;
        if (answer == 'N') return false;
        console::PlayTune(1);
        console::PrintLine();
        console::PrintLine("Type 'Y' or 'N'");
    }
}

// The group file, the record and the ledger entry are one change: all of them are
// written, or none.
void StoreEntry() {
    console::SetColour(10, 0);
    console::ClearScreen();
    Invoice& invoice = invoicing::CurrentInvoice();
    core::BeginChange(PostingTold(invoice));
    const PostingWrites writes = StorePostedEntry();
    if (!writes.invoice) {
        // StorePostedEntry has already counted the entry out on this path; doing it here again
        // would drop an earlier entry.
        core::DropChange();
        if (invoice.changedElsewhere)
            ShowFailure(std::string(invoicing::kInvoiceChangedElsewhere), 16);
        return;
    }
    // The count is still the raised one, so it is also the number of the new entry. The ledger is
    // tried even when the record write failed; the change needs both.
    const bool ledger = AppendLedgerEntry(invoice.entryCount);
    if (core::EndChangeIf(writes.record && ledger)) return;
    // The working copies as the disk holds them: the entry taken off, the slot read again.
    SetEntryCount(invoice, invoice.entryCount - 1);
    customers::ReadRecord();
    ShowFailure(customers::WriteFailureLine(
                    " THE PAYMENT COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED "),
                16);
}

}  // namespace

std::string PostingTold(const Invoice& invoice) {
    return " A payment stopped by a crash was finished: invoice " + invoice.numberText +
           ", record " + std::to_string(Records().currentRecord) + ". ";
}

// Both forms have to change together: PostPaymentOrDebit reads the count from the text but picks
// the entry by the number.
void SetEntryCount(Invoice& invoice, int count) {
    invoice.entryCount = count;
    invoice.entryCountText = std::to_string(count);
}

// Expects the new entry filled in and already counted, since a failed invoice store takes one off
// the count. After a failed record write the entry is still counted, and StoreEntry takes it off.
PostingWrites StorePostedEntry() {
    Invoice& invoice = invoicing::CurrentInvoice();
    invoicing::ShowInvoiceHeader();
    PostingWrites writes;
    writes.invoice = invoicing::StoreInvoice();
    if (!writes.invoice) {
        SetEntryCount(invoice, invoice.entryCount - 1);
        return writes;
    }
    writes.record = customers::WriteRecord();
    console::Locate(console::CursorRow(), 22);
    console::Print(" Writing payment to accounts received. ");
    return writes;
}

void PostPaymentOrDebit() {
    Invoice& invoice = invoicing::CurrentInvoice();
    if (!invoice.invoiceRead) {
        ShowMustRead();
        return;
    }
    // Cleared before anything is asked, so one read serves one visit: after Esc, too, the invoice
    // has to be read again.
    invoice.invoiceRead = false;
    for (;;) {
        console::ClearScreen();
        if (core::TextToNumber(invoice.numberText) <= 0) {
            ShowNotRead();
            return;
        }
        ShowPostingHeader(invoice);
        const int count = static_cast<int>(core::TextToNumber(invoice.entryCountText));
        if (count >= invoicing::kMaxEntries) {
            ShowInvoiceFull();
            return;
        }
        const std::optional<Kind> kind = AskKind();
        if (!kind) return;
        // A negative count is taken as 0. Entries are used from index 1: a count of 0 puts the new
        // one in entries[1], a count of 24 in entries[25].
        SetEntryCount(invoice, std::max(count, 0) + 1);
        AccountEntry& entry = invoice.entries[invoice.entryCount];
        entry.type = *kind == Kind::Payment ? "P" : "D";
        AskAmount(*kind, entry);
        entry.date = AskDate(*kind);
        entry.method = AskMethod(*kind);
        invoice.keepNumber = true;
        if (Confirmed()) break;
        // Back to the count before this round, so the next round fills the same entry again, and
        // Esc there leaves nothing counted.
        SetEntryCount(invoice, invoice.entryCount - 1);
    }
    StoreEntry();
}

}  // namespace receivables
