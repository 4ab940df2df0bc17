/*
 * Sorts the customer index and then drives the main menu's runs over it, checking that records
 * belonging together are handled as one customer. The first fixture calls the sort directly on
 * seven records and inspects positions and group ends. The second takes each case's records
 * through the menu by keystrokes and reads the result from the printed paper, and for interest
 * also from the record file. Both parts lean on accounts that a single float cannot tell apart,
 * and on customers who share a key. The figures expected are listed in sorted order, which is also
 * the order of printing and of new records.
 */
#include "receivables/customer_groups.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "customers/record_screens_fixture.h"
#include "support/case_names.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace receivables {
namespace {

using headless::Customer;

class CustomerGroups : public ::testing::Test {
  protected:
    // The order of calls matters: the counters and the index are loaded from the prepared files,
    // and only then can the index be sorted. The capacity of 10 leaves room above the seven
    // records.
    void SetUp() override {
        // Keys SM, AB, SM, SM, free, SM, SM; accounts 16777216 and 16777217 are one
        // single float, 8 and 8.0 one decimal.
        headless::PrepareDataFolder(
            folder, {Customer("16777217", "SMITH,JO", "MAIN TV"), Customer("7", "ADAMS", "BOLT"),
                     Customer("16777216", "SMALL,AL", "MEAD"), Customer("8", "SAWYER", "MILL"),
                     headless::DeletedRecord(), Customer("16777217", "SMITH,JO", "MAIN TV"),
                     Customer("8.0", "SMYTH", "MOOR")});
        customers::ResetCustomers(10);
        customers::LoadCounters();
        customers::RebuildIndex();
        order = SortIndexByKey();
    }

    std::vector<int> RecordsInOrder() const {
        std::vector<int> numbers;
        // Index positions count from 1. The free record keeps a position too, so all seven are
        // read.
        for (int p = 1; p <= 7; ++p) numbers.push_back(customers::Index().entries[p].recordNumber);
        return numbers;
    }

