// The code items of the current invoice: adding stock numbers and service codes
// ("ADD INVOICE PARTS MODE") and editing them ("EDIT INVOICE PARTS MODE"). Each item
// found in stock is priced from its record, and its quantity is taken off the stock
// on hand (and added to its usage) as soon as it is billed or changed; the caller
// stores the invoice afterwards.
#pragma once

namespace invoicing {

enum class ItemsStart {
    NewInvoice,      // after entry: every item cleared first
    CurrentInvoice,  // an invoice read back: on after the items it holds
};

// Asks for items up to the 30th, then shows them all. Refuses (with a key wait) an
// invoice whose number is below 1000, as one that was never read.
void AddCodeItems(ItemsStart start);

// For the invoice read last: asks for the security code (typed invisibly), then for
// lines to change by item number, quantity, description or unit price.
void EditCodeItems();

// Every item with its line number, a key after the 11th and the 21st.
void ShowCodeItemTable();

}  // namespace invoicing
