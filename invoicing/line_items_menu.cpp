/*
 * Lets the user change or add code items only on an invoice that belongs to the record on hand,
 * then stores it. The check comes before the menu is drawn, and a refusal returns with nothing
 * stored. Both choices work on the one shared current invoice, so the store has to come after the
 * item routine has returned.
 */
#include "invoicing/line_items_menu.h"

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_entry.h"
#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entry.h"
#include "invoicing/invoice_screens.h"
#include "invoicing/line_items.h"

namespace invoicing {

namespace {

// Invoice numbers start at 100001: anything below 1000 names no invoice.
constexpr double kLowestNumber = 1000;

// Read from its group file or stored from entry, and for the record on hand.
bool ReadForCurrentRecord(const Invoice& invoice) {
    // Both numbers are kept as text and compared by value. An invoice still in memory after
    // another record became current fails the second test.
    return invoice.invoiceRead && core::TextToNumber(invoice.numberText) >= kLowestNumber &&
           core::TextToNumber(invoice.recordNumberText) == customers::Records().currentRecord;
}

void RefuseUnread() {
    console::ClearScreen();
    console::PlayTune(1);
    console::Locate(18, 2);
    console::Print("              Must read an invoice prior to editing that invoice.         ");
    console::SetColour(26, 0);
    console::PressAnyKey();
    console::SetColour(10, 0);
    console::ClearScreen();
}

void ShowChoices() {
    console::ClearScreen();
    console::WriteTextAt(" EDIT INVOICE LINE-ITEMS MENU: ", 9, 24, customers::Inverse());
    console::Locate(11, 18);
    console::Print(" (E)dit existing item(s) on current invoice? ");
    console::Locate(12, 18);
    console::Print(" (A)dd NEW items line to current invoice?    ");
    console::ShowCentred("Enter 'E' or 'A'", 15, 18);
}

}  // namespace

void LineItemsMenu() {
    Invoice& invoice = CurrentInvoice();
    if (!ReadForCurrentRecord(invoice)) {
        RefuseUnread();
        return;
    }
    ShowChoices();
    for (;;) {
        // The letters count in either case. A key that matches neither sounds the tune and the
        // loop reads again, without redrawing the menu.
        const char choice = core::UpperCase(static_cast<char>(console::ReadTypedKey()));
        if (choice == 'E') {
            // The invoice the checks passed is the one edited, however it became current.
            invoice.readLastNumber = invoice.number;
            invoice.readLastSlot = invoice.slot;
            EditCodeItems();
            break;
        }
        if (choice == 'A') {
            console::ResetTextWindow();
            AddCodeItems(ItemsStart::CurrentInvoice);
            break;
        }
        console::PlayTune(1);
    }
    // Neither item routine reports whether it changed anything, so the store follows both. Stock
    // was already adjusted while items were billed or changed, and skipping the store would leave
    // the saved invoice behind it.
    ShowInvoiceHeader();
    StoreInvoiceAndRecord();
}

}  // namespace invoicing
