#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "inventory/stock_maintenance.h"

namespace inventory {

void DeleteStockItem() {
    console::ClearScreen();
    console::DrawScreenFrame();
    if (Stock().foundRecord == 0) {
        console::ShowCentred(" No Item number found - Look up Item number to delete..", 15, 12);
        console::PressAnyKey();
        return;
    }
    // The record as it is now, not as it was shown: an add or an invoice may have
    // changed the file since. The delete writes it only while the disk holds it so.
    StockRecord record = ReadFoundItem();
    console::ShowCentred(" Current Inventory Record: ", 15, 10);
    console::Locate(12, 30);
    console::Print("Item-number: " + record.itemNumber);
    console::ShowCentred(" Press `D` to delete current record. - <Esc> key for menu...", 15, 14);
    if (console::UpperCaseKey(console::ReadTypedKey()) != 'D') return;
    console::Print(" Deleting current item:" + record.itemNumber);
    if (DeleteStockRecord(record)) Maintenance().lastLookUpFound = false;
}

}  // namespace inventory
