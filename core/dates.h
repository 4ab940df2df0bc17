// Date and time texts of the system clock.
#pragma once

#include <string>

namespace core {

struct CivilTime {
    int year = 2000;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

std::string DateText8(const CivilTime& t);   // "mm-dd-yy"
std::string DateText10(const CivilTime& t);  // "mm-dd-yyyy"
std::string TimeText(const CivilTime& t);    // "hh:mm:ss"

// Whether the day stands in the calendar: a month of 1..12 and a day it has, leap years
// counted.
bool IsCalendarDay(int year, int month, int day);

// t moved on by ms milliseconds (the virtual clock of the tests counts this way).
CivilTime AddMilliseconds(const CivilTime& t, long long ms);

}  // namespace core
