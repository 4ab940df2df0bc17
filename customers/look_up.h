// The Look-up items of the main menu: a record found by name, by record number or by
// account number, or the record looked up last; the record display with its four
// invoice summaries, and the commands of that display (edit, clone, delete, dial,
// claim check, invoices, scan by record number, next match).
#pragma once

#include <string>

namespace customers {

// What look-up keeps between its screens, and the requests it and record entry hand
// on to the main loop and the invoice menu.
struct LookUpState {
    std::string entry;              // typed, or put there by a scan or a redisplay
    int lastRecord = 0;             // shown by the last look-up, 0 after a failed one
    int mode = 1;                   // the prompt a failed look-up comes back to
    bool searchResult = false;      // the record shown was searched for: next match works
    bool redisplay = false;         // record entry met a duplicate account number
    std::string rememberedAccount;  // that account number, whose owner is shown
    bool goToInvoice = false;       // a click on an invoice summary; the invoice menu takes it
    char invoiceSlot = ' ';         // the slot clicked, 'A'..'D'
    bool newInvoice = false;        // F3 after record entry: invoice entry for this record
    bool openInvoiceMenu = false;   // the main loop opens its menu on the Invoice column
};

LookUpState& LookUpModes();

// The idle values of look-up and record entry that every main-loop pass starts
// from. The go-to-invoice and new-invoice requests wait for the invoice menu.
void ResetLookUpModes();

// Mode 1 by name, 2 by record or account number, 3 the record looked up last (the
// rows of the Look-up menu). Returns to the main loop when the user is done.
void LookUp(int mode);

// The display of CurrentRecord from the working copy, and its command loop.
void ShowRecord();

}  // namespace customers
