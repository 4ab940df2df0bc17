// Posting a payment, or a debit that takes one back, to the invoice just read: the
// entry becomes an account entry of the current invoice, the invoice and the customer
// record are stored again, and the entry goes to the month's ledger file.
#pragma once

#include <string>

#include "invoicing/invoice.h"

namespace receivables {

// The interactive posting on the current invoice and CustomerRecord; returns to the
// menu. It needs a fresh read of the invoice (the invoice-read flag, cleared here) and
// refuses an entry beyond the invoice's 25 before anything is asked. Esc at the type
// of transaction and N at the confirmation write nothing.
void PostPaymentOrDebit();

// The line a finish at start-up tells of a posting to the invoice stopped by a crash.
std::string PostingTold(const invoicing::Invoice& invoice);

// The entry count and its text.
void SetEntryCount(invoicing::Invoice& invoice, int count);

// What a posting's stores put on the disk; the ledger entry follows them.
struct PostingWrites {
    bool invoice = false;
    bool record = false;
};
// The current invoice with the account entry just added stored as every posting stores
// it: the header shown (for the form's totals), the invoice with its summary, then
// CustomerRecord with the slot's new balance. An invoice not stored takes the entry off
// again, and the record is then not written.
PostingWrites StorePostedEntry();

}  // namespace receivables
