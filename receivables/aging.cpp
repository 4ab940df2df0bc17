/*
 * Turns an invoice date into a count of days, the days into one of five classes and the class into
 * its label, and holds the one-cent tests for open balances and credits. AgingLabel runs the whole
 * path for one slot of the current customer record, from the balance test to the label on screen
 * or paper.
 */
#include "receivables/aging.h"

#include <array>
#include <string>

#include "console/console.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "customers/record_file.h"
#include "platform/devices.h"

namespace receivables {

namespace {

// As a double this float lies just below 0.01, so a balance of exactly 0.01 passes the > test and
// counts as open.
constexpr float kCent = 0.0099999998f;

// Element 0 unused; class 5 as the individual statement has it.
constexpr std::array<std::string_view, 6> kLabels = {
    "", " Current: ", " OVER 30 DAYS: ", " OVER 60 DAYS: ", " OVER 90 DAYS: ", " OVER 120 DAYS: "};

}  // namespace

int DaysPastDue(std::string_view invoiceDate) {
    return DaysPastDue(invoiceDate, TodayNumber());
}

int DaysPastDue(std::string_view invoiceDate, int today) {
    const int invoiceDay = console::DateToDayNumberWindowed(invoiceDate);
    return invoiceDay >= 0 ? today - invoiceDay : 0;
}

int TodayNumber() {
    return console::DateToDayNumberWindowed(core::DateText10(platform::Devices().clock->Now()));
}

// The bounds are exclusive: 30 days gives 1 and 31 gives 2; a negative count gives 1.
int AgeClass(int days) {
    if (days > 120) return 5;
    if (days > 90) return 4;
    if (days > 60) return 3;
    if (days > 30) return 2;
    return 1;
}

bool IsOpenBalance(double balance) {
    return balance > kCent || balance < -kCent;
}

bool IsCredit(double amount) {
    return amount < -kCent;
}

std::string_view AgeLabel(int ageClass) {
    return kLabels[ageClass];
}

void AgingLabel(core::PrintLayout* paper, int slot, double balance, int today) {
    if (!IsOpenBalance(balance)) return;
    const customers::CustomerRecord& record = customers::Records().record;
    const int ageClass = AgeClass(DaysPastDue(
        record.summary[customers::SummaryIndex(slot, customers::SlotItem::Date)], today));
    std::string_view label = AgeLabel(ageClass);
    if (ageClass == 5) label.remove_prefix(1);
    if (!paper) {
        console::ListLine(label);
        return;
    }
    paper->PrintableLine(label);
}

}  // namespace receivables
