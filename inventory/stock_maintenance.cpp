/*
 * Draws the control screen, runs the action of the chosen menu number and draws the screen again
 * over what the action left. It also keeps the one maintenance state that the look-up writes to,
 * and puts typed item numbers into the form in which they are stored and searched. The checks on
 * an item number work on that cleaned form.
 */
#include "inventory/stock_maintenance.h"

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "shop/settings_files.h"

namespace inventory {

namespace {

void DrawControlScreen() {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::DrawScreenFrame();
    const int label = console::MakeAttribute(0, 7);
    console::WriteTextAt(" INVENTORY CONTROL MODULE ", 6, 27, label);
    console::WriteTextAt("<Esc> Main Menu.         ", 14, 28, label);
    console::WriteTextAt(" Top Number of Inventory Records: " + core::PrintedNumber(Stock().count),
                         23, 21, label);
}

void FindUnlessEmpty() {
    // The count takes in deleted records, so a stock of nothing else still goes to the look-up.
    if (Stock().count > 0) {
        FindStockItems();
        return;
    }
    console::Locate(16, 28);
    console::Print("No records in file yet. ");
    console::Locate(17, 28);
    console::Print("Press any key to continue.");
    console::ReadTypedKey();
}

void EditUnderSecurityCode() {
    console::ClearScreen();
    console::WriteTextAt(" Please enter security code...or just Enter to Escape ", 16, 14, 15);
    console::Locate(18, 35);
    if (shell::SecurityCodeMatches(console::ReadSecretLine())) {
        EditStockItems();
    } else {
        console::ClearScreen();
    }
}

}  // namespace

MaintenanceState& Maintenance() {
    static MaintenanceState state;
    return state;
}

void InventoryMenu(int item) {
    DrawControlScreen();
    switch (item) {
        case kFindItems:
            FindUnlessEmpty();
            break;
        case kAddItems:
            AddStockItems();
            break;
        case kDeleteItem:
            DeleteStockItem();
            break;
        case kPrintInventory:
            PrintInventory();
            break;
        case kEditItems:
            EditUnderSecurityCode();
            break;
        default:
            // An unknown number needs no second drawing: no action has written over the screen.
            return;
    }
    DrawControlScreen();
}

std::string TypedCode(std::string_view typed) {
    std::string code(core::Trimmed(typed));
    UpperCaseCode(code);
    return code;
}

bool ItemNumberAccepted(std::string& code, int ownRecord) {
    // Cleaning comes first and changes the caller's text even when the number is then refused: "
    // z~ " becomes "Z~" and is caught below.
    code = TypedCode(code);
    if (code.empty() || code == kDeletedItem) {
        ShowEntryRefused(" An item number can not be empty or " + std::string(kDeletedItem) + " ");
        return false;
    }
    // An edit passes its own record so that it may keep its number; 0 excludes nothing, as records
    // count from 1.
    if (ItemNumberTaken(code, ownRecord)) {
        ShowItemNumberTaken(code);
        return false;
    }
    return true;
}

}  // namespace inventory
