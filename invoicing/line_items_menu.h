// The line-items menu of the Invoice column: edit or add code items of the invoice
// read last, which must belong to the current record; then the invoice is stored.
#pragma once

namespace invoicing {

void LineItemsMenu();

}  // namespace invoicing
