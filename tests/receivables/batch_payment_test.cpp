#include "receivables/batch_payment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/prompts.h"
#include "core/change_journal.h"
#include "core/folder_changes.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/invoice_store.h"
#include "invoicing/invoicing_fixture.h"
#include "receivables/batch_run.h"
#include "support/case_names.h"
#include "support/file_faults.h"

namespace receivables {
namespace {

namespace fs = std::filesystem;
namespace key = headless::key;
using customers::Records;
using customers::SlotItem;
using headless::FaultyFiles;
using invoicing::CurrentInvoice;

constexpr std::string_view kLedger = "0726.dat";
const std::string kJournal(core::kChangeJournalFile);

bool RunStands() {
    return !core::StandingRun().empty();
}

// "change.jnl" holding the run record alone, as a run that stopped leaves it.
std::string RunRecord(const std::vector<std::string>& items) {
    return core::JournalText({"", {}, items});
}

// The files of the data folder by name, those of the invoice folder as "invoice/NAME".
using Files = std::map<std::string, std::string>;

// The change counter left out: a run stopped and finished makes more changes than one
// run whole.
Files ReadFiles() {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        if (!entry.is_regular_file() || entry.path().filename() == core::kChangeCounterFile)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path()).generic_string()] = {std::istreambuf_iterator<char>(in),
                                                              {}};
    }
    return files;
}

void WriteFiles(const Files& files) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) {
        fs::create_directories(fs::path(name).parent_path().empty() ? "."
                                                                    : fs::path(name).parent_path());
        std::ofstream(name, std::ios::binary) << bytes;
    }
}

// A ledger entry of the batch: a payment of record 2 ("33002", BAKER,BOB), its invoice
// all non-taxable.
std::string LedgerEntry(const std::string& amount, int invoice, const std::string& record = "2") {
    return "\"07-04-26\"\"33002      \"\"" + amount + "\"\r\n\"CK 12/batch pymt.\"\"" +
           std::to_string(invoice) + "\"\"" + record + "\"\r\n\"" + amount + "\"\"0\"\"0\"\r\n";
}

std::string CreditEntry(const std::string& account, const std::string& name,
                        const std::string& typed, const std::string& amount) {
    return "\r\r\n07-04-26\r\r\n" + account + "\r\r\n" + name + "\r\r\n" + typed + "\r\r\n" +
           amount + "\r\r\n";
}

const std::string kBakerAccount = "33002      ";
const std::string kBakerName = "BAKER,BOB          ";

// Records 1 (33001, ADAMS) and 2 (33002, BAKER, TAX RATE 0.25) of the invoicing tests;
// invoices are stored for record 2 as invoice entry stores them, their charges marked
// non-taxable so that each owes its charge.
class BatchPayment : public invoicing::InvoicingTest {
  protected:
    void SetUp() override {
        InvoicingTest::SetUp();
        customers::RebuildIndex();
    }

    // A new invoice of the record with one charge; its number.
    int32_t StoreInvoice(const std::string& charge, int record = 2, int entries = 0) {
        Records().currentRecord = record;
        customers::ReadRecord();
        invoicing::ClearInvoice();
        invoicing::Invoice& invoice = CurrentInvoice();
        invoice.newInvoice = true;
        invoice.slot = invoicing::FindFreeSlot();
        EXPECT_TRUE(invoicing::NextInvoiceNumber());
        invoice.form[1] = "07-01-26";
        invoice.form[7] = "LABOUR";
        invoice.form[8] = charge + "*";
        for (int i = 1; i <= entries; ++i) invoice.entries[i] = {"P", "0", "07-01-26", "NONE"};
        invoice.entryCount = entries;
        invoicing::BatchMode() = true;
        invoicing::ShowInvoiceHeader();
        EXPECT_TRUE(invoicing::StoreInvoice());
        EXPECT_TRUE(customers::WriteRecord());
        invoicing::BatchMode() = false;
        return invoice.number;
    }

