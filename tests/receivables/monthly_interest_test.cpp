// The monthly interest run on small databases, its answers typed as the user types
// them, against the clock's 07-04-26: the records and invoices it writes, its printed
// report, and what it leaves alone.
#include "receivables/monthly_interest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/prompts.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "platform/devices.h"
#include "shell/main_program.h"
#include "shop/printing.h"
#include "shop/settings_files.h"
#include "support/case_names.h"
#include "support/data_folder.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace receivables {
namespace {

namespace fs = std::filesystem;
namespace key = headless::key;
using customers::kRecordLength;
using customers::Records;

// Days before the clock's 07-04-26.
constexpr const char *k20Days = "06-14-26", *k30Days = "06-04-26", *k31Days = "06-03-26",
                     *k45Days = "05-20-26", *k60Days = "05-05-26", *k90Days = "04-05-26";

struct Slot {
    std::string date;
    std::string balance;
};

// A customer whose invoices 100..103 fill the slots in turn, totals equal to balances.
std::string Customer(const std::string& account, const std::string& name,
                     const std::string& company, const std::vector<Slot>& slots,
                     const std::string& taxExempt = "") {
    headless::Fields summary;
    for (size_t s = 0; s < slots.size(); ++s) {
        const int first = 4 * static_cast<int>(s) + 1;
        summary[first] = std::to_string(100 + s);
        summary[first + 1] = slots[s].date;
        summary[first + 2] = slots[s].balance;
        summary[first + 3] = slots[s].balance;
    }
    return headless::RecordImage({{1, "01-02-26"},
                                  {2, account},
                                  {3, name},
                                  {4, company},
                                  {5, "9 ELM ST"},
                                  {19, taxExempt},
                                  {20, "0.06"}},
                                 summary);
}

// A field of a record as the file holds it; summary fields are numbered 21..40.
std::string StoredField(std::string_view record, int field) {
    return std::string(core::TrimmedRight(field <= 20 ? customers::FieldOf(record, field)
                                                      : customers::SummaryOf(record, field - 20)));
}

constexpr int kSlotANumber = 21, kSlotADate = 22, kSlotATotal = 23, kSlotABalance = 24;

std::string ReportHeading() {
    core::PrintLayout layout;
    shell::LayOutCompanyHeader(layout);
    return layout.Take() +
           "\r\n\r\nPast due accounts - monthly batch interest report:  07-04-26\r\n\r\n" +
           std::string(76, '-') + "\r\n";
}

class MonthlyInterest : public ::testing::Test {
  protected:
    void Open(const std::vector<std::string>& records, int capacity = 100) {
        headless::PrepareDataFolder(folder, records);
        shell::ResetSettings();
        shell::LoadSecurityCode();
        shell::LoadCompanyHeader();
        customers::ResetCustomers(capacity);
        customers::LoadCounters();
        customers::RebuildIndex();
        invoicing::CurrentInvoice() = invoicing::Invoice{};
    }
    void TearDown() override { invoicing::BatchMode() = false; }

    // The code, a key after the sort, the date, the rate and yes.
    void Answer(std::string_view date = "", std::string_view rate = "18",
                std::string_view code = "482") {
        platform.Type(code);
        platform.Keys({key::Enter, key::Enter});
        platform.Type(date);
        platform.Key(key::Enter);
        platform.Type(rate);
        platform.Keys({key::Enter, 'Y'});
    }

    // The run to its end in direct mode, for runs that stop before the walk; false
    // when it waited for a key that was not typed.
    bool Run() {
        try {
            MonthlyInterestBatch();
        } catch (const headless::ScriptEnded&) {
            return false;
        }
        return true;
    }

    // The run on a thread of its own, as the walk reads the keyboard between customers
    // and takes whatever is typed ahead: true once it waits with the text on the screen.
    bool RunsTo(std::string_view text) {
        platform.Start([] {
            MonthlyInterestBatch();
            return 0;
        });
        return platform.WaitIdle() && platform.Screen().find(text) != std::string::npos;
    }
    // The key that ends it; true when the run has ended.
    bool EndsAt(int16_t code) {
        platform.Key(code);
        const bool waiting = platform.WaitIdle();
        platform.Stop();
        return !waiting;
    }
    // A whole run that ends as it should, with Esc at its closing prompt.
    void RunToTheEnd() {
        ASSERT_TRUE(RunsTo(" Press <Esc> key for main menu...")) << platform.Screen();
        EXPECT_EQ(platform.Text(12, 23, 33), " Press <Esc> key for main menu...");
        ASSERT_TRUE(EndsAt(key::Esc));
    }

