#include "receivables/monthly_interest.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "platform/devices.h"
#include "platform/key_codes.h"
#include "receivables/aging.h"
#include "receivables/customer_groups.h"
#include "shop/printing.h"
#include "shop/settings_files.h"

namespace receivables {

namespace {

namespace key = console::key;
using customers::CustomerRecord;
using customers::IndexEntry;
using customers::Records;
using customers::SlotItem;

// Balances count from one cent, the cent as a single float holds it.
constexpr double kCent = 0.0099999998;
constexpr int kOverdueDays = 30;
constexpr double kGreatestRate = 100;  // per cent a year
// The TAX EXEMPT # field: a service-charge record is marked there.
constexpr int kTaxExempt = 19;
constexpr std::string_view kServiceMark = "SERVICE";
constexpr int kCodeLength = 20;

struct Run {
    CustomerOrder order;  // of the sorted index
    std::string date;     // mm-dd-yy: of the report, the new records and their invoices
    double factor = 0;
    std::vector<double> pastDue;  // by record number, read in one pass before the walk
    // The service-charge record of the run's month of each customer billed.
    std::map<Customer, int> billed;
    bool stopped = false;        // by "A", or the run could not go on
    bool closed = false;         // a bill that could not be made has ended the report
    bool printerFailed = false;  // the printer did not take the report
};

std::string NumberText(int number) {
    return " " + std::to_string(number);
}

// The run stops when the printer does not take the bytes.
void Send(Run& run, core::PrintLayout& layout) {
    if (shell::SendToPrinter(layout.Take())) return;
    run.printerFailed = true;
    run.stopped = true;
}

// --- The questions before the run ---

bool CodeAccepted() {
    console::PrintLine();
    console::PrintLine();
    console::PrintLine("WARNING --- This routine is to be run by MANAGEMENT ONLY!");
    console::PrintLine();
    console::PrintLine("This must be done only once per month.");
    console::PrintLine();
    console::PrintLine("New invoices and associated records will automatically be created to add");
    console::PrintLine("monthly interest as service charges to all accounts overdue past 30 days.");
    console::PrintLine();
    console::PrintLine("Enter Security Code and press <Enter> to continue...<Esc> to Abort.");
    // A field of its own, typed invisibly: unlike a line it can be left with Esc.
    std::string typed;
    int exitCode = console::kExitForward;
    console::HoldHotKeys(true);
    console::EditField(typed, kCodeLength, false, false, exitCode, console::MakeAttribute(0, 0));
    console::HoldHotKeys(false);
    console::ClearScreen();
    return exitCode != console::kExitEsc && shell::SecurityCodeMatches(typed);
}

// False for Esc.
bool GoAhead() {
    console::ClearScreen();
    console::ShowCentred(" SORT DONE... Be sure printer is online...", 15, 10);
    console::ShowCentred("Press any key to continue...or <Esc> to escape.", 15, 12);
    const int16_t code = console::ReadTypedKey();
    console::ClearScreen();
    return code != key::Esc;
}

// The typed date as mm-dd-yy (typed so, as mmddyy or as mm-dd-yyyy), or the clock's
// for nothing typed. Nothing for a text the date reading does not take: the month and
// year of the run are what find the bills it made before.
std::optional<std::string> RunDate(std::string_view typed) {
    if (typed.empty()) return core::DateText8(platform::Devices().clock->Now());
    if (!console::IsRealDay(typed)) return std::nullopt;
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() == 8) digits.erase(4, 2);
    return digits.substr(0, 2) + "-" + digits.substr(2, 2) + "-" + digits.substr(4, 2);
}

std::string AskRunDate() {
    for (;;) {
        console::Locate(12, 8);
        console::Print(std::string(72, ' '));
        console::Locate(12, 8);
        console::Print("ENTER TODAY'S DATE (MM-DD-YY) or press F2 for system date. ");
        const std::optional<std::string> date = RunDate(console::ReadLine());
        if (date) {
            console::ClearScreen();
            return *date;
        }
        console::ErrorSound();
    }
}

// A yearly rate in per cent, 0 to 100; nothing for a text that is no such number.
std::optional<float> YearlyRate(std::string_view typed) {
    if (!core::StartsWithNumber(typed)) return std::nullopt;
    const double rate = core::TextToNumber(typed);
    if (!(rate >= 0 && rate <= kGreatestRate)) return std::nullopt;
    return static_cast<float>(rate);
}

// The monthly rate in per cent, confirmed; N asks again, and so does a rate that is
// none, with the error sound.
float AskMonthlyRate() {
    for (;;) {
        console::ClearScreen();
        console::Locate(10, 2);
        const std::optional<float> yearly = YearlyRate(
            console::ReadLine("Enter yearly interest rate as a percent... eg. 18.5% is 18.5 "));
        if (!yearly) {
            console::ErrorSound();
            continue;
        }
        const float monthly = *yearly / 12;
        console::ClearScreen();
        console::Locate(12, 25);
        console::Print(" Yearly interest rate is " + core::PrintedNumber(*yearly) + "% ");
        console::Locate(14, 25);
        console::Print(" Monthly interest rate is " + core::PrintedNumber(monthly) + "% ");
        console::Locate(16, 28);
        console::Print("Is this correct? (Y/N) ");
        const int16_t answer = console::ReadTypedKey();
        if (answer != 'n' && answer != 'N') return monthly;
    }
}

bool PrinterOnLine() {
    int ready = 0;
    console::WaitForPrinter(ready);
    if (ready) return true;
    console::ClearScreen();
    console::PlayTune(1);
    console::Locate(12, 30);
    console::Print("Printer not on-line");
    console::PressAnyKey();
    return false;
}

// --- The records ---

bool IsServiceCharge(const CustomerRecord& record) {
    return record.fields[kTaxExempt].starts_with(kServiceMark);
}

// Whether two mm-dd-yy dates share their month and year.
bool SameMonth(std::string_view date, std::string_view other) {
    return date.size() >= 8 && other.size() >= 8 && date.substr(0, 2) == other.substr(0, 2) &&
           date.substr(6, 2) == other.substr(6, 2);
}

double PastDueOf(const CustomerRecord& record) {
    double pastDue = 0;
    for (int slot = 1; slot <= 4; ++slot) {
        const double balance =
            core::TextToNumber(record.summary[customers::SummaryIndex(slot, SlotItem::Balance)]);
        if (balance > kCent &&
            DaysPastDue(record.summary[customers::SummaryIndex(slot, SlotItem::Date)]) >
                kOverdueDays)
            pastDue += balance;
    }
    return pastDue;
}

// Every record read once, in the order of the file (the walk's order, the sorted
// index, would read it back and forth): its past-due amount, and whether it is a
// service charge of the run's month.
void ReadRecords(Run& run) {
    customers::RecordFileState& records = Records();
    const int top = records.topRecord;
    run.pastDue.assign(records.recordCapacity + 1, 0);
    std::vector<bool> billedThisMonth(top + 1, false);
    customers::OpenRecordFile();
    for (int r = 1; r <= top; ++r) {
        records.currentRecord = r;
        customers::ReadRecord();
        if (!IsServiceCharge(records.record)) {
            run.pastDue[r] = PastDueOf(records.record);
        } else if (SameMonth(records.record.fields[customers::kDate], run.date)) {
            billedThisMonth[r] = true;
        }
    }
    customers::CloseRecordFile();
    const std::vector<IndexEntry>& entries = customers::Index().entries;
    for (int k = 1; k <= top; ++k) {
        const int r = entries[k].recordNumber;
        if (r >= 1 && r <= top && billedThisMonth[r]) run.billed[CustomerAt(run.order, k)] = r;
    }
}

// --- A bill ---

// The working copy, a copy of the customer's last record, becomes the new record.
void MakeServiceChargeRecord(const Run& run, int oldRecord) {
    CustomerRecord& record = Records().record;
    record.fields[customers::kDate] = run.date;
    record.fields[customers::kTaxRate] = "0.00";
    record.fields[kTaxExempt] = "service charge - over 30 days on record#" + NumberText(oldRecord);
    for (std::string& item : record.summary) item.clear();
}

// The interest as one non-taxable charge in slot A of the new record; false (told)
// when no invoice number is left. The number is not flagged new: StoreBill advances
// the counter itself.
bool MakeServiceChargeInvoice(const Run& run, double interest, int oldRecord) {
    invoicing::Invoice& invoice = invoicing::CurrentInvoice();
    invoice.newInvoice = false;
    invoice.keepNumber = false;
    invoicing::ClearInvoice();
    invoice.itemCount = 0;
    invoice.slot = 1;
    if (!invoicing::NextInvoiceNumber()) return false;
    for (int line = 1; line <= invoicing::kFormLines; ++line)
        invoice.form[line] = std::string(invoicing::kFormWidths[line], ' ');
    const CustomerRecord& record = Records().record;
    invoice.form[1] = run.date;
    invoice.form[2] = record.fields[customers::kName];
    invoice.form[3] = record.fields[customers::kCompany];
    invoice.form[4] = record.fields[customers::kAddress];
    invoice.form[7] = "SERVICE CHARGE-Past due rec#" + NumberText(oldRecord);
    invoice.form[8] = core::RoundedText(interest, 2) + "*";
    return true;
}

// The invoice into its group file, then the record with its index entry, each on the
// disk before the next. The invoice counter is saved with the record, in the one save
// of the counters that raises TopRecord: saved apart, a stop between the two would
// leave the counters naming a record the file does not hold. Until then the invoice's
// block in its group file keeps its number from being issued again.
bool StoreBill() {
    invoicing::BatchMode() = true;
    invoicing::ShowInvoiceHeader();
    const customers::RecordFileState records = Records();
    // The group file, the counters and the new record are one change.
    core::BeginChange(" A service charge stopped by a crash was finished: invoice " +
                      std::to_string(invoicing::CurrentInvoice().number) + ", record " +
                      std::to_string(records.currentRecord) + ". ");
    bool stored = invoicing::StoreInvoice();
    if (stored) {
        int32_t& counter = Records().lastInvoiceNumber;
        counter = std::max(counter, invoicing::CurrentInvoice().number);
        stored = customers::WriteRecord();
    }
    stored = core::EndChangeIf(stored);
    if (!stored) Records() = records;
    invoicing::BatchMode() = false;
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    return stored;
}

// The job named and ended; the printer may refuse it only at its end (a file not written).
void EndJob(Run& run) {
    shell::NamePrintJob("interest-report");
    if (!shell::FinishPrintJob()) run.printerFailed = true;
}

// The bill that could not be made ends the line on paper and the run.
void StopRun(Run& run, core::PrintLayout& layout, std::string_view paper, std::string_view screen) {
    layout.Line(paper);
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(screen, 15, 12);
    layout.FormFeed();
    Send(run, layout);
    EndJob(run);
    console::PressAnyKey();
    run.stopped = true;
    run.closed = true;
}

// The bill of the customer at the index position, made from its record (the last of
// its group holding a past-due balance).
void Bill(Run& run, int position, int oldRecord, double pastDue) {
    const Customer customer = CustomerAt(run.order, position);
    console::Print(core::FormatUsing("$######.##", pastDue));
    const double interest = core::RoundTo(run.factor * pastDue, 2);
    if (interest < kCent) return;
    core::PrintLayout layout;
    layout.Text("Interest: $");
    layout.Number(interest);
    layout.Text(" on delinq. record # ");
    layout.Number(oldRecord);
    const auto billed = run.billed.find(customer);
    if (billed != run.billed.end()) {
        layout.Text(" already billed on record # ");
        layout.Number(billed->second);
        layout.EndLine();
        Send(run, layout);
        return;
    }
    customers::RecordFileState& records = Records();
    if (records.topRecord >= records.recordCapacity) {
        StopRun(run, layout, "Aborted - Can not create new record - exceeds data-base capacity.",
                "Can not create new record. exceeds database capacity...");
        return;
    }
    records.currentRecord = oldRecord;
    customers::ReadRecord();
    MakeServiceChargeRecord(run, oldRecord);
    console::Print("CREATING NEW INVOICE ");
    // TopRecord follows the record's write: a stop before it leaves no record counted
    // that the file does not hold.
    records.currentRecord = records.topRecord + 1;
    if (!MakeServiceChargeInvoice(run, interest, oldRecord) || !StoreBill()) {
        records.currentRecord = 0;  // the working copy is no record on the disk
        StopRun(run, layout, "Aborted - The new invoice and record could not be stored.",
                core::FailureLine("Can not create new record. It could not be stored..."));
        return;
    }
    run.billed[customer] = records.currentRecord;
    layout.Text(" added to new record # ");
    layout.Number(records.currentRecord);
    layout.EndLine();
    layout.EndLine();
    Send(run, layout);
}

// --- The walk ---

void StartReport(Run& run) {
    console::ShowCentred(" Press 'P' to pause - 'A' to abort ", 15, 1);
    console::ShowCentred("Now adding interest to past due balances...", 15, 12);
    core::PrintLayout layout;
    shell::LayOutCompanyHeader(layout);
    layout.Line();
    layout.Line();
    layout.Line("Past due accounts - monthly batch interest report:  " + run.date);
    layout.Line();
    layout.Line(std::string(76, '-'));
    Send(run, layout);
}

void PauseOrAbort(Run& run) {
    const int16_t code = console::ReadTypedKeyNoWait();
    if (code == 'P' || code == 'p') {
        console::PrintLine();
        console::Print(" PAUSE... Press <Enter> to continue...");
        while (console::ReadTypedKey() != key::Enter) {
        }
    } else if (code == 'A' || code == 'a') {
        console::Print("ABORT...");
        run.stopped = true;
    }
}

// The positions of the sorted index in turn, the records billed on the way included
// (they are service charges, never past due). A customer's past-due balances are
// summed over its group and billed when the group ends. The bill names a record that
// is past due: last month's service charge may well end the group.
void WalkCustomers(Run& run) {
    double pastDue = 0;
    int pastDueRecord = 0;
    for (int k = 1; k <= Records().topRecord && !run.stopped; ++k) {
        const int r = customers::Index().entries[k].recordNumber;
        if (run.pastDue[r] > 0) pastDueRecord = r;
        pastDue += run.pastDue[r];
        if (pastDue > kCent && !ContinuesGroup(run.order, k)) {
            Bill(run, k, pastDueRecord, pastDue);
            pastDue = 0;
        }
        if (!run.stopped) PauseOrAbort(run);
    }
}

void EndReport(Run& run) {
    core::PrintLayout layout;
    layout.FormFeed();
    if (!run.printerFailed) Send(run, layout);
    EndJob(run);
    if (run.printerFailed) {
        console::PlayTune(1);
        console::ShowCentred(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ", 15, 10);
    }
    console::ShowCentred(" Press <Esc> key for main menu...", 15, 12);
    while (console::ReadTypedKey() != key::Esc) {
    }
}

}  // namespace

void MonthlyInterestBatch() {
    if (!CodeAccepted()) return;
    Run run;
    run.order = SortIndexByKey();
    if (!GoAhead()) return;
    run.date = AskRunDate();
    run.factor = AskMonthlyRate() / 100.0;
    if (!PrinterOnLine()) return;
    StartReport(run);
    ReadRecords(run);
    WalkCustomers(run);
    if (!run.closed) EndReport(run);
}

}  // namespace receivables
