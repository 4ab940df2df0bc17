// The age of open invoice balances: days since the invoice date by the system clock,
// the five age classes and their labels.
#pragma once

#include <string_view>

#include "core/print_zones.h"

namespace receivables {

// Days from the invoice date to today's date on the clock; 0 for a text that is no
// date or a date before 1980. A date in the future gives a negative count.
int DaysPastDue(std::string_view invoiceDate);
// The same from today's day number as TodayNumber gave it: a report over every
// record reads the clock once.
int DaysPastDue(std::string_view invoiceDate, int today);
int TodayNumber();

// 1 current (30 days or less), 2 over 30, 3 over 60, 4 over 90, 5 over 120.
int AgeClass(int days);

// A balance of at least one cent either way (the cent as a single float holds it).
bool IsOpenBalance(double balance);
// A balance or net of a cent or more below zero: marked as a credit.
bool IsCredit(double amount);

// The label of an age class as the individual statement prints it: " Current: ",
// " OVER 30 DAYS: " ... " OVER 120 DAYS: ".
std::string_view AgeLabel(int ageClass);

// For an open balance, the age label of the working copy's slot (1..4) on a line of
// its own, aged from today's day number: a listing line on the screen when paper is
// null, else laid
// out on it. The management report's over-120 label has no leading blank. Nothing for
// a balance not open.
void AgingLabel(core::PrintLayout* paper, int slot, double balance, int today);

}  // namespace receivables