    std::string Record(int r) const {
        return folder.Read("record.dta").substr(size_t(r - 1) * kRecordLength, kRecordLength);
    }
    int RecordCount() const {
        return static_cast<int>(folder.Read("record.dta").size() / kRecordLength);
    }
    bool Printed(std::string_view text) const {
        return platform.printed.find(text) != std::string::npos;
    }

    headless::WorkFolder folder;
    headless::Platform platform;
};

// 18 % a year on 357.75 and on 45.00, each more than 30 days old: 5.37 and .68, each
// an invoice of its own in slot A of a new record copied from the customer's.
TEST_F(MonthlyInterest, EachCustomerPastDueGetsAServiceChargeOnANewRecord) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}, {k20Days, "12"}}),
          Customer("33002", "BAKER,BOB", "BETA CO", {{k60Days, "45.00"}})});
    Answer();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());

    EXPECT_EQ(platform.printed,
              ReportHeading() +
                  "Interest: $ 5.37  on delinq. record #  1  added to new record #  3 \r\n\r\n"
                  "Interest: $ .68  on delinq. record #  2  added to new record #  4 \r\n\r\n"
                  "\f\r\n");
    ASSERT_EQ(RecordCount(), 4);
    EXPECT_EQ(Records().topRecord, 4);
    EXPECT_EQ(folder.Read("toprec.dta"), "\"4\"\r\n\"100002\"\r\n");

    const std::string bill = Record(4);
    EXPECT_EQ(StoredField(bill, customers::kDate), "07-04-26");
    EXPECT_EQ(StoredField(bill, customers::kAccount), "33002");
    EXPECT_EQ(StoredField(bill, customers::kName), "BAKER,BOB");
    EXPECT_EQ(StoredField(bill, customers::kAddress), "9 ELM ST");
    EXPECT_EQ(StoredField(bill, 19), "service charge - over 30 days on record# 2");
    EXPECT_EQ(StoredField(bill, customers::kTaxRate), "0.00");
    EXPECT_EQ(StoredField(bill, kSlotANumber), "100002");
    EXPECT_EQ(StoredField(bill, kSlotADate), "07-04-26");
    EXPECT_EQ(StoredField(bill, kSlotATotal), ".68");
    EXPECT_EQ(StoredField(bill, kSlotABalance), ".68");
    EXPECT_EQ(bill.substr(646, 90), std::string(90, ' ')) << "slots B to D stay empty";
    EXPECT_EQ(StoredField(bill, 37), "0.00") << "no tax at a rate of 0.00";
    EXPECT_EQ(StoredField(Record(3), kSlotABalance), "5.37");
    EXPECT_EQ(Record(2), Customer("33002", "BAKER,BOB", "BETA CO", {{k60Days, "45.00"}}))
        << "the customer's own record is left as it was";

    const std::string group = folder.Read("invoice/100001");
    for (std::string_view line :
         {"\"\xff\x31\x30\x30\x30\x30\x32\"\r\n\"07-04-26\"\r\n\"BAKER,BOB\"\r\n\"BETA CO\"\r\n"
          "\"9 ELM ST\"\r\n\"\"\r\n\"\"\r\n\"SERVICE CHARGE-Past due rec# 2\"\r\n\".68*\"\r\n",
          "\"SERVICE CHARGE-Past due rec# 1\"\"5.37*\"\"\""})
        EXPECT_NE(group.find(line), std::string::npos) << group;

    const customers::IndexEntry& entry = customers::Index().entries[4];
    EXPECT_EQ(entry.recordNumber, 4) << "the new record's entry is the new last position";
    EXPECT_EQ(std::string(entry.key, 2), "BB");
    EXPECT_EQ(entry.account, 33002.0f);
}

// One customer's record against the clock at 18 % a year: the charge on slot A of the
// new record, or none.
struct BillCase {
    const char* name;
    std::string record;
    std::string charge;  // as form line 8 holds it before its "*"; empty: nothing billed
};

