// Invoice entry: a new invoice for the current customer record on the invoice form,
// its code items, its store, and the offers to print it and to post a payment to it.
// The same form re-edits the header of an invoice read back, under its own number.
#pragma once

namespace invoicing {

// The whole entry of a new invoice for CurrentRecord; the caller has made sure there
// is one.
void EnterInvoice();

// The form on the invoice just read (its slot picked): stored under the same number
// with no code items asked, then the two offers.
void ReEditInvoice();

// The 19 headings of the invoice form at rows 3..21 and the F9 hint beneath them.
void ShowInvoiceFormHeadings();

// StoreInvoice, then the record with the invoice in its slot. False, told on the
// screen, when either did not reach the disk.
bool StoreInvoiceAndRecord();

}  // namespace invoicing
