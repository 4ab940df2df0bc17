/*
 * Runs the choices of the Invoice menu column. InvoiceMenu first writes the mode and the current
 * record's number on the main screen, then settles what to run: a pending new-invoice request
 * overrides the item passed in, and without one a missing current record ends the call with a
 * message. After that the item is handed to the code that reads, enters, prints or posts, which
 * finds its record through the same shared state and not through arguments.
 */
#include "invoicing/invoice_menu.h"

#include <utility>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "customers/look_up.h"
#include "customers/record_file.h"
#include "invoicing/hooks.h"
#include "invoicing/invoice_entry.h"
#include "invoicing/invoice_printing.h"
#include "invoicing/invoice_reading.h"
#include "invoicing/line_items_menu.h"
#include "shop/main_loop.h"

namespace invoicing {

namespace {

enum Item { kRead = 1, kCreate, kLineItems, kPrint, kPost, kShippingLabels };

// The mode on the main screen beneath the handler.
void ShowInvoiceMode() {
    const shell::TitleColourSet& colours = shell::TitleColours();
    const int heading =
        console::MakeAttribute(colours.headingForeground, colours.headingBackground);
    console::WriteTextAt(
        " Current record is # " + core::PrintedNumber(customers::Records().currentRecord), 10, 28,
        heading);
    console::WriteTextAt(" INVOICE MODE: ", 8, 33, heading);
}

void RefuseWithoutRecord() {
    console::ClearScreen();
    console::PlayTune(1);
    console::Locate(18, 4);
    console::Print(" Must look-up or create a db record prior to read / create / edit invoice ");
    console::SetColour(26, 0);
    console::PressAnyKey();
    console::SetColour(10, 0);
}

void ShowNotInThisVersion() {
    console::ClearScreen();
    console::ShowCentred("NOT IN THIS VERSION.", 15, 12);
    console::PressAnyKey();
}

}  // namespace

void InvoiceMenu(int item) {
    ShowInvoiceMode();
    // The request is cleared as it is read, so it counts once and the next call follows its own
    // item. It also passes over the record test below.
    if (std::exchange(customers::LookUpModes().newInvoice, false)) {
        item = kCreate;
    } else if (customers::Records().currentRecord <= 0) {
        RefuseWithoutRecord();
        return;
    }
    switch (item) {
        case kRead:
            PickAndReadInvoice();
            break;
        case kCreate:
            EnterInvoice();
            break;
        case kPrint:
            PrintInvoice();
            console::Print("PRINTING...");
            break;
        case kPost:
            Hooks().postPaymentOrDebit();
            break;
        case kLineItems:
            LineItemsMenu();
            break;
        case kShippingLabels:
            ShowNotInThisVersion();
            break;
        // With a record present, a number outside 1 to 6 does nothing beyond the mode text already
        // shown.
        default:
            break;
    }
}

}  // namespace invoicing
