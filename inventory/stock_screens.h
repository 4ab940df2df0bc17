// The stock-list browser that lets the user pick an item by its code, and the two
// standard displays of one item.
#pragma once

#include <string>

#include "inventory/stock_file.h"

namespace inventory {

// Asks whether to see the list, then pages through every item in index order,
// 15 a page, wrapping after the last. Returns the code the user picked by a click on
// its line (also kept as the picked code), empty when nothing was picked. The item
// found last stays as it was.
std::string BrowseStockList();

// Every field of the item, one a line from row 12, column 1.
void ShowStockRecord(const StockRecord& record);
// The fields needed while billing the item, from row 12, column 1.
void ShowStockSummary(const StockRecord& record);

}  // namespace inventory
