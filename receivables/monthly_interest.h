// The monthly interest run: a service-charge invoice, on a new record of its own, for
// every customer whose balances are more than 30 days old, with a printed report.
#pragma once

namespace receivables {

// The whole run under the security code (sTatement row 4); returns to the main menu.
// A customer holding a service-charge record of the run's month and year is not
// billed again, so a second run, or one after an abort, bills only what is left.
void MonthlyInterestBatch();

}  // namespace receivables