    // Records 3 and more, indexed as the start-up indexes them.
    void AddRecord(int record, const std::string& image) {
        std::fstream file("record.dta", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((record - 1) * customers::kRecordLength);
        file << image;
        file.close();
        Records().topRecord = std::max(Records().topRecord, record);
        customers::RebuildIndex();
    }

    // The typed lines of one payment after the introduction's key: date, account,
    // credit and method, as far as they are given.
    void TypePayment(const std::vector<std::string>& lines) {
        platform.Key(' ');
        for (const std::string& line : lines) {
            platform.Type(line);
            platform.Key(key::Enter);
        }
    }
    // A whole payment: the printer prompt's key, and N at "Credit another account?".
    void Pay(const std::string& account, const std::string& credit) {
        TypePayment({"07-04-26", account, credit, "CK 12"});
        platform.Keys({' ', 'N'});
    }

    // The run to its end; false when it waited for a key that was not typed.
    bool Run() {
        try {
            BatchPaymentByAccount();
        } catch (const headless::ScriptEnded&) {
            return false;
        }
        return true;
    }

    std::string Slot(int slot, SlotItem item, int record = 2) {
        Records().currentRecord = record;
        customers::ReadRecord();
        std::string text = customers::SlotText(Records().record, slot, item);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    bool Shown(std::string_view text) const {
        return std::any_of(platform.pauseScreens.begin(), platform.pauseScreens.end(),
                           [&](const std::string& screen) {
                               return screen.find(text) != std::string::npos;
                           }) ||
               platform.Screen().find(text) != std::string::npos;
    }
};

// The four open invoices are paid in full, slot A to D, and 7.75 is left over.
TEST_F(BatchPayment, PaysEveryOpenInvoiceAndFilesTheOverpayment) {
    for (const char* charge : {"60", "20", "5.25", "7"}) StoreInvoice(charge);
    Pay("33002", "100.00");
    ASSERT_TRUE(Run()) << platform.Screen();

    EXPECT_EQ(folder.Read(std::string(kLedger)),
              LedgerEntry("60", 100001) + LedgerEntry("20", 100002) + LedgerEntry("5.25", 100003) +
                  LedgerEntry("7", 100004));
    EXPECT_EQ(folder.Read("Credit.act"), CreditEntry(kBakerAccount, kBakerName, "33002", "7.75"));
    EXPECT_FALSE(RunStands()) << "the run is complete";
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(Slot(slot, SlotItem::Balance), "0.00");
    EXPECT_NE(platform.printed.find("33002      \r\nBAKER,BOB          \r\n07-04-26\r\n"
                                    "Account # 33002\r\nOVERPAYMENT of Acct. by $    7.75\r\n"),
              std::string::npos)
        << platform.printed;
    EXPECT_EQ(platform.printed.back(), '\n');
    EXPECT_NE(platform.printed.find("\f"), std::string::npos) << "the form feed at the end";

    ASSERT_EQ(invoicing::LoadInvoice(100003), invoicing::LoadResult::Loaded);
    ASSERT_EQ(CurrentInvoice().entryCount, 1);
    const invoicing::AccountEntry& entry = CurrentInvoice().entries[1];
    EXPECT_EQ(entry.type + entry.amount + entry.date + entry.method,
              "P5.2507-04-26CK 12/batch pymt.");
}

// A print job the printer refuses at its end (a file that could not be written) is told,
// and the payment stays made.
TEST_F(BatchPayment, APrintJobRefusedAtItsEndIsTold) {
    StoreInvoice("60");
    platform.SetPrintJobsFail(true);
    Pay("33002", "60.00");
    platform.Key(' ');
    ASSERT_TRUE(Run()) << platform.Screen();
    EXPECT_TRUE(Shown(" THE PRINTER DID NOT TAKE THE LINES OF THE PAYMENTS ")) << platform.Screen();
    EXPECT_EQ(folder.Read(std::string(kLedger)), LedgerEntry("60", 100001));
    EXPECT_EQ(Slot(1, SlotItem::Balance), "0.00");
}

// After the run the working copy is the record CurrentRecord names, so that the exit
// writes that record's own key into its index entry; none when no record matched.
TEST_F(BatchPayment, LeavesTheWorkingCopyOfCurrentRecord) {
    StoreInvoice("60");
    Records().currentRecord = 1;
    customers::ReadRecord();
    Pay("33002", "10");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Records().currentRecord, 2);
    EXPECT_EQ(Records().record.fields[customers::kName], kBakerName);
    EXPECT_EQ(customers::SlotText(Records().record, 1, SlotItem::Balance).substr(0, 5), "50.00");

    Pay("44444", "10");
    ASSERT_TRUE(Run());
    EXPECT_EQ(Records().currentRecord, 0);
    EXPECT_EQ(folder.Read("Credit.act"), CreditEntry("", "", "44444", "10"));
}

// A slot whose invoice cannot be loaded is passed over with a line on the screen and
// the paper; its money stays in the overpayment.
TEST_F(BatchPayment, ASlotWhoseInvoiceIsMissingKeepsItsMoney) {
    StoreInvoice("60");
    StoreInvoice("20");
    Records().currentRecord = 2;
    customers::ReadRecord();
    customers::SlotText(Records().record, 2, SlotItem::Number) = "100020";  // no group file
    ASSERT_TRUE(customers::WriteRecord());
    Pay("33002", "100");
    ASSERT_TRUE(Run());
    EXPECT_EQ(folder.Read(std::string(kLedger)), LedgerEntry("60", 100001));
    EXPECT_EQ(Slot(2, SlotItem::Balance), "20.00");
    EXPECT_EQ(folder.Read("Credit.act"), CreditEntry(kBakerAccount, kBakerName, "33002", "40"));
    EXPECT_TRUE(Shown(" INVOICE# 100020 (B) OF RECORD #2 COULD NOT BE READ "));
    EXPECT_NE(
        platform.printed.find("INVOICE# 100020 (B) OF RECORD #2 COULD NOT BE READ - not paid"),
        std::string::npos)
        << platform.printed;
}

// An invoice with 25 entries has no place for one more: passed over, money kept.
TEST_F(BatchPayment, AnInvoiceHoldingTwentyFiveEntriesIsPassedOver) {
    StoreInvoice("60", 2, invoicing::kMaxEntries);
    StoreInvoice("20");
    Pay("33002", "100");
    ASSERT_TRUE(Run());
    EXPECT_EQ(folder.Read(std::string(kLedger)), LedgerEntry("20", 100002));
    EXPECT_EQ(Slot(1, SlotItem::Balance), "60.00");
    EXPECT_TRUE(Shown("HOLDS 25 PAYMENTS AND DEBITS"));
    EXPECT_EQ(folder.Read("Credit.act"), CreditEntry(kBakerAccount, kBakerName, "33002", "80"));
}

struct AmountCase {
    const char* name;
    std::vector<std::string> charges;  // slots A, B, ...
    const char* credit;
    std::vector<std::string> balances;  // after the run
    const char* overpayment;            // nullptr: no entry in "Credit.act"
};

const AmountCase kAmountCases[] = {
    {"the last invoice paid in part", {"60", "20"}, "70", {"0.00", "10.00"}, nullptr},
    {"a slot owing 0.04 is not paid", {"0.04", "20"}, "30", {".04", "0.00"}, "10"},
    {"a credit of 0.04 pays no slot of 0.04", {"0.04"}, "0.04", {".04"}, ".04"},
    {"a typed half cent is a cent", {"85.25"}, "85.255", {"0.00"}, ".01"},
    {"what is left is whole cents", {"92.1"}, "100", {"0.00"}, "7.9"},
};

class BatchAmounts : public BatchPayment, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(BatchAmounts, PayInCents) {
    const AmountCase& c = GetParam();
    for (const std::string& charge : c.charges) StoreInvoice(charge);
    Pay("33002", c.credit);
    ASSERT_TRUE(Run()) << platform.Screen();
    for (size_t slot = 1; slot <= c.balances.size(); ++slot)
        EXPECT_EQ(Slot(static_cast<int>(slot), SlotItem::Balance), c.balances[slot - 1]);
    if (c.overpayment) {
        EXPECT_EQ(folder.Read("Credit.act"),
                  CreditEntry(kBakerAccount, kBakerName, "33002", c.overpayment));
    } else {
        EXPECT_FALSE(folder.Exists("Credit.act"));
    }
    EXPECT_FALSE(RunStands());
}

INSTANTIATE_TEST_SUITE_P(Credits, BatchAmounts, ::testing::ValuesIn(kAmountCases),
                         headless::CaseName());

// Typed input that names no day, no ledger file or no amount is refused before anything is
// written: the date is asked again, the credit gets its message.
TEST_F(BatchPayment, RefusesADateOrCreditItCannotUse) {
    StoreInvoice("60");
    const Files before = ReadFiles();
    for (const char* credit :
         {"abc", "0", "-5", "12abc", "0.001", "1.2.3", "$5", "1e400", "nan", "100000"}) {
        SCOPED_TRACE(credit);
        platform.tunes.clear();
        TypePayment({"07-04-26", "33002", credit});
        EXPECT_FALSE(Run()) << "at the message's key";
        EXPECT_EQ(platform.Text(12, 16, 38), "Error - Improper amount...Try again...")
            << platform.Screen();
        EXPECT_EQ(platform.tunes, std::vector<int>{1});
        EXPECT_EQ(ReadFiles(), before);
    }
    TypePayment({"07-04-26", "0"});
    EXPECT_FALSE(Run());
    EXPECT_EQ(platform.Text(12, 16, 46), "Error - Improper account number...Try again...");

    platform.tunes.clear();
    TypePayment({"", "13-01-26", "07-04-2", "02-29-26", "07-04-26", "33002", "10", "CK 12"});
    platform.Keys({' ', 'N'});
    ASSERT_TRUE(Run()) << platform.Screen();
    EXPECT_EQ(std::count(platform.tunes.begin(), platform.tunes.end(), console::kErrorSoundTune),
              4);
    EXPECT_EQ(folder.Read(std::string(kLedger)), LedgerEntry("10", 100001));
}

// Records of one account with other initials are listed and paid only when the user
// says so; a float-equal account of another number is no match at all.
TEST_F(BatchPayment, AsksBeforePayingRecordsOfDifferentCustomers) {
    StoreInvoice("60");
    AddRecord(3, headless::Customer("33002", "CARTER,CY", "CITY CO"));
    AddRecord(4, headless::Customer("16777217", "DAVIS,DAN", "DELTA CO"));
    StoreInvoice("30", 3);
    StoreInvoice("40", 4);
    AddRecord(5, headless::Customer("16777216", "DAVIS,DAN", "DELTA CO"));
    StoreInvoice("50", 5);

    TypePayment({"07-04-26", "33002", "100", "CK 12"});
    EXPECT_FALSE(Run()) << "at the question";
    EXPECT_TRUE(Shown("Record # 2  BAKER,BOB  BETA CO")) << platform.Screen();
    EXPECT_TRUE(Shown("Record # 3  CARTER,CY  CITY CO"));
    EXPECT_FALSE(Shown("DAVIS"));
    // No: the payment starts again, and Esc at its introduction ends it.
    TypePayment({"07-04-26", "33002", "100", "CK 12"});
    platform.Keys({'N', key::Esc});
    ASSERT_TRUE(Run());
    EXPECT_FALSE(folder.Exists(std::string(kLedger)));

    TypePayment({"07-04-26", "33002", "100", "CK 12"});
    platform.Keys({'Y', ' ', 'N'});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Slot(1, SlotItem::Balance, 2), "0.00");
    EXPECT_EQ(Slot(1, SlotItem::Balance, 3), "0.00");

