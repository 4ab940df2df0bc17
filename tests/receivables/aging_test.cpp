/*
 * Counts the days from an invoice date's text to the platform clock with DaysPastDue, then gives
 * that same count to AgeClass, so the table checks both steps in a row. The open-balance test
 * stands apart and needs no clock.
 */
#include "receivables/aging.h"

#include <gtest/gtest.h>

#include "core/dates.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace receivables {
namespace {

struct AgeCase {
    const char* name;
    core::CivilTime today;
    const char* invoiceDate;
    int days;
    // 1 up to 30 days, 2 from 31, 3 from 61, 4 from 91 and 5 from 121; a negative count is class 1
    // too.
    int ageClass;
};

constexpr core::CivilTime kJuly4{2026, 7, 4, 9, 30, 0};

// The rows sit on both sides of each class limit. A two-digit year can fall in either century: 26
// is 2026 but 99 is 1999, which gives 27 * 365 + 7 leap days = 9862. A date that cannot be used
// counts 0 days and so is current.
const AgeCase kAgeCases[] = {
    {"30 days current", kJuly4, "06-04-26", 30, 1},
    {"31 days over 30", kJuly4, "06-03-26", 31, 2},
    {"60 days over 30", kJuly4, "05-05-26", 60, 2},
    {"61 days over 60", kJuly4, "05-04-26", 61, 3},
    {"90 days over 60", kJuly4, "04-05-26", 90, 3},
    {"91 days over 90", kJuly4, "04-04-26", 91, 4},
    {"120 days over 90", kJuly4, "03-06-26", 120, 4},
    {"121 days over 120", kJuly4, "03-05-26", 121, 5},
    {"a future date current", kJuly4, "08-01-26", -28, 1},
    {"across a year end", {2027, 1, 10, 8, 0, 0}, "12-20-26", 21, 1},
    {"a last-century date", kJuly4, "07-04-99", 9862, 5},
    {"the six-digit form", kJuly4, "060326", 31, 2},
    {"month 13 and day 45 current", kJuly4, "13-45-92", 0, 1},
    {"no date current", kJuly4, "        ", 0, 1},
    {"a year before 1980 current", kJuly4, "12-01-1979", 0, 1},
};

class Aging : public ::testing::TestWithParam<AgeCase> {
  protected:
    headless::Platform platform;
};

TEST_P(Aging, CountsDaysByTheClockAndClassesThem) {
    const AgeCase& c = GetParam();
    // The clock has to be set before the call, as the count runs up to the platform's date.
    platform.SetNow(c.today);
    const int days = DaysPastDue(c.invoiceDate);
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(AgeClass(days), c.ageClass);
}

INSTANTIATE_TEST_SUITE_P(Dates, Aging, ::testing::ValuesIn(kAgeCases), headless::CaseName());

TEST(OpenBalance, IsOneCentEitherWay) {
    EXPECT_TRUE(IsOpenBalance(0.01));
    EXPECT_TRUE(IsOpenBalance(-0.01));
    EXPECT_FALSE(IsOpenBalance(0.004));
    EXPECT_FALSE(IsOpenBalance(-0.0099));
    EXPECT_FALSE(IsOpenBalance(0));
}

}  // namespace
}  // namespace receivables
