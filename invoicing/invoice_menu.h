// The Invoice column of the main menu: reading, creating, line items, printing,
// posting, and the shipping labels this version does not have.
#pragma once

namespace invoicing {

// Item 1..6 of the column. The new-invoice request of record entry chooses item 2 at
// once; otherwise every item needs a current record.
void InvoiceMenu(int item);

}  // namespace invoicing