    fs::remove(std::string(kLedger));
    Pay("16777217", "100");
    ASSERT_TRUE(Run()) << platform.Screen();
    EXPECT_EQ(Slot(1, SlotItem::Balance, 4), "0.00");
    EXPECT_EQ(Slot(1, SlotItem::Balance, 5), "50.00") << "16777216 is another account";
}

// A write that fails once a posting has begun stops the run with its record; the next
// batch payment shows the run and finishes it, and the files are those of a run that
// never stopped: nothing posted twice, nothing lost, though the ledger has grown since.
struct StopCase {
    const char* name;
    const char* step;  // the second posting's step that fails
    bool beforeGroup;  // the step comes before the posting's group file write
};

const StopCase kStopCases[] = {
    {"the record write", "write record.dta", false},
    {"the ledger append", "write 0726.dat", false},
    {"the posting's journal", "write change.jnl", true},
};

class StoppedRun : public BatchPayment, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedRun, IsFinishedByTheNextBatchPayment) {
    for (const char* charge : {"60", "20", "5.25", "7"}) StoreInvoice(charge);
    const Files start = ReadFiles();
    std::vector<std::string> log;
    {
        FaultyFiles files;
        Pay("33002", "100.00");
        ASSERT_TRUE(Run());
        log = files.Log();
    }
    const Files complete = ReadFiles();