const BillCase kBillCases[] = {
    {"100 at 45 days, 50 at 20 days and a credit at 90 days: 1.50 on the 100",
     Customer("1", "ADAMS,ANN", "", {{k45Days, "100.00"}, {k20Days, "50.00"}, {k90Days, "-30.00"}}),
     "1.5"},
    {"31 days old is past due", Customer("1", "ADAMS,ANN", "", {{k31Days, "200"}}), "3"},
    {"30 days old is current", Customer("1", "ADAMS,ANN", "", {{k30Days, "200"}}), ""},
    {"a date in the future is current", Customer("1", "ADAMS,ANN", "", {{"08-04-26", "200"}}), ""},
    {"a date that is no date is current", Customer("1", "ADAMS,ANN", "", {{"13-45-92", "200"}}),
     ""},
    {"a balance below a cent is not counted",
     Customer("1", "ADAMS,ANN", "", {{k60Days, ".004"}, {k60Days, "200"}}), "3"},
    {"interest below a cent bills nothing", Customer("1", "ADAMS,ANN", "", {{k60Days, ".30"}}), ""},
    {"three quarters of a cent round to a cent", Customer("1", "ADAMS,ANN", "", {{k60Days, ".50"}}),
     ".01"},
    {"a service-charge record is never past due",
     Customer("1", "ADAMS,ANN", "", {{k90Days, "200"}},
              "SERVICE CHARGE - OVER 30 DAYS ON RECORD# 7"),
     ""},
    {"the mark in any case", Customer("1", "ADAMS,ANN", "", {{k90Days, "200"}}, "Service"), ""},
};

class MonthlyInterestBill : public MonthlyInterest,
                            public ::testing::WithParamInterface<BillCase> {};

TEST_P(MonthlyInterestBill, ChargesThePastDueSum) {
    const BillCase& bill = GetParam();
    Open({bill.record});
    Answer();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    if (bill.charge.empty()) {
        EXPECT_EQ(RecordCount(), 1);
        EXPECT_EQ(platform.printed, ReportHeading() + "\f\r\n");
        EXPECT_FALSE(fs::exists("invoice"));
        return;
    }
    ASSERT_EQ(RecordCount(), 2);
    EXPECT_EQ(core::TextToNumber(StoredField(Record(2), kSlotABalance)),
              core::TextToNumber(bill.charge));
    EXPECT_NE(folder.Read("invoice/100001").find("\"" + bill.charge + "*\"\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthlyInterestBill, ::testing::ValuesIn(kBillCases),
                         headless::CaseName());

// A customer whose two records lie next to each other in the sorted index is billed
// once, on the sum of both; which of the two the report names is the sort's choice.
TEST_F(MonthlyInterest, TheRecordsOfOneCustomerAreBilledOnceOnTheirSum) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "100"}}),
          Customer("33009", "BAKER,BOB", "BETA CO", {{k45Days, "40"}}),
          Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k60Days, "200"}, {k90Days, "100"}})});
    Answer();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    ASSERT_EQ(RecordCount(), 5);
    EXPECT_EQ(StoredField(Record(4), kSlotABalance), "6.00");
    EXPECT_EQ(StoredField(Record(4), customers::kAccount), "33001");
    EXPECT_EQ(StoredField(Record(5), kSlotABalance), ".60");
    EXPECT_TRUE(Printed("Interest: $ 6  on delinq. record #  1  added to new record #  4 ") ||
                Printed("Interest: $ 6  on delinq. record #  3  added to new record #  4 "))
        << platform.printed;
}

// A second run in the month finds each customer's service charge and bills nothing;
// the next month's run bills again, and not on the service charges themselves.
TEST_F(MonthlyInterest, ACustomerIsBilledOnceAMonth) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}}),
          Customer("33002", "BAKER,BOB", "BETA CO", {{k60Days, "45.00"}})});
    Answer();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    const std::string records = folder.Read("record.dta");
    const std::string group = folder.Read("invoice/100001");

    platform.printed.clear();
    Answer("07-31-26");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(folder.Read("record.dta"), records);
    EXPECT_EQ(folder.Read("invoice/100001"), group);
    EXPECT_EQ(Records().lastInvoiceNumber, 100002);
    EXPECT_EQ(platform.printed,
              ReportHeading().replace(ReportHeading().find("07-04-26"), 8, "07-31-26") +
                  "Interest: $ 5.37  on delinq. record #  1  already billed on record #  3 \r\n"
                  "Interest: $ .68  on delinq. record #  2  already billed on record #  4 \r\n"
                  "\f\r\n");

    Answer("08-01-26");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    ASSERT_EQ(RecordCount(), 6);
    EXPECT_EQ(StoredField(Record(5), customers::kDate), "08-01-26");
    EXPECT_EQ(StoredField(Record(6), kSlotABalance), ".68");
}

