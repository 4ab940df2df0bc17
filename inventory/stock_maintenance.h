// The iNvty column of the main menu: the inventory control screen, and finding,
// adding, deleting, printing and editing stock items and service codes. Every read and
// write of "STOCK.DAT" goes through stock_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inventory/stock_file.h"

namespace inventory {

// The iNvty menu items, 1..5.
enum InventoryItem { kFindItems = 1, kAddItems, kDeleteItem, kPrintInventory, kEditItems };

// Delete and edit act on the item found last (Stock().foundRecord), read again by its
// record number when they start.
struct MaintenanceState {
    bool lastLookUpFound = false;
    bool editOptions = false;  // the find runs for the edit: only its prompt differs
};

MaintenanceState& Maintenance();

// The inventory control screen, then the item's action. The screen is drawn again
// afterwards, for the main menu to reopen the iNvty column over it.
void InventoryMenu(int item);

// Lists, asks for a code and shows the item found, until Esc.
void FindStockItems();
// Asks for new items, one after the other, and sorts the index at the end.
void AddStockItems();
// Deletes the item found last, once confirmed with D.
void DeleteStockItem();
// Finds an item, then adds to or subtracts from its quantity or edits its fields.
void EditStockItems();
// The report choice and the report chosen, on the printer.
void PrintInventory();

// A typed code as it is looked up and stored: blanks around it left off, upper case.
std::string TypedCode(std::string_view typed);

// An item number as add and edit take it: trimmed and upper-cased. Refused with
// tune 1 and a message on row 24 when empty, "Z~" or the number of another record
// than ownRecord (0 for a new item).
bool ItemNumberAccepted(std::string& code, int ownRecord);

}  // namespace inventory
