/*
 * Spreads one typed payment over the open invoices of an account, counting in whole cents.
 * BatchPaymentByAccount loops: StartPayment takes up a run that stopped or asks for a new one and
 * stores it, RunPayment walks the matching records slot by slot, and what is left goes to the
 * credit file. The Payment object carries the remaining credit and the paper lines through these
 * steps. The customer record and the invoice in hand are shared working copies, so a record must
 * be read before its slots are paid. Each posting is stored in one change with the run's new
 * state, which lets a stopped run be resumed.
 */
#include "receivables/batch_payment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_reading.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "platform/key_codes.h"
#include "receivables/batch_run.h"
#include "receivables/credit_file.h"
#include "receivables/customer_groups.h"
#include "receivables/failures.h"
#include "receivables/ledger_file.h"
#include "receivables/payment_posting.h"
#include "shop/printing.h"

namespace receivables {

namespace {

namespace key = console::key;
using customers::Records;
using customers::SlotItem;
using invoicing::Invoice;

constexpr std::string_view kMethodMark = "/batch pymt.";
constexpr int kMessageRow = 14;
// A slot owing the single-precision value of 0.05 or less is left alone.
constexpr float kPayableAbove = 0.05f;
// Compared with <=, so an invoice owing 5 cents is skipped and one owing 6 is paid.
constexpr int64_t kLeastOwed = 5;  // cents an invoice must owe above

// Again starts the round over with a fresh Payment; Menu leaves BatchPaymentByAccount at once.
enum class Answer { Proceed, Again, Menu };

// A matching record: its number and index key.
struct Match {
    int record = 0;
    // OneCustomer takes two records for the same customer when both bytes are equal.
    char key[2] = {};
};

// One payment under way: its run record, what is left of the credit, and the lines
// for the paper.
struct Payment {
    BatchRun run;
    // Kept equal to RemainingCents(run): Post changes the two together, and only once the change
    // is stored.
    int64_t remaining = 0;
    std::vector<Match> matches;
    // Tells RunPayment at its end whether there is a current record to read again.
    bool recordRead = false;
    std::string account, name;  // of the last record read
    // Set by Stop; it ends the walk over slots and records and keeps the overpayment from being
    // written.
    bool stopped = false;
    core::PrintLayout paper;
};

std::string CentsText(int64_t cents) {
    return core::RoundedText(static_cast<double>(cents) / 100, 2);
}

// Multiplying by 100 can land just beside the whole number (0.29 * 100 gives 28.999999999999996),
// so the product is rounded, not cut off: 29 cents.
int64_t CentsOf(double amount) {
    return std::llround(core::RoundTo(amount, 2) * 100);
}

// --- the lines a run leaves on screen and paper ---

// A slot that cannot be paid: its money stays in what is left of the credit.
void Skip(Payment& payment, const std::string& text) {
    ShowFailure(" " + text + " ", kMessageRow);
    payment.paper.Line(text + " - not paid");
}

// A write that failed: the run stops with its record standing, and the next batch
// payment finishes it.
void Stop(Payment& payment, const std::string& text) {
    ShowFailure(core::FailureLine(" " + text + " "), kMessageRow + 2);
    ShowFailure(" THE PAYMENT STOPPED - THE NEXT BATCH PAYMENT FINISHES IT ", kMessageRow + 4);
    payment.paper.Line(text + " - the payment stopped");
    payment.stopped = true;
}

// Take hands over the lines gathered so far. A printer failure is only shown; the postings already
// stored are not affected by it.
void SendPaper(Payment& payment) {
    if (shell::SendToPrinter(payment.paper.Take())) return;
    ShowFailure(" THE PRINTER DID NOT TAKE THE LINES OF THIS PAYMENT ", kMessageRow);
}

// --- the questions ---

// Any key under the screen's text; Esc says no.
bool GoOn() {
    // The screen is cleared whichever key comes, so the next question starts on an empty one.
    console::ShowCentred("Press any key to continue...or <Esc> to escape.", 15, 12);
    const int16_t code = console::ReadRawKey();
    console::ClearScreen();
    return code != key::Esc;
}

bool ShowIntroduction() {
    console::ClearScreen();
    for (int line = 0; line < 3; ++line) console::PrintLine();
    console::PrintLine(" This mode allows payment of accounts by account # only. This allows for ");
    console::PrintLine(
        " payment of any number of open invoices all at once. Any remaining customer");
    console::PrintLine(" credit due to overpayment will be printed to a customer credit file.");
    return GoOn();
}

bool PrinterOnline() {
    console::ClearScreen();
    console::ShowCentred(" Be sure printer is online...", 15, 10);
    return GoOn();
}

bool YesTyped() {
    const int16_t code = console::ReadRawKey();
    return code == 'Y' || code == 'y';
}

void ShowImproper(std::string_view text) {
    console::ClearScreen();
    console::PlayTune(1);
    console::Locate(12, 16);
    console::Print(text);
    console::PressAnyKey();
}

// The date names the ledger file: asked again until the date reading takes it.
std::string AskDate() {
    for (;;) {
        const std::string date = core::ItemText(
            console::ReadLine("ENTER PAYMENT DATE (MM-DD-YY) or press F2 for auto-date. "));
        // A real day is not enough: the postings go to a ledger file named from this date, and
        // ReadRun refuses a stored run whose date names none.
        if (console::IsRealDay(date) && LedgerFileName(date)) return date;
        console::ErrorSound();
    }
}

// A plain decimal number of cents above 0 that an amount field holds: "100", "7.75",
// ".5". What is left of it is then always an overpayment the credit file can take.
std::optional<int64_t> TypedCents(std::string_view typed) {
    const std::string text(core::Trimmed(typed));
    const auto digits =
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(text.begin(), text.end(), '.');
    // Digits and at most one point must make up the whole text, so a sign, a currency mark or an
    // inner blank is refused: "-5" has one digit but two characters.
    if (digits == 0 || points > 1 || digits + points != static_cast<long>(text.size()))
        return std::nullopt;
    const std::optional<double> credit = core::TypedAmount(text);
    // An amount that rounds to 0 cents is refused too, so a run starts with at least 1 cent to
    // spend. "7.75" gives 775.
    if (!credit || CentsOf(*credit) < 1) return std::nullopt;
    return CentsOf(*credit);
}

// --- the matching records ---

// Through the index's single-precision accounts, each confirmed by the exact value of
// its record's ACCOUNT #, as floats of large numbers collide.
void FindMatches(Payment& payment) {
    const std::string typed(core::Trimmed(payment.run.account));
    const double exact = core::TextToNumber(typed);
    const float wanted = static_cast<float>(exact);
    const std::vector<customers::IndexEntry>& entries = customers::Index().entries;
    // Entries are walked from position 1, so the last usable position is size - 1; the smaller
    // bound keeps the loop inside the vector if the two counts differ.
    const int top = std::min(Records().topRecord, static_cast<int>(entries.size()) - 1);
    for (int position = 1; position <= top; ++position) {
        const customers::IndexEntry& entry = entries[position];
        // The test in memory comes first, so that a record's fields are read only for entries
        // whose rounded account number already agrees.
        if (entry.key[0] == customers::kFreeMark || entry.account != wanted) continue;
        const customers::IndexFields fields = customers::ReadIndexFields(entry.recordNumber);
        if (core::TextToNumber(fields.account) != exact) continue;
        payment.matches.push_back({entry.recordNumber, {entry.key[0], entry.key[1]}});
    }
}

bool OneCustomer(const Payment& payment) {
    // front() is reached only inside the lambda, so an empty list is not touched and counts as one
    // customer. An account without matches thus passes on without a question, and its whole credit
    // ends as an overpayment.
    return std::all_of(payment.matches.begin(), payment.matches.end(), [&](const Match& m) {
        return std::equal(m.key, m.key + 2, payment.matches.front().key);
    });
}

// Records of one account with other initials may be other customers: the user says.
bool CustomersConfirmed(const Payment& payment) {
    if (OneCustomer(payment)) return true;
    console::ClearScreen();
    console::PrintLine(" Acct. # " + std::string(core::Trimmed(payment.run.account)) +
                       " is held by records of different customers:");
    console::PrintLine();
    for (const Match& match : payment.matches) {
        const customers::IndexFields fields = customers::ReadIndexFields(match.record);
        console::Print("  Record #");
        console::PrintNumber(match.record);
        console::PrintLine(" " + std::string(core::Trimmed(fields.name)) + "  " +
                           std::string(core::Trimmed(fields.company)));
    }
    console::PrintLine();
    console::Print(" Pay the open invoices of all of them? (Y/N) ");
    // Any key but Y or y sends the user back to the start of the questions, before the run has
    // been stored.
    return YesTyped();
}

// --- a payment typed, or one that stopped ---

Answer TypePayment(Payment& payment) {
    if (!ShowIntroduction()) return Answer::Menu;
    BatchRun& run = payment.run;
    run.date = AskDate();
    console::PrintLine();
    console::PrintLine("Enter Acct. # to credit.");
    run.account = core::ItemText(console::ReadLine());
    // An account whose numeric value is 0 is refused here, because FindMatches compares accounts
    // by number and not by text.
    if (core::TextToNumber(core::Trimmed(run.account)) == 0) {
        ShowImproper("Error - Improper account number...Try again...");
        return Answer::Again;
    }
    console::PrintLine();
    const std::optional<int64_t> credit =
        TypedCents(console::ReadLine("Enter credit. (Enter the amount of customer payment.) "));
    if (!credit) {
        ShowImproper("Error - Improper amount...Try again...");
        return Answer::Again;
    }
    run.creditCents = *credit;
    console::PrintLine();
    run.method =
        core::ItemText(console::ReadLine("Enter method of payment. (ck#, visa/mc, etc.) "));
    payment.remaining = run.creditCents;
    // The matches are needed before the confirmation, which lists their names. Nothing is on the
    // disk yet, so leaving at any question up to here has no trace to undo.
    FindMatches(payment);
    if (!CustomersConfirmed(payment)) return Answer::Again;
    if (!PrinterOnline()) return Answer::Menu;
    // The typed payment stands before anything is paid.
    core::BeginChange("");
    // With no postings yet, the stored run holds the typed fields alone. If the program stops
    // right after this, the next call finds the run and offers to finish it with the full credit.
    core::SetRun(RunItems(run));
    if (!core::EndChange()) {
        ShowFailure(core::FailureLine(" " + std::string(core::kChangeJournalFile) +
                                      " COULD NOT BE WRITTEN - NOTHING WAS PAID "),
                    kMessageRow);
        return Answer::Menu;
    }
    return Answer::Proceed;
}

void ShowRun(const BatchRun& run) {
    console::ClearScreen();
    console::PrintLine(" A BATCH PAYMENT STOPPED BEFORE IT WAS COMPLETE:");
    console::PrintLine();
    console::PrintLine(" Date " + run.date + "   Acct. # " +
                       std::string(core::Trimmed(run.account)) + "   Credit " +
                       core::FormatUsing("$#####.##", static_cast<double>(run.creditCents) / 100) +
                       "   Method " + run.method);
    for (const BatchPosting& posting : run.paid)
        console::PrintLine(
            "   Invoice# " + std::to_string(posting.invoice) + " of record# " +
            std::to_string(posting.record) + " paid " +
            core::FormatUsing("$#####.##", static_cast<double>(posting.cents) / 100));
    console::PrintLine();
    console::Print(" Finish this payment now? (Y/N) ");
}

Answer ResumePayment(const BatchRun& run, Payment& payment) {
    ShowRun(run);
    // Declining leaves the stored run as it is, so it is offered again the next time, and no new
    // payment can be typed before it is finished.
    if (!YesTyped()) return Answer::Menu;
    payment.run = run;
    // A credit of 10000 cents with postings of 2500 and 4000 leaves 3500 to spend.
    payment.remaining = RemainingCents(run);
    // The walk starts again at the first matching slot and goes by balances read afresh. Postings
    // listed in a stored run took all that their invoices owed, since one limited by the credit
    // uses it up and removes the run. CustomersConfirmed is not asked again: a run is stored only
    // after it has passed.
    FindMatches(payment);
    return PrinterOnline() ? Answer::Proceed : Answer::Menu;
}

// Ends in a blank so that StartPayment can append its hint; ShowUnfinishedBatch shows it as it
// stands.
const std::string kUnreadableRun =
    " THE BATCH PAYMENT NOTED IN " + std::string(core::kChangeJournalFile) + " CANNOT BE READ ";

// A run that stopped is finished first. While a journal is left alone none begins: it
// may be the record of one.
Answer StartPayment(Payment& payment) {
    // Checked before the stored run is looked at, because an empty list of items would otherwise
    // lead straight to a new payment.
    if (!core::StandingJournalLine().empty()) {
        ShowFailure(core::StandingJournalLine(), kMessageRow);
        return Answer::Menu;
    }
    const std::vector<std::string> items = core::StandingRun();
    if (items.empty()) return TypePayment(payment);
    const std::optional<BatchRun> run = ReadRun(items);
    if (!run) {
        ShowFailure(kUnreadableRun + "(SEE README) ", kMessageRow);
        return Answer::Menu;
    }
    return ResumePayment(*run, payment);
}

// --- the postings ---

void ReadMatch(Payment& payment, int record) {
    // The number must be set before ReadRecord, which reads the record it names into the shared
    // working copy. Account and name are copied out because the overpayment lines need them after
    // the walk.
    Records().currentRecord = record;
    customers::ReadRecord();
    payment.recordRead = true;
    payment.account = Records().record.fields[customers::kAccount];
    payment.name = Records().record.fields[customers::kName];
}

invoicing::AccountEntry EntryOf(const BatchRun& run, int64_t cents) {
    // A method typed as "ck# 101" is stored as "ck# 101/batch pymt.", which marks the entry as
    // part of a batch.
    return {"P", CentsText(cents), run.date, run.method + std::string(kMethodMark)};
}

std::string SlotName(const Invoice& invoice, int slot) {
    // Slots 1 to 4 become the letters A to D. The record number is that of the current record, so
    // this must be called while the invoice's own record is current.
    return "INVOICE# " + invoice.numberText + " (" + std::string(1, char('A' + slot - 1)) +
           ") OF RECORD #" + std::to_string(Records().currentRecord);
}

void ShowPostingHeader(const Invoice& invoice, double slotBalance) {
    console::ClearScreen();
    console::Print("Current invoice# " + invoice.numberText + " from record# ");
    console::PrintNumber(Records().currentRecord);
    console::PrintLine();
    console::PrintLine(
        "Billing Name: " +
        std::string(core::TrimmedRight(Records().record.fields[customers::kAccount])) + "  " +
        "Invoice Date: " + invoice.form[1]);
    console::SetColour(0, 7);
    console::PrintLine(" Balance due  " + core::FormatUsing("$######.##", slotBalance));
    console::PrintLine();
    console::PrintLine();
    console::PrintLine(std::string(80, '-'));
    console::SetColour(10, 7);
}

// The group file, the record, the ledger entry and the run record with the posting
// are one change; the posting that pays the last of the credit ends the run.
void Post(Payment& payment, int slot, double slotBalance, int64_t cents) {
    Invoice& invoice = invoicing::CurrentInvoice();
    ShowPostingHeader(invoice, slotBalance);
    // The new entry goes behind the existing ones. PaySlot has already turned away an invoice with
    // kMaxEntries entries, so the number stays within that limit.
    const int entry = invoice.entryCount + 1;
    SetEntryCount(invoice, entry);
    invoice.entries[entry] = EntryOf(payment.run, cents);
    for (int line = 0; line < 3; ++line) console::PrintLine();
    invoice.keepNumber = true;
    // Video mode 7 is the monochrome text mode: there the background is taken from bits 4 to 6 of
    // the current colour and the screen is kept. In other modes the background becomes 0 and the
    // screen is cleared.
    console::SetColour(10, console::VideoMode() == 7 ? (console::CurrentColour() >> 4) & 7 : 0);
    if (console::VideoMode() != 7) console::ClearScreen();
    core::BeginChange(PostingTold(invoice));
    const PostingWrites writes = StorePostedEntry();
    // If the invoice was not stored, the change is dropped and only this slot is passed over. The
    // remaining credit is untouched and goes on to the next slot. The later failures stop the
    // whole payment instead.
    if (!writes.invoice) {
        core::DropChange();
        Skip(payment, SlotName(invoice, slot) + " COULD NOT BE STORED");
        return;
    }
    const std::string number = "INVOICE# " + invoice.numberText;
    if (!writes.record || !AppendLedgerEntry(entry)) {
        core::DropChange();
        Stop(payment, number + " OF RECORD #" + std::to_string(Records().currentRecord) +
                          " COULD NOT BE POSTED");
        return;
    }
    // Worked on as a copy, so that payment.run still describes what is on the disk if the change
    // cannot be ended.
    BatchRun run = payment.run;
    run.paid.push_back({Records().currentRecord, invoice.number, cents});
    // With 5000 cents remaining, a posting of 3000 stores the run with that posting added; one of
    // 5000 stores an empty list, which removes the run. PaySlot caps cents at the remaining
    // credit, so it is never larger.
    core::SetRun(cents < payment.remaining ? RunItems(run) : std::vector<std::string>{});
    if (!core::EndChange()) {
        Stop(payment, number + " COULD NOT BE WRITTEN");
        return;
    }
    // Reached only when the change was ended, so the run and the remaining credit move on together
    // with the disk.
    payment.run = run;
    payment.remaining -= cents;
}

// A payable slot of the record just read, paid with what its invoice owes at most.
void PaySlot(Payment& payment, int slot) {
    customers::CustomerRecord& record = Records().record;
    const double balance = core::TextToNumber(customers::SlotText(record, slot, SlotItem::Balance));
    // The float 0.05 lies just above the double 0.05, so a balance of exactly 0.05 is left alone
    // and 0.06 is payable. The negated form also turns away a value that is not a number.
    if (!(balance > kPayableAbove)) return;
    Invoice& invoice = invoicing::CurrentInvoice();
    const double number = core::TextToNumber(customers::SlotText(record, slot, SlotItem::Number));
    // The range is tested on the double, before the conversion to a 32-bit integer, so a wild
    // number in the slot cannot overflow it.
    if (number < invoicing::kFirstInvoiceNumber || number > invoicing::kLastInvoiceNumber) {
        Skip(payment, "SLOT " + std::string(1, char('A' + slot - 1)) + " OF RECORD #" +
                          std::to_string(Records().currentRecord) + " NAMES NO INVOICE");
        return;
    }
    // Number and slot are set in the shared invoice before ReadInvoice is called with the slot's
    // letter.
    invoice.number = static_cast<int32_t>(std::lround(number));
    invoice.slot = slot;
    invoicing::BatchMode() = true;
    const invoicing::ReadResult read = invoicing::ReadInvoice(char('A' + slot - 1));
    if (read != invoicing::ReadResult::Shown) {
        Skip(payment, SlotName(invoice, slot) + " COULD NOT BE READ");
        return;
    }
    // The slot's balance only decides whether the invoice is looked at; the amount paid comes from
    // the invoice's own total.
    const int64_t owed = CentsOf(invoice.totals.balanceDue);
    if (owed <= kLeastOwed) {
        Skip(payment, SlotName(invoice, slot) + " OWES $0.05 OR LESS");
        return;
    }
    if (invoice.entryCount >= invoicing::kMaxEntries) {
        Skip(payment, SlotName(invoice, slot) + " HOLDS 25 PAYMENTS AND DEBITS");
        return;
    }
    // An invoice owing 7500 cents with 5000 remaining gets 5000, a part payment that ends the run;
    // with 9000 remaining it gets 7500 and the walk goes on.
    Post(payment, slot, balance, std::min(owed, payment.remaining));
}

void WalkMatches(Payment& payment) {
    for (const Match& match : payment.matches) {
        // Tested before the record is read, so that the last record read is one whose slots were
        // really looked at; its account and name are the ones the overpayment carries.
        if (payment.remaining < 1 || payment.stopped) return;
        ReadMatch(payment, match.record);
        for (int slot = 1; slot <= 4 && payment.remaining >= 1 && !payment.stopped; ++slot)
            PaySlot(payment, slot);
    }
}

// --- the overpayment ---

void ShowOverpayment(Payment& payment) {
    const std::string amount =
        core::FormatUsing("$#####.##", static_cast<double>(payment.remaining) / 100);
    console::PrintLine();
    console::PrintLine("OVERPAYMENT of " + amount);
    // Account and name come from the last record read and are empty when no record matched; the
    // account number is the one typed.
    payment.paper.Line(payment.account);
    payment.paper.Line(payment.name);
    payment.paper.Line(payment.run.date);
    payment.paper.Line("Account # " + payment.run.account);
    payment.paper.Line("OVERPAYMENT of Acct. by " + amount);
}

// The entry and the end of the run are one change.
void WriteOverpayment(Payment& payment) {
    ShowOverpayment(payment);
    const std::string creditFile(kCreditFile);
    core::BeginChange(" A batch payment stopped by a crash was finished: its overpayment to " +
                      creditFile + ". ");
    // An empty run here has the same meaning as in Post: nothing is left to finish. Being in one
    // change with the credit entry, neither can stand without the other, so a resumed run does not
    // write the overpayment twice.
    core::SetRun({});
    const bool kept = AppendCreditEntry(
        {payment.run.date, payment.account, payment.name, payment.run.account, payment.remaining});
    if (!core::EndChangeIf(kept)) Stop(payment, creditFile + " COULD NOT BE WRITTEN");
}

void RunPayment(Payment& payment) {
    customers::CustomerRecord& record = Records().record;
    record.fields[customers::kAccount].clear();
    record.fields[customers::kName].clear();
    invoicing::BatchMode() = true;
    WalkMatches(payment);
    // When the credit is used up exactly, the last posting has already removed the run and there
    // is nothing to write here.
    if (!payment.stopped && payment.remaining > 0) WriteOverpayment(payment);
    // Sent for a stopped payment too, so that the skipped slots and the reason for the stop reach
    // the paper.
    SendPaper(payment);
    // The working copy is that of CurrentRecord again, so that the index entry the exit
    // writes from it is the record's own.
    if (payment.recordRead) {
        customers::ReadRecord();
    } else {
        // Without a record read there is no working copy to restore, and 0 stands for no current
        // record.
        Records().currentRecord = 0;
    }
}

bool CreditAnother() {
    console::ShowCentred(" Credit another account? (Y/N)", 15, 24);
    const int16_t code = console::ReadRawKey();
    // Any key but Esc, N and n means yes, the reverse of YesTyped, where only Y counts.
    return code != key::Esc && code != 'N' && code != 'n';
}

void EndPrintJob() {
    core::PrintLayout paper;
    paper.FormFeed();
    const bool sent = shell::SendToPrinter(paper.Take());
    shell::NamePrintJob("batch-payment");
    // FinishPrintJob stands first in the condition, so the job is closed even when the form feed
    // was not taken.
    if (shell::FinishPrintJob() && sent) return;
    ShowFailure(" THE PRINTER DID NOT TAKE THE LINES OF THE PAYMENTS ", kMessageRow);
}

}  // namespace

void BatchPaymentByAccount() {
    // Sorted once before the loop, because FindMatches lists records in index order and the slots
    // are paid in that order.
    SortIndexByKey();
    for (;;) {
        // A fresh Payment for each round, so no matches, paper lines or stop mark carry over. A
        // payment that stopped in the last round is found again by StartPayment before a new one
        // can be typed.
        Payment payment;
        const Answer answer = StartPayment(payment);
        if (answer == Answer::Menu) return;
        if (answer == Answer::Again) continue;
        RunPayment(payment);
        if (!CreditAnother()) break;
    }
    EndPrintJob();
}

void ShowUnfinishedBatch() {
    const std::vector<std::string> items = core::StandingRun();
    // Only tells of the run and changes nothing. A run that cannot be read is still announced,
    // with a text that names no account.
    if (items.empty()) return;
    const std::optional<BatchRun> run = ReadRun(items);
    console::ClearScreen();
    console::ShowCentred(run ? " A BATCH PAYMENT OF ACCT. # " +
                                   std::string(core::Trimmed(run->account)) +
                                   " STOPPED BEFORE IT WAS COMPLETE "
                             : kUnreadableRun,
                         15, 11);
    console::ShowCentred(" Acct: 'Credit by Customer Acct#' shows it ", 15, 13);
    console::PauseSeconds(3);
}

}  // namespace receivables
