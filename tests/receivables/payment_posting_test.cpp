#include "receivables/payment_posting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "posting_fixture.h"
#include "support/case_names.h"
#include "support/file_faults.h"

namespace receivables {
namespace {

namespace fs = std::filesystem;
using headless::FaultyFiles;

const std::string kPaymentLines =
    "\"010588\"\"33002      \"\"30\"\r\n\"CHECK 1234\"\"100001\"\"2\"\r\n\"5\"\"20\"\"5\"\r\n";

class PaymentPosting : public PostingTest {
  protected:
    // The posting run to its end; false when it waited for a key that was not typed.
    bool Post() {
        try {
            PostPaymentOrDebit();
        } catch (const headless::ScriptEnded&) {
            return false;
        }
        return true;
    }

    bool ScreenShows(std::string_view text) const {
        return platform.Screen().find(text) != std::string::npos;
    }
};

// A payment of 30 and a debit of 25 on the invoice of 60: each stored on the invoice,
// the slot's balance following, and three ledger lines each in the month's file.
TEST_F(PaymentPosting, APaymentAndADebitReachTheInvoiceTheSlotAndTheLedger) {
    TypePosting('p', "30", "010588", "CHECK 1234");
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
    EXPECT_EQ(StoredSlot(SlotItem::Balance), "30.00");
    EXPECT_EQ(StoredSlot(SlotItem::Total), "60.00");
    EXPECT_FALSE(CurrentInvoice().invoiceRead) << "every posting needs a fresh read";

    ReadInvoice();
    TypePosting('D', "25", "011088", "RETURNED CHECK");
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(folder.Read("0188.dat"),
              kPaymentLines +
                  "\"011088\"\"33002      \"\"-25\"\r\n\"RETURNED CHECK\"\"100001\"\"2\"\r\n"
                  "\"-4.17\"\"-16.66\"\"-4.17\"\r\n");
    EXPECT_EQ(StoredSlot(SlotItem::Balance), "55.00");

    EXPECT_NE(GroupFile().find("\"2\"\r\n\"P\"\"30\"\"010588\"\"CHECK 1234\"\r\n"
                               "\"D\"\"-25\"\"011088\"\"RETURNED CHECK\"\r\n\"\xff\"\r\n"),
              std::string::npos)
        << GroupFile();
    ReadInvoice();
    EXPECT_EQ(CurrentInvoice().numberText, "100001");
    EXPECT_EQ(CurrentInvoice().entryCount, 2);
    EXPECT_EQ(Records().lastInvoiceNumber, kNumber) << "a posting issues no number";
}

TEST_F(PaymentPosting, ADoubleQuoteTypedCannotSplitALedgerOrInvoiceItem) {
    TypePosting('P', "30\"", "010588", "CHECK \"12\"");
    ASSERT_TRUE(Post());
    EXPECT_EQ(folder.Read("0188.dat"),
              "\"010588\"\"33002      \"\"30'\"\r\n\"CHECK '12'\"\"100001\"\"2\"\r\n"
              "\"5\"\"20\"\"5\"\r\n");
    ReadInvoice();
    EXPECT_EQ(CurrentInvoice().entries[1].amount, "30'");
    EXPECT_EQ(CurrentInvoice().entries[1].method, "CHECK '12'");
}

// Without a read the posting refuses with its message; the any-key prompt blinks.
TEST_F(PaymentPosting, AnInvoiceNotReadIsRefused) {
    CurrentInvoice().invoiceRead = false;
    const std::string group = GroupFile();
    platform.Key('P');
    ASSERT_TRUE(Post());
    EXPECT_EQ(platform.Text(12, 13, 52), " MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... ");
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_EQ(platform.Attribute(25, 48) & 0x8f, console::MakeAttribute(26, 0) & 0x8f);
    EXPECT_EQ(console::CurrentColour() & 0x80, 0) << "the normal colour is back";
    EXPECT_EQ(GroupFile(), group);
    EXPECT_FALSE(fs::exists("0188.dat"));
}

TEST_F(PaymentPosting, AnInvoiceWithoutANumberIsRefused) {
    CurrentInvoice().numberText.clear();
    platform.Key(' ');
    ASSERT_TRUE(Post());
    EXPECT_EQ(platform.Row(1).substr(0, 47), "Invoice must be read prior to this transaction.");
    EXPECT_EQ(platform.Row(3).substr(0, 25), "Press any key for menu...");
}

TEST_F(PaymentPosting, EscAtTheTypeOfTransactionWritesNothing) {
    const std::string group = GroupFile();
    platform.Keys({'X', key::Esc});
    ASSERT_TRUE(Post());
    EXPECT_EQ(GroupFile(), group);
    EXPECT_FALSE(fs::exists("0188.dat"));
    EXPECT_EQ(CurrentInvoice().entryCount, 0);
    EXPECT_FALSE(CurrentInvoice().invoiceRead);
}

// N goes back to the start of an entry with the count as it was; the next entry
// takes the abandoned one's place.
TEST_F(PaymentPosting, NoAtTheConfirmationStartsTheEntryAgain) {
    platform.Key('P');
    platform.Type("99\r010588WRONG\r");
    platform.Keys({'x', 'n'});
    TypePosting('P', "30", "010588", "CHECK 1234");
    ASSERT_TRUE(Post());
    EXPECT_EQ(platform.tunes, std::vector<int>{1}) << "the wrong key at y/n";
    EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
    EXPECT_EQ(CurrentInvoice().entryCount, 1);
    EXPECT_EQ(CurrentInvoice().entries[1].amount, "30");
}

// An amount with no digit would post a payment of 0: it is asked again.
TEST_F(PaymentPosting, AnAmountWithoutADigitIsAskedAgain) {
    platform.Key('P');
    platform.Type("\rabc\r-\r");
    TypeEntry("30", "010588", "CHECK 1234");
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(CurrentInvoice().entries[1].amount, "30");
    EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
}

// An amount that is no number, or that the invoice of 60 could not hold as its balance
// (an 8-character slot balance holds -9999.99 to 99999.99), is asked again at its
// place with the error line, and nothing is written.
struct RefusedAmount {
    const char* name;
    char type;
    const char* typed;
};

const RefusedAmount kRefusedAmounts[] = {
    {"beyond a double", 'P', "1e400"},
    {"a billion", 'P', "1e9"},
    {"not a number", 'P', "nan"},
    {"infinity", 'P', "inf"},
    {"text before the number", 'P', "abc5"},
    {"a debit typed with its sign", 'D', "-5"},
    {"a payment leaving a balance below the smallest", 'P', "10060"},
    {"a debit leaving a balance above the largest", 'D', "99940.5"},
};

class PaymentPostingRefusal : public PaymentPosting,
                              public ::testing::WithParamInterface<RefusedAmount> {};

TEST_P(PaymentPostingRefusal, AsksAgainAndWritesNothing) {
    const std::string group = GroupFile();
    const std::string records = folder.Read("record.dta");
    platform.Key(GetParam().type);
    platform.Type(GetParam().typed);
    platform.Key(key::Enter);
    EXPECT_FALSE(Post()) << "asked again";
    EXPECT_EQ(platform.Text(24, 20, 40), " Error - Improper amount...Try again... ")
        << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_EQ(platform.Row(12), "Amount $ " + std::string(71, ' ')) << platform.Screen();
    EXPECT_EQ(GroupFile(), group);
    EXPECT_EQ(folder.Read("record.dta"), records);
    EXPECT_FALSE(fs::exists("0188.dat"));
}

INSTANTIATE_TEST_SUITE_P(Amounts, PaymentPostingRefusal, ::testing::ValuesIn(kRefusedAmounts),
                         headless::CaseName());

// The amount typed after a refusal is posted, and the error line is gone.
TEST_F(PaymentPosting, TheAmountTypedAfterARefusalIsPosted) {
    platform.Key('P');
    platform.Type("1e400\r");
    TypeEntry("30", "010588", "CHECK 1234");
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
    EXPECT_EQ(CurrentInvoice().entries[1].amount, "30");
    EXPECT_EQ(StoredSlot(SlotItem::Balance), "30.00");
}

// The largest balance a slot holds is taken.
TEST_F(PaymentPosting, ADebitToTheLargestBalanceIsTaken) {
    TypePosting('D', "99939.99", "010588", "CORRECTION");
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(StoredSlot(SlotItem::Balance), "99999.99");
}

// A date that names no day of its month is asked again; the 29th of February of a
// leap year is a day, and names its month's ledger file.
TEST_F(PaymentPosting, ThePaymentDateNamesADay) {
    platform.Key('P');
    platform.Type("30\r");
    platform.Type("022927");
    platform.Type("022928CHECK 1234\r");
    platform.Keys({'Y', key::Enter});
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{console::kErrorSoundTune});
    EXPECT_EQ(CurrentInvoice().entries[1].date, "022928");
    EXPECT_TRUE(fs::exists("0228.dat"));
    EXPECT_FALSE(fs::exists("0227.dat"));
}

// A date left blank, or one whose year is not two digits, names no ledger file: the
// date is asked again at its place, with the error sound.
TEST_F(PaymentPosting, ADateThatNamesNoLedgerFileIsAskedAgain) {
    const struct {
        const char* name;
        std::string_view keys;
    } cases[] = {{"blank", "\r"}, {"a year of one digit", "01059 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("0188.dat");
        platform.tunes.clear();
        ReadInvoice();
        platform.Key('P');
        platform.Type("30\r");
        platform.Type(c.keys);
        platform.Type("010588CHECK 1234\r");
        platform.Keys({'Y', key::Enter});
        ASSERT_TRUE(Post()) << platform.Screen();
        EXPECT_EQ(platform.tunes, std::vector<int>{console::kErrorSoundTune});
        EXPECT_EQ(CurrentInvoice().entries[CurrentInvoice().entryCount].date, "010588");
        EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
    }
}

// The invoice has places for 25 entries: the 26th is refused before its amount is
// asked, and nothing is written.
TEST_F(PaymentPosting, ATwentySixthEntryIsRefusedBeforeItsAmount) {
    Invoice& invoice = CurrentInvoice();
    for (int i = 1; i <= invoicing::kMaxEntries; ++i)
        invoice.entries[i] = {"P", "1", "010588", "CASH"};
    invoice.entryCount = invoicing::kMaxEntries;
    invoice.keepNumber = true;
    invoicing::BatchMode() = true;
    invoicing::ShowInvoiceHeader();
    ASSERT_TRUE(invoicing::StoreInvoice());
    invoicing::BatchMode() = false;
    ReadInvoice();
    const std::string group = GroupFile();

    platform.Key('P');  // taken by the message's key wait, not as the type
    ASSERT_TRUE(Post()) << "nothing more is asked";
    EXPECT_TRUE(ScreenShows(" THIS INVOICE HOLDS 25 PAYMENTS AND DEBITS - NO MORE CAN BE POSTED "))
        << platform.Screen();
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
    EXPECT_EQ(CurrentInvoice().entryCount, invoicing::kMaxEntries);
    EXPECT_EQ(GroupFile(), group);
    EXPECT_FALSE(fs::exists("0188.dat"));
}

// The ledger write fails after the invoice and the record hold the payment: the user
// is told, and the group file, the record and the ledger file keep what they had.
TEST_F(PaymentPosting, AFailedLedgerWriteIsToldAndNothingKeepsThePosting) {
    FaultyFiles files;
    TypePosting('P', "30", "010588", "CHECK 1234");
    ASSERT_TRUE(Post());
    const std::vector<std::string>& log = files.Log();
    const auto ledgerWrite = std::find(log.begin(), log.end(), "write 0188.dat");
    ASSERT_NE(ledgerWrite, log.end());
    // The next posting takes the same steps up to its ledger write.
    const int step = static_cast<int>(ledgerWrite - log.begin()) + 1;

    ReadInvoice();
    const std::string group = GroupFile(), record = folder.Read("record.dta");
    files.Arm(FaultyFiles::Fault::Fail, step);
    TypePosting('D', "25", "011088", "RETURNED CHECK");
    platform.Key(' ');  // at the message
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_NE(std::find(files.Log().begin() + step, files.Log().end(), "write record.dta"),
              files.Log().end())
        << "the record is put back";
    EXPECT_TRUE(ScreenShows(" THE PAYMENT COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED "))
        << platform.Screen();
    EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
    EXPECT_EQ(GroupFile(), group);
    EXPECT_EQ(folder.Read("record.dta"), record);
    EXPECT_EQ(StoredSlot(SlotItem::Balance), "30.00") << "the record holds the payment alone";
    EXPECT_FALSE(core::JournalStands());
}

// Under the batch mode of a batch run the summary of the store does not wait.
TEST_F(PaymentPosting, InBatchModeTheSummaryDoesNotWait) {
    invoicing::BatchMode() = true;
    platform.Key('P');
    platform.Type("30\r010588CHECK 1234\r");
    platform.Key('Y');
    ASSERT_TRUE(Post()) << platform.Screen();
    EXPECT_EQ(folder.Read("0188.dat"), kPaymentLines);
}

}  // namespace
}  // namespace receivables