// The date of the run, typed in any form the date reading takes, is the report's, the
// new record's and the invoice's, as mm-dd-yy; one it does not take is asked again.
TEST_F(MonthlyInterest, TheTypedDateIsTheRunsAndABadOneIsAskedAgain) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "100"}})});
    Answer("13-45-26\r07/01/2026");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_TRUE(Printed("monthly batch interest report:  07-01-26\r\n"));
    EXPECT_EQ(StoredField(Record(2), customers::kDate), "07-01-26");
    EXPECT_EQ(StoredField(Record(2), kSlotADate), "07-01-26");
    EXPECT_NE(platform.tunes.size(), 0u) << "the refused date sounds the error";
}

// The run's date is a day of its month: 02-30-27 is asked again and 02-29-28, of a leap
// year, is the run's. The rate is a number from 0 to 100: anything else is asked again
// too, each with the error sound, instead of billing at 0 %.
TEST_F(MonthlyInterest, TheDateNamesADayAndTheRateIsAPercentage) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "100"}})});
    Answer("02-30-27\r02-29-28", "nan\r101\r-1\r18");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_TRUE(Printed("monthly batch interest report:  02-29-28\r\n"));
    EXPECT_EQ(StoredField(Record(2), customers::kDate), "02-29-28");
    EXPECT_EQ(StoredField(Record(2), kSlotADate), "02-29-28");
    EXPECT_EQ(StoredField(Record(2), kSlotABalance), "1.50");
    EXPECT_EQ(std::count(platform.tunes.begin(), platform.tunes.end(), console::kErrorSoundTune),
              4);
}

// With room for one record more, the first bill is made and the second stops the run.
TEST_F(MonthlyInterest, AFullDatabaseStopsTheRunAfterTheBillsItHasRoomFor) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}}),
          Customer("33002", "BAKER,BOB", "BETA CO", {{k60Days, "45.00"}})},
         3);
    Answer();
    ASSERT_TRUE(RunsTo("Can not create new record. exceeds database capacity..."))
        << platform.Screen();
    EXPECT_EQ(platform.tunes.back(), 1);
    ASSERT_TRUE(EndsAt(' '));
    EXPECT_EQ(RecordCount(), 3);
    EXPECT_EQ(Records().topRecord, 3);
    EXPECT_EQ(platform.printed,
              ReportHeading() +
                  "Interest: $ 5.37  on delinq. record #  1  added to new record #  3 \r\n\r\n"
                  "Interest: $ .68  on delinq. record #  2 \r\n"
                  "Aborted - Can not create new record - exceeds data-base capacity.\r\n\f\r\n");
}

// A disk that takes nothing more stops the run at the bill it could not store; the
// bills before it stay.
TEST_F(MonthlyInterest, ABillThatCannotBeStoredStopsTheRun) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}}),
          Customer("33002", "BAKER,BOB", "BETA CO", {{k60Days, "45.00"}})});
    headless::FaultyFiles files;
    // Each bill: the number taken (a journal in three steps, the counters in four, the
    // end mark), then the store: its journal in two steps, the group file in four, the
    // record in two, the counters in four, the index in four, the end mark. The second
    // bill's number is taken, its store's journal refused.
    files.Arm(headless::FaultyFiles::Fault::FullDisk, 34);
    Answer();
    ASSERT_TRUE(RunsTo("Can not create new record. It could not be stored..."))
        << platform.Screen();
    ASSERT_TRUE(EndsAt(' '));
    EXPECT_EQ(RecordCount(), 3);
    EXPECT_EQ(Records().topRecord, 3);
    EXPECT_EQ(Records().currentRecord, 0);
    EXPECT_EQ(platform.printed,
              ReportHeading() +
                  "Interest: $ 5.37  on delinq. record #  1  added to new record #  3 \r\n\r\n"
                  "Interest: $ .68  on delinq. record #  2 \r\n"
                  "Aborted - The new invoice and record could not be stored.\r\n\f\r\n");
}

