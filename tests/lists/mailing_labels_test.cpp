#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "customers/customer_index.h"
#include "search_fixture.h"
#include "support/case_names.h"

namespace lists {
namespace {

namespace key = headless::key;

// A label as the printer gets it: its lines, then empty lines up to six.
std::string Label(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    for (size_t i = lines.size(); i < 6; ++i) bytes += "\r\n";
    return bytes;
}

std::string Addressed(const std::string& account, const std::string& name,
                      const std::string& company, const std::string& address,
                      const std::string& city) {
    return RecordImage({{1, "07-01-26"},
                        {2, account},
                        {3, name},
                        {4, company},
                        {customers::kAddress, address},
                        {kCity, city}});
}

// Sorted by initials and account: 6 and 7 (blank NAME, "Z"), 5, 4, then 1 and 2 with
// the same NAME, and the deleted record 3 last.
std::vector<std::string> Customers() {
    return {Addressed("1001", "SMITH,JOHN", "ACME RADIO", "12 ELM ST", "SPRINGFIELD IL 62701"),
            Addressed("1001", "SMITH,JOHN", "ACME RADIO", "12 ELM ST", "SPRINGFIELD IL 62701"),
            headless::DeletedRecord(),
            Addressed("7", "jones,mary", "", "   1 oak st", "PEORIA IL 61602"),
            Addressed("", "BROWN,AL", "", "", ""),
            Addressed("9", "", "ZETA CO", "", ""),
            Addressed("9", "", "ZETA CO", "", "")};
}

class MailingLabels : public SearchScreens {
  protected:
    void StartOn(const std::vector<std::string>& records) {
        Prepare(records);
        Start();
    }
    // An empty text finds every record, the deleted ones too.
    void MarkAll() {
        Search(customers::kName, "");
        Leave();
    }
    // Util row 2 up to the alignment screen.
    void OpenLabels() {
        Menu('U', 2);
        ASSERT_TRUE(Shows("Be sure labels are aligned. and follow prompt below."))
            << platform.Screen();
    }
    bool AtAgainQuestion() const { return Shows("Print same label(s) again? (Y/N)"); }
};

struct LabelsCase {
    const char* name;
    int16_t alignmentKey;
    std::string printed;
};

class PrintedLabels : public MailingLabels, public ::testing::WithParamInterface<LabelsCase> {};

// One label per customer in the sorted order; a repeated NAME, a deleted record and
// nothing more; two blank names are two customers.
TEST_P(PrintedLabels, AreThoseOfTheLastSearch) {
    StartOn(Customers());
    MarkAll();
    OpenLabels();
    Key(GetParam().alignmentKey);
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    EXPECT_EQ(platform.printed, GetParam().printed);
    EXPECT_TRUE(Shows("\n 5  labels were printed.")) << platform.Screen();
    EXPECT_EQ(customers::Records().currentRecord, 0);

    Key('y');
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    EXPECT_EQ(platform.printed, GetParam().printed + GetParam().printed);
    EXPECT_EQ(platform.printJobs, 2);
    Key('N');
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(folder.Read("record.dta"), [] {
        std::string file;
        for (const std::string& record : Customers()) file += record;
        return file;
    }()) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PrintedLabels,
    ::testing::Values(
        LabelsCase{
            "any key keeps the account numbers", key::Enter,
            Label({"9", "ZETA CO"}) + Label({"9", "ZETA CO"}) + Label({"BROWN,AL"}) +
                Label({"7", "JONES,MARY", "1 OAK ST", "PEORIA IL 61602"}) +
                Label({"1001", "SMITH,JOHN", "ACME RADIO", "12 ELM ST", "SPRINGFIELD IL 62701"})},
        LabelsCase{
            "D leaves them out", 'd',
            Label({"ZETA CO"}) + Label({"ZETA CO"}) + Label({"BROWN,AL"}) +
                Label({"JONES,MARY", "1 OAK ST", "PEORIA IL 61602"}) +
                "SMITH,JOHN\r\nACME RADIO\r\n12 ELM ST\r\nSPRINGFIELD IL 62701\r\n\r\n\r\n"}),
    headless::CaseName());

TEST_F(MailingLabels, WithoutMarksNoneArePrinted) {
    StartOn(Customers());
    OpenLabels();
    Key(key::Enter);
    EXPECT_TRUE(Shows("\n 0  labels were printed.")) << platform.Screen();
    EXPECT_EQ(platform.printed, "");
}

// Odd records are SMITH of ACME and even ones ADAMS of BOLT, all of account 1001: the
// ADAMS come first, and each name keeps its place in the index among equal keys.
TEST_F(MailingLabels, EqualKeysKeepTheirIndexOrderAndTheIndexStaysSorted) {
    std::vector<std::string> records;
    std::string expected;
    std::vector<int> order;
    for (int k = 1; k <= 40; ++k) {
        const bool smith = k % 2 == 1;
        const std::string name = (smith ? "SMITH," : "ADAMS,") + std::to_string(k);
        records.push_back(headless::Customer("1001", name, smith ? "ACME" : "BOLT"));
    }
    for (int parity : {0, 1})
        for (int k = 1; k <= 40; ++k) {
            if (k % 2 != parity) continue;
            order.push_back(k);
            expected += Label({"1001", (parity ? "SMITH," : "ADAMS,") + std::to_string(k),
                               parity ? "ACME" : "BOLT"});
        }
    StartOn(records);
    MarkAll();
    OpenLabels();
    Key(key::Enter);
    Key('N');
    EXPECT_EQ(platform.printed, expected);
    std::vector<int> indexOrder;
    for (int p = 1; p <= 40; ++p) indexOrder.push_back(customers::Index().entries[p].recordNumber);
    EXPECT_EQ(indexOrder, order);

    OpenLabels();  // sorts the sorted index again
    Key(key::Enter);
    Key('N');
    EXPECT_EQ(platform.printed, expected + expected);
    // Readers of the index go through the record number in each entry.
    LookFor(1, "SMITH,5");
    EXPECT_EQ(Displayed(), 5) << platform.Screen();
}

TEST_F(MailingLabels, EscAtTheAlignmentScreenLeavesForTheMainMenu) {
    StartOn(Customers());
    MarkAll();
    OpenLabels();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(platform.printJobs, 0);
}

// The way out while no printer becomes ready: the cancelled wait comes back to the
// alignment screen, and Esc there leaves.
TEST_F(MailingLabels, ACancelledPrinterWaitComesBackToTheAlignmentScreen) {
    StartOn(Customers());
    MarkAll();
    platform.SetPrinterReady(false);
    OpenLabels();
    Key(key::Enter);
    ASSERT_TRUE(Shows("Printer not ready - press any key to resume, Esc to cancel"))
        << platform.Screen();
    platform.tunes.clear();
    Key(key::Esc);
    EXPECT_EQ(platform.tunes, std::vector<int>{2});
    EXPECT_TRUE(Shows("Be sure labels are aligned.")) << platform.Screen();
    Key(key::Esc);
    EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    EXPECT_EQ(platform.printed, "");
}

// Keys are read between labels: P waits for the next key, Esc ends the pass.
TEST_F(MailingLabels, PPausesThePassAndEscEndsIt) {
    StartOn(Customers());
    MarkAll();
    OpenLabels();
    platform.Keys({key::Enter, 'p'});
    Idle();
    EXPECT_TRUE(Shows("Now printing labels...")) << platform.Screen();
    EXPECT_EQ(platform.printed, "");
    Key('x');
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    EXPECT_TRUE(Shows("\n 5  labels were printed.")) << platform.Screen();
    const std::string once = platform.printed;

    platform.Keys({'Y', key::Esc});
    Idle();
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    EXPECT_TRUE(Shows("\n 0  labels were printed.")) << platform.Screen();
    EXPECT_EQ(platform.printed, once);
}

// A long pass, far more than one block of the printer's: customers of one key (same
// initials, accounts that are no number), so that the labels come in record order.
class LongPass : public MailingLabels {
  protected:
    static constexpr int kCount = 900;
    static std::string Name(int n) { return "CUSTOMER," + std::to_string(n); }
    static std::string LabelOf(int n) {
        return Label({"N" + std::to_string(n), Name(n), "XENON TELEVISION AND RADIO CO",
                      std::to_string(n) + " RIVERSIDE PARKWAY", "SPRINGFIELD,ILLINOIS62701"});
    }
    void SetUp() override {
        std::vector<std::string> records;
        for (int n = 1; n <= kCount; ++n)
            records.push_back(
                Addressed("N" + std::to_string(n), Name(n), "XENON TELEVISION AND RADIO CO",
                          std::to_string(n) + " RIVERSIDE PARKWAY", "SPRINGFIELD,ILLINOIS62701"));
        StartOn(records);
        MarkAll();
        OpenLabels();
    }
    // The first labels, in their order.
    static std::string FirstLabels(int count) {
        std::string bytes;
        for (int n = 1; n <= count; ++n) bytes += LabelOf(n);
        return bytes;
    }
};

TEST_F(LongPass, PrintsEveryLabelOnceInOneJob) {
    Key(key::Enter);
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    ASSERT_GT(platform.printed.size(), 64u * 1024);
    EXPECT_EQ(platform.printed, FirstLabels(kCount));
    EXPECT_EQ(platform.printJobs, 1);
    EXPECT_TRUE(Shows("\n 900  labels were printed.")) << platform.Screen();
}

// The clock runs while the labels print: the Esc typed after the first look is seen
// at a later one, between two labels, and the labels before it are printed whole.
TEST_F(LongPass, EscSeenAtALaterLookEndsThePass) {
    platform.SetClockStep(5);
    platform.Keys({key::Enter, 'x', key::Esc});
    Idle();
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    // Six lines a label.
    const int count =
        static_cast<int>(std::count(platform.printed.begin(), platform.printed.end(), '\n') / 6);
    EXPECT_GT(count, 1);
    EXPECT_LT(count, kCount);
    EXPECT_EQ(platform.printed, FirstLabels(count));
    EXPECT_TRUE(Shows("\n" + core::PrintedNumber(count) + " labels were printed."))
        << platform.Screen();
}

// The printer goes away while the pass is paused before its first label.
TEST_F(MailingLabels, APrinterThatFailsStopsThePassWithAMessage) {
    StartOn(Customers());
    MarkAll();
    OpenLabels();
    platform.Keys({key::Enter, 'p'});
    Idle();
    platform.SetPrinterReady(false);
    platform.tunes.clear();
    Key('x');
    ASSERT_TRUE(AtAgainQuestion()) << platform.Screen();
    EXPECT_TRUE(Shows("\n 0  labels were printed.")) << platform.Screen();
    EXPECT_TRUE(Shows("\n PRINTER ERROR - THE LABELS WERE NOT PRINTED WHOLE. "));
    EXPECT_EQ(platform.tunes, std::vector<int>{1});
}

}  // namespace
}  // namespace lists
