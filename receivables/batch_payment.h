// One payment spread over an account's open invoices: each is paid in turn as a single
// posting pays it, and what is left over goes to the customer credit file.
#pragma once

namespace receivables {

// The Acct menu's "Credit by Customer Acct#": account, date, credit and method typed
// once, the matching records' slots A to D paid in the order of the sorted index, the
// overpayment printed and appended to "Credit.act"; again until the user has done. A
// run that stopped is shown first and finished, never posting anything twice.
void BatchPaymentByAccount();

// At start-up: a run that stopped is told, and where it is finished.
void ShowUnfinishedBatch();

}  // namespace receivables
