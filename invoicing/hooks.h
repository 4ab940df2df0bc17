// What the invoice screens call on the floors above them: the posting of a payment or
// debit, from the invoice menu and after an invoice is entered. Start-up fills it in.
#pragma once

namespace invoicing {

struct InvoiceHooks {
    void (*postPaymentOrDebit)() = nullptr;  // receivables::PostPaymentOrDebit
};

InvoiceHooks& Hooks();

}  // namespace invoicing
