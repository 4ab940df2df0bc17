// The accounts-received ledger reports: a month's or a whole year's payments and debits
// from the monthly ledger files, for every customer, the last search's or one account
// number's, each entry split into its shares, with month and yearly totals, on the
// screen or on paper. Nothing is written.
#pragma once

#include <cstdint>
#include <span>

namespace receivables {

// The dialogue of the reports, one report after another until Esc or an empty period;
// marks are the last search's, by record number (element 0 unused).
void LedgerReportUtility(std::span<const int16_t> marks);

}  // namespace receivables
