/*
 * Runs the look-up loop: the code picked from the browse list, or an empty one, goes into an edit
 * field, and what is typed there is looked up. The record found or a not-found line is shown, and
 * the loop starts over. Esc in the field ends it and clears the flag that words the edit prompt.
 */
#include <string>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/folder_changes.h"
#include "inventory/stock_maintenance.h"
#include "inventory/stock_screens.h"

namespace inventory {

namespace {

void AskForCode(std::string& code, int& exitCode) {
    console::ShowCentred(" Type an item number (SKU)... Then Press <Enter> ", 15, 2);
    console::ShowCentred(Maintenance().editOptions ? " or Press <Esc> for Edit options. "
                                                   : " or Press <Esc> for Current Menu. ",
                         15, 3);
    console::Locate(3, 60);
    console::EditField(code, kItemNumberWidth, false, true, exitCode, 112);
}

void ShowLookUp(std::string code) {
    MaintenanceState& maintenance = Maintenance();
    StockRecord record;
    // A miss leaves the item found last as it was, so this flag is what tells the two outcomes
    // apart.
    maintenance.lastLookUpFound = FindStockItem(code, record);
    console::ClearScreen();
    if (maintenance.lastLookUpFound) {
        ShowStockRecord(record);
    } else {
        console::PlayTune(1);
        console::Locate(12, 10);
        console::Print(code + " NOT FOUND IN CURRENT INVENTORY. ");
    }
    console::PressAnyKey();
}

}  // namespace

void FindStockItems() {
    for (;;) {
        std::string code = BrowseStockList();
        int exitCode = 0;
        AskForCode(code, exitCode);
        if (exitCode == console::kExitEsc) {
            console::PrintLine(std::string(60, '_'));
            console::ResetTextWindow();
            Maintenance().editOptions = false;
            return;
        }
        // The item as the stock is now: another counter may have added or changed it.
        core::LookBeforeShowing();
        // Blanks behind a code would keep the index search from finding it, so they are cut first.
        ShowLookUp(TypedCode(code));
    }
}

}  // namespace inventory