    // The step of the second posting: the one after the second group file write.
    const auto second = std::find(std::find(log.begin(), log.end(), "write 100001.tmp") + 1,
                                  log.end(), "write 100001.tmp");
    ASSERT_NE(second, log.end());
    const std::string step(GetParam().step);
    const auto failing =
        GetParam().beforeGroup
            ? std::find(std::make_reverse_iterator(second), log.rend(), step).base() - 1
            : std::find(second, log.end(), step);
    ASSERT_EQ(*failing, step);
    WriteFiles(start);
    customers::ResetCustomers(kCapacity);
    customers::LoadCounters();
    customers::RebuildIndex();
    {
        FaultyFiles files;
        files.Arm(FaultyFiles::Fault::Fail, static_cast<int>(failing - log.begin()) + 1);
        Pay("33002", "100.00");
        ASSERT_TRUE(Run()) << platform.Screen();
    }
    EXPECT_TRUE(Shown(" THE PAYMENT STOPPED - THE NEXT BATCH PAYMENT FINISHES IT "));
    ASSERT_TRUE(RunStands());
    EXPECT_FALSE(folder.Exists("Credit.act"));

    // A single posting of the month before the run is finished: its entry stays where
    // it is, and the run's own entries are each there once.
    const std::string ledger(kLedger), stopped = folder.Read(ledger);
    ASSERT_TRUE(complete.at(ledger).starts_with(stopped));
    const std::string other = LedgerEntry("1", 100009, "1");
    folder.Write(ledger, stopped + other);
    platform.Keys({'Y', ' ', 'N'});
    ASSERT_TRUE(Run()) << platform.Screen();
    Files expected = complete;
    expected[ledger] = stopped + other + complete.at(ledger).substr(stopped.size());
    EXPECT_EQ(ReadFiles(), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, StoppedRun, ::testing::ValuesIn(kStopCases), headless::CaseName());

// An unfinished run is not put aside for a new one: N leaves it for later. A run record
// that is no batch payment's, or a journal left alone, begins none.
TEST_F(BatchPayment, AnUnfinishedRunIsShownFirst) {
    const BatchRun run{"07-04-26", "33002", "CK 12", 1000, {{2, 100001, 600}}};
    folder.Write(kJournal, RunRecord(RunItems(run)));
    platform.Key('N');
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Shown("A BATCH PAYMENT STOPPED BEFORE IT WAS COMPLETE"));
    EXPECT_TRUE(Shown("Date 07-04-26   Acct. # 33002   Credit $   10.00   Method CK 12"))
        << platform.Screen();
    EXPECT_TRUE(Shown("Invoice# 100001 of record# 2 paid $    6.00"));
    EXPECT_EQ(folder.Read(kJournal), RunRecord(RunItems(run)));

    std::vector<std::string> paidItAll = RunItems(run), cutShort = RunItems(run);
    paidItAll.back() = "1000";
    cutShort.pop_back();
    for (const std::vector<std::string>& items :
         {paidItAll, cutShort, std::vector<std::string>{"ANOTHER RUN"}}) {
        folder.Write(kJournal, RunRecord(items));
        platform.pauseScreens.clear();
        platform.Key(' ');
        ASSERT_TRUE(Run());
        EXPECT_TRUE(Shown(" THE BATCH PAYMENT NOTED IN change.jnl CANNOT BE READ (SEE README) "))
            << platform.Screen();
        EXPECT_EQ(folder.Read(kJournal), RunRecord(items));
    }

    folder.Write(kJournal, "garbage\r\n");
    core::FinishChangeJournal();  // as the start-up does
    platform.pauseScreens.clear();
    platform.Key(' ');
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Shown(core::StandingJournalLine())) << platform.Screen();
    EXPECT_EQ(folder.Read(kJournal), "garbage\r\n");
}

}  // namespace
}  // namespace receivables
