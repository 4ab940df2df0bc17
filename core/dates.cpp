/*
 * Renders a CivilTime as zero-padded text and moves it by milliseconds. The text functions check
 * no ranges, whereas AddMilliseconds turns the fields into one count of milliseconds since 1970,
 * adds to it and splits the sum into fields again. No state is kept between calls.
 */
#include "core/dates.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace core {

namespace {

std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string MonthAndDay(const CivilTime& t) {
    return TwoDigits(t.month) + "-" + TwoDigits(t.day);
}

constexpr long long kMillisecondsPerDay = 86'400'000;

// Rounds down where / rounds toward zero, so that a moment before 1970 falls in the day it belongs
// to: -1 ms gives day -1, not day 0. The divisor must be positive.
long long FloorDivide(long long value, long long divisor) {
    long long quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

}  // namespace

std::string DateText8(const CivilTime& t) {
    // The added 100 brings a negative year into 0..99: -1 gives 99.
    return MonthAndDay(t) + "-" + TwoDigits((t.year % 100 + 100) % 100);
}

std::string DateText10(const CivilTime& t) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.year);
    return MonthAndDay(t) + "-" + year;
}

std::string TimeText(const CivilTime& t) {
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

CivilTime AddMilliseconds(const CivilTime& t, long long ms) {
    using namespace std::chrono;
    // Months outside 1..12 and days past the month's end carry over, as hours do.
    long long months = static_cast<long long>(t.year) * 12 + (t.month - 1);
    // Month 14 of 2023 is month index 24289, which gives year 2024 and remainder 1, so February.
    long long years = FloorDivide(months, 12);
    year_month_day first{year(static_cast<int>(years)),
                         month(static_cast<unsigned>(months - years * 12 + 1)), day(1)};
    long long startDay = sys_days(first).time_since_epoch().count() + (t.day - 1);
    long long start =
        startDay * kMillisecondsPerDay + ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000;
    long long total = 0;
    if (__builtin_add_overflow(start, ms, &total)) {
        total =
            ms < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    }
    long long dayNumber = FloorDivide(total, kMillisecondsPerDay);
    // Counted from the day's start, also before 1970: a total of -1 gives 86399999, which is
    // 23:59:59.
    long long msOfDay = total - dayNumber * kMillisecondsPerDay;
    year_month_day date{sys_days(days(dayNumber))};
    CivilTime moved;
    moved.year = static_cast<int>(date.year());
    moved.month = static_cast<int>(static_cast<unsigned>(date.month()));
    moved.day = static_cast<int>(static_cast<unsigned>(date.day()));
    moved.hour = static_cast<int>(msOfDay / 3'600'000);
    moved.minute = static_cast<int>(msOfDay / 60'000 % 60);
    // What is left below a second is dropped, so two moves of 600 ms add nothing while one of 1200
    // ms adds a second.
    moved.second = static_cast<int>(msOfDay / 1000 % 60);
    return moved;
}

bool IsCalendarDay(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Rejects days past the month's end: 29 February passes in 2024 but not in 2023.
    return date.ok();
}

}  // namespace core
