// Posting a payment, or a debit that takes one back, to the invoice just read: the
// entry becomes an account entry of the current invoice, the invoice and the customer
// record are stored again, and the entry goes to the month's ledger file.
#pragma once

namespace receivables {

// The interactive posting on the current invoice and CustomerRecord; returns to the
// menu. It needs a fresh read of the invoice (the invoice-read flag, cleared here) and
// refuses an entry beyond the invoice's 25 before anything is asked. Esc at the type
// of transaction and N at the confirmation write nothing.
void PostPaymentOrDebit();

}  // namespace receivables
