/*
 * Checks how calendar times are written as text and moved by milliseconds. Results are compared as
 * one date and time stamp, so a carry into any field shows.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

namespace core {
namespace {

CivilTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return CivilTime{year, month, day, hour, minute, second};
}

// Needs four-digit years to tell 1900 from 2000.
std::string Stamp(const CivilTime& t) {
    return DateText10(t) + " " + TimeText(t);
}

TEST(DateTexts, ZeroPadded) {
    CivilTime t = At(1994, 3, 7, 9, 5, 2);
    EXPECT_EQ(DateText8(t), "03-07-94");
    EXPECT_EQ(DateText10(t), "03-07-1994");
    EXPECT_EQ(TimeText(t), "09:05:02");
    EXPECT_EQ(DateText8(At(2005, 12, 31)), "12-31-05");
    EXPECT_EQ(DateText10(At(987, 1, 1)), "01-01-0987");
}

TEST(AddMilliseconds, CalendarArithmetic) {
    // Leftover milliseconds are dropped downwards: 999 changes nothing, while -1 goes back a full
    // second.
    const struct {
        CivilTime start;
        long long ms;
        const char* stamp;
    } cases[] = {
        {At(1994, 3, 7, 9, 5, 2), 0, "03-07-1994 09:05:02"},
        {At(1994, 3, 7, 9, 5, 2), 999, "03-07-1994 09:05:02"},
        {At(1994, 3, 7, 9, 5, 2), 1000, "03-07-1994 09:05:03"},
        {At(1999, 12, 31, 23, 59, 59), 1000, "01-01-2000 00:00:00"},
        {At(2000, 2, 28, 12), 86'400'000, "02-29-2000 12:00:00"},  // leap year
        {At(1900, 2, 28, 12), 86'400'000, "03-01-1900 12:00:00"},  // no leap year
        {At(2024, 3, 1), -1, "02-29-2024 23:59:59"},
        {At(2000, 1, 1), -86'400'000LL * 365, "01-01-1999 00:00:00"},
        {At(1980, 1, 1), 86'400'000LL * 365 * 30, "12-24-2009 00:00:00"},
        {At(2023, 13, 1), 0, "01-01-2024 00:00:00"},  // out-of-range fields carry over
        {At(2023, 2, 30, 25), 0, "03-03-2023 01:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stamp(AddMilliseconds(c.start, c.ms)), c.stamp)
            << Stamp(c.start) << " + " << c.ms;
    }
}

}  // namespace
}  // namespace core
