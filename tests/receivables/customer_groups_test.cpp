/*
 * Fills a small customer index, sorts it by key and asks ContinuesGroup at every position whether
 * the next entry belongs to the same group. A group is a run of neighbours with equal key and
 * equal account, so the answers mean something only after SortIndexByKey.
 */
#include "receivables/customer_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "support/headless.h"

namespace receivables {
namespace {

using customers::IndexEntry;

IndexEntry Entry(int record, const char* key, float account) {
    return {static_cast<int16_t>(record), {key[0], key[1]}, account};
}

class CustomerGroups : public ::testing::Test {
  protected:
    void SetUp() override {
        customers::ResetCustomers(10);
        // Accounts 7 and 8 both occur under SM, and 7 also under AB, so neither key nor account
        // alone marks a group. The "~ " entry is a free one; it sorts behind the letters.
        const IndexEntry entries[] = {Entry(1, "SM", 7), Entry(2, "AB", 7), Entry(3, "SM", 7),
                                      Entry(4, "SM", 8), Entry(5, "~ ", 8), Entry(6, "SM", 8)};
        customers::Records().topRecord = 6;
        // Index positions count from 1, the array from 0.
        for (int p = 1; p <= 6; ++p) customers::Index().entries[p] = entries[p - 1];
        SortIndexByKey();
    }

    std::string Keys() const {
        std::string keys;
        // The length is given because the key is two characters with no terminator.
        for (int p = 1; p <= 6; ++p) keys += std::string(customers::Index().entries[p].key, 2);
        return keys;
    }

    headless::Platform platform;
};

TEST_F(CustomerGroups, SortByKeyAndContinueOnlyOnTheSameKeyAndAccount) {
    EXPECT_EQ(Keys(), "ABSMSMSMSM~ ");
    EXPECT_NE(platform.Row(9).find(" Sorting... Please Wait..."), std::string::npos);
    EXPECT_FALSE(ContinuesGroup(1));  // AB, then SM
    // Equal keys keep no fixed order: the accounts tell the groups apart.
    int continuing = 0;
    // Positions 2 to 5 hold the four SM entries, so stopping at 4 gives each p an SM neighbour.
    // With accounts in the order 7, 7, 8, 8 the answers are true, false, true.
    for (int p = 2; p <= 4; ++p) {
        const auto& entries = customers::Index().entries;
        EXPECT_EQ(ContinuesGroup(p), entries[p].account == entries[p + 1].account);
        continuing += ContinuesGroup(p);
    }
    EXPECT_GE(continuing, 1);
    EXPECT_FALSE(ContinuesGroup(5));  // the next one is free
    EXPECT_FALSE(ContinuesGroup(6));  // the last position
}

}  // namespace
}  // namespace receivables