    headless::WorkFolder folder;
    headless::Platform platform;
    CustomerOrder order;
};

TEST_F(CustomerGroups, SortByKeyThenExactAccountThenRecordAndContinueOnlyWithinACustomer) {
    // AB comes first, then the SM records by account: 8 and 8.0 (records 4 and 7), 16777216 (3),
    // 16777217 (1 and 6). Equal accounts fall back on the record number, and free record 5 goes
    // last.
    EXPECT_EQ(RecordsInOrder(), (std::vector<int>{2, 4, 7, 3, 1, 6, 5}));
    EXPECT_NE(platform.Row(9).find(" Sorting... Please Wait..."), std::string::npos);
    // True means that the next position holds the same customer. Position 2 (record 4) runs on
    // into record 7 although the names differ, since key and account agree; position 5 (record 1)
    // runs on into record 6.
    const bool continues[] = {false, true, false, false, true, false, false};
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(ContinuesGroup(order, p), continues[p - 1]) << p;
    EXPECT_EQ(CustomerAt(order, 5), CustomerAt(order, 6));
    EXPECT_NE(CustomerAt(order, 4), CustomerAt(order, 5));
    EXPECT_EQ(AccountAt(order, 4), core::ExactValue("16777216"));
}

// --- The runs over every customer, from the main menu on 07-04-2026 ---

namespace key = headless::key;

// One invoice of the balance, 45 days old.
std::string Owing(const std::string& account, const std::string& name, const std::string& company,
                  const std::string& balance) {
    // The invoice number is "1" and the account's last three digits, so 32501 gives 1501; an
    // account needs at least three characters. From 05-20 to 07-04 are 11 + 30 + 4 = 45 days.
    return headless::RecordImage(
        {{1, "01-02-26"}, {2, account}, {3, name}, {4, company}, {20, "0.06"}},
        {{1, "1" + account.substr(account.size() - 3)},
         {2, "05-20-26"},
         {3, balance},
         {4, balance}});
}

// The net is the sum over the customer's records, and the charge is one month's share of the
// yearly rate: 18 / 12 = 1.5 %, so 100 + 200 = 300 gives 4.50. An amount below a dollar has no
// leading zero, as in ".60".
struct Figures {
    std::string account;
    std::string name;
    double net;          // of its one statement
    std::string charge;  // of its one service charge at 18 % a year, as slot A holds it
};

struct GroupsCase {
    const char* name;
    std::vector<std::string> records;
    std::vector<Figures> customers;  // in the order of the sorted index
};

// In both cases all customers share one key, BA in the first and SA in the second, so only the
// exact account can separate or join their records.
const GroupsCase kGroupsCases[] = {
    {"accounts 16777216 and 16777217 with the same initials",
     {Owing("16777217", "BAKER,BO", "ALPHA", "200"),
      Owing("16777216", "BIG,ONE", "ACME TV", "100")},
     {{"16777216", "BIG,ONE", 100, "1.50"}, {"16777217", "BAKER,BO", 200, "3.00"}}},
    {"a customer of the same initials between one customer's records",
     {Owing("32501", "SMITH,JO", "ACME TV", "100"), Owing("32400", "SAND,AL", "ALPHA", "40"),
      Owing("32501", "SMITH,JO", "ACME TV", "200")},
     {{"32400", "SAND,AL", 40, ".60"}, {"32501", "SMITH,JO", 300, "4.50"}}},
};

// GoogleTest finds this through the type's namespace and shows the case's name in a failure
// instead of its raw bytes.
void PrintTo(const GroupsCase& groups, std::ostream* out) {
    *out << groups.name;
}

size_t Count(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The nets after each "Net Balance Due: ", in the order printed.
std::vector<double> Nets(std::string_view text) {
    constexpr std::string_view kNet = "Net Balance Due: $";
    std::vector<double> nets;
    // Nine characters after the dollar sign are taken as the amount; substr shortens the piece by
    // itself at the end of the text.
    for (size_t at = text.find(kNet); at != std::string::npos; at = text.find(kNet, at + 1))
        nets.push_back(core::TextToNumber(text.substr(at + kNet.size(), 9)));
    return nets;
}

class CustomerGroupRuns : public customers::RecordScreens,
                          public ::testing::WithParamInterface<GroupsCase> {
  protected:
    void SetUp() override {
        Prepare(GetParam().records);
        Start();
        platform.SetNow({2026, 7, 4, 9, 30, 0});
    }
    // The nets are compared as doubles without a tolerance, which works because the cases use
    // whole dollars.
    std::vector<double> ExpectedNets() const {
        std::vector<double> nets;
        for (const Figures& customer : GetParam().customers) nets.push_back(customer.net);
        return nets;
    }
    // Each customer named once on the paper, in the line the report gives it.
    void ExpectEachNamedOnce(const std::string& paper, bool management) const {
        for (const Figures& customer : GetParam().customers) {
            std::string name = customer.name;
            // Statements print the name padded to 19 characters, so the blanks before the line end
            // are part of the match; the management line has the bare name followed by the
            // account.
            name.resize(19, ' ');
            const std::string line = management ? "Name: " + customer.name + " " + customer.account
                                                : std::string(28, ' ') + name + "\r\n";
            EXPECT_EQ(Count(paper, line), 1u) << customer.name << "\n" << paper;
        }
    }
    // sTatement row 4 at 18 % a year on today's date, to its closing prompt.
    void RunInterest() {
        Menu('T', 4);
        Code(kCode);
        Key(key::Enter);  // a key after the sort
        Key(key::Enter);  // today
        platform.Type("18");
        Key(key::Enter);
        Key('Y');
    }
    void WaitForEsc() {
        ASSERT_TRUE(Shows(" Press <Esc> key for main menu...")) << platform.Screen();
        Key(key::Esc);
        EXPECT_TRUE(AtMainMenu()) << platform.Screen();
    }
};

TEST_P(CustomerGroupRuns, BatchStatementsPrintOneStatementPerCustomer) {
    Menu('T', 2);
    platform.Type("07-04-26");
    Key(key::Enter);
    Key(key::Enter);  // any key to print
    EXPECT_EQ(Count(platform.printed, "STATEMENT:"), GetParam().customers.size());
    EXPECT_EQ(Nets(platform.printed), ExpectedNets()) << platform.printed;
    ExpectEachNamedOnce(platform.printed, false);
    WaitForEsc();
}

TEST_P(CustomerGroupRuns, ManagementReportNetsEachCustomerOnce) {
    Menu('T', 1);
    Key('H');
    EXPECT_EQ(Nets(platform.printed), ExpectedNets()) << platform.printed;
    ExpectEachNamedOnce(platform.printed, true);
    WaitForEsc();
}

// The date is typed once for all statements. 'A' leads on to another one, where the next pass
// begins with its key to print, and the paper is cleared first so that the counts cover one
// customer.
TEST_P(CustomerGroupRuns, IndividualStatementOfAnAccountIsItsWholeCustomer) {
    Menu('T', 3);
    platform.Type("07-04-26");
    Key(key::Enter);
    for (const Figures& customer : GetParam().customers) {
        platform.printed.clear();
        Key(key::Enter);  // any key to print
        platform.Type(customer.account);
        Key(key::Enter);
        EXPECT_EQ(Count(platform.printed, "STATEMENT:"), 1u) << platform.printed;
        EXPECT_EQ(Nets(platform.printed), std::vector<double>{customer.net}) << platform.printed;
        Key('A');
    }
}

// Each customer's charge on a new record of its own, copied from one of its records;
// a second run in the month finds each customer's own.
TEST_P(CustomerGroupRuns, InterestRunChargesEachCustomerOnce) {
    RunInterest();
    EXPECT_EQ(Count(platform.printed, "Interest: $"), GetParam().customers.size())
        << platform.printed;
    EXPECT_EQ(Count(platform.printed, "already billed"), 0u) << platform.printed;
    // No record is free in these cases, so the charges go behind the last record in sorted order:
    // the first case has two records and gets 3 for 16777216 and 4 for 16777217.
    int record = static_cast<int>(GetParam().records.size());
    for (const Figures& customer : GetParam().customers) {
        ++record;
        EXPECT_EQ(FieldOnDisk(record, customers::kAccount), customer.account);
        EXPECT_EQ(FieldOnDisk(record, customers::kName), customer.name);
        EXPECT_EQ(core::TrimmedRight(customers::SummaryOf(OnDisk(record), 4)), customer.charge)
            << customer.name;
    }
    const size_t bills = GetParam().customers.size();
    // The counters hold the top record and the last invoice number, one number for each bill: "4"
    // and "100002" after the first case.
    EXPECT_EQ(TopOnDisk(), "\"" + std::to_string(record) + "\"\r\n\"" +
                               std::to_string(100000 + bills) + "\"\r\n");
    WaitForEsc();

    platform.printed.clear();
    RunInterest();
    // The second run still prints an interest line for each customer but names the record billed
    // before. The line end in the searched text keeps record 3 from matching 30, and the unchanged
    // file size shows that no record was added.
    for (size_t bill = 1; bill <= bills; ++bill) {
        const std::string billed = " already billed on record # " +
                                   core::PrintedNumber(GetParam().records.size() + bill) + "\r\n";
        EXPECT_EQ(Count(platform.printed, billed), 1u) << billed << platform.printed;
    }
    EXPECT_EQ(Count(platform.printed, "Interest: $"), bills);
    EXPECT_EQ(folder.Read("record.dta").size(), size_t(record) * customers::kRecordLength);
    WaitForEsc();
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomerGroupRuns, ::testing::ValuesIn(kGroupsCases),
                         headless::CaseName());

}  // namespace
}  // namespace receivables
