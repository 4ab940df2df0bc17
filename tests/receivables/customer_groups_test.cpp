#include "receivables/customer_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace receivables {
namespace {

using headless::Customer;

class CustomerGroups : public ::testing::Test {
  protected:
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
        for (int p = 1; p <= 7; ++p) numbers.push_back(customers::Index().entries[p].recordNumber);
        return numbers;
    }

    headless::WorkFolder folder;
    headless::Platform platform;
    CustomerOrder order;
};

TEST_F(CustomerGroups, SortByKeyThenExactAccountThenRecordAndContinueOnlyWithinACustomer) {
    EXPECT_EQ(RecordsInOrder(), (std::vector<int>{2, 4, 7, 3, 1, 6, 5}));
    EXPECT_NE(platform.Row(9).find(" Sorting... Please Wait..."), std::string::npos);
    const bool continues[] = {false, true, false, false, true, false, false};
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(ContinuesGroup(order, p), continues[p - 1]) << p;
    EXPECT_EQ(CustomerAt(order, 5), CustomerAt(order, 6));
    EXPECT_NE(CustomerAt(order, 4), CustomerAt(order, 5));
    EXPECT_EQ(AccountAt(order, 4), core::ExactValue("16777216"));
}

}  // namespace
}  // namespace receivables
