// The two screens of the current invoice: the header (the header line and the 19 form
// lines) and the summary (items, totals, account entries, balance due). Each computes
// its part of the totals while it is drawn, so every caller shows the header first.
#pragma once

namespace invoicing {

// Set while the batch payment and the interest run read and store invoices without
// stopping for keys; the main loop clears it on every pass.
bool& BatchMode();

// The header line and the form lines; the form's part of the totals.
void ShowInvoiceHeader();
// The items (a key after items 11, 21 and the last), the totals, the account entries
// and the balance due; the rest of the totals. Waits for Enter or a click at its end.
// Batch mode waits for nothing.
void ShowInvoiceSummary();

}  // namespace invoicing