// A printer that takes nothing, though ready: no bill is made without its line on
// paper, and the end says so.
TEST_F(MonthlyInterest, APrinterThatFailsStopsTheRun) {
    struct RefusingPrinter : platform::Printer {
        bool Ready() override { return true; }
        bool Write(std::string_view) override { return false; }
        bool EndJob() override { return true; }
    } refusing;
    const platform::DeviceSet devices = platform::Devices();
    platform::DeviceSet refused = devices;
    refused.printer = &refusing;
    platform::Install(refused);
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}})});
    Answer();
    const bool ended = RunsTo(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ");
    const std::string screen = platform.Screen();
    const bool closed = EndsAt(key::Esc);
    platform::Install(devices);
    EXPECT_TRUE(ended) << screen;
    EXPECT_TRUE(closed);
    EXPECT_EQ(RecordCount(), 1);
}

// A print job the printer refuses at its end (a file that could not be written) is told;
// the bills made stay.
TEST_F(MonthlyInterest, APrintJobRefusedAtItsEndIsTold) {
    platform.SetPrintJobsFail(true);
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}})});
    Answer();
    ASSERT_TRUE(RunsTo(" PRINTER ERROR - THE REPORT WAS NOT PRINTED WHOLE. ")) << platform.Screen();
    EXPECT_TRUE(EndsAt(key::Esc));
    EXPECT_EQ(RecordCount(), 2);
}

// "A" between customers ends the walk after the bill under way; the end still runs.
TEST_F(MonthlyInterest, AbortEndsTheWalkWithTheBillsMadeKept) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}}),
          Customer("33002", "BAKER,BOB", "BETA CO", {{k60Days, "45.00"}})});
    platform.Type("482");
    platform.Keys({key::Enter, key::Enter, key::Enter});
    platform.Type("18\rYA");
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd());
    EXPECT_EQ(RecordCount(), 3);
    EXPECT_EQ(platform.printed,
              ReportHeading() +
                  "Interest: $ 5.37  on delinq. record #  1  added to new record #  3 \r\n\r\n"
                  "\f\r\n");
}

// Refused before anything is billed: no file changes and nothing is printed.
struct Refusal {
    const char* name;
    std::string keys;
    bool printerReady = true;
};

const Refusal kRefusals[] = {
    {"a wrong security code", "483\r"},
    {"Esc at the security code", "48\x1b"},
    {"the code with a blank behind it", "482 \r"},
    {"Esc after the sort", "482\r\x1b"},
    {"the printer not on-line, cancelled", "482\r\r\r18\rY\x1b ", false},
};

class MonthlyInterestRefusal : public MonthlyInterest,
                               public ::testing::WithParamInterface<Refusal> {};

TEST_P(MonthlyInterestRefusal, ChangesNothing) {
    Open({Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}})});
    const std::string records = folder.Read("record.dta");
    const std::string counters = folder.Read("toprec.dta");
    platform.SetPrinterReady(GetParam().printerReady);
    platform.Type(GetParam().keys);
    ASSERT_TRUE(Run()) << platform.Screen();
    EXPECT_EQ(folder.Read("record.dta"), records);
    EXPECT_EQ(folder.Read("toprec.dta"), counters);
    EXPECT_FALSE(fs::exists("invoice"));
    EXPECT_EQ(platform.printed, "");
    EXPECT_EQ(Records().topRecord, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthlyInterestRefusal, ::testing::ValuesIn(kRefusals),
                         headless::CaseName());

// sTatement row 4 from the main menu runs the batch; the main menu follows.
TEST_F(MonthlyInterest, StatementRowFourIsTheRun) {
    headless::PrepareDataFolder(
        folder, {Customer("33001", "ADAMS,ANN", "ALPHA CO", {{k45Days, "357.75"}})});
    folder.Write("STOCK.DAT", "");
    platform.SetMouse(false);
    platform.Keys({key::Enter, key::Enter});
    platform.AltKey('T');
    platform.Keys({key::Down, key::Down, key::Down, key::Enter});
    Answer();
    platform.Start([] { return shell::RunMainProgram({}); });
    ASSERT_TRUE(platform.WaitIdle());
    ASSERT_NE(platform.Row(12).find("Press <Esc> key for main menu..."), std::string::npos)
        << platform.Screen();
    platform.Key(key::Esc);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Row(23).find("To start the menu"), std::string::npos) << platform.Screen();
    platform.Stop();
    ASSERT_EQ(RecordCount(), 2);
    EXPECT_EQ(StoredField(Record(2), kSlotABalance), "5.37");
}

}  // namespace
}  // namespace receivables
