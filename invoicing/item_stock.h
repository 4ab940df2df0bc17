// The stock behind a code item: the code looked up without its non-taxable mark, and
// the quantities an invoice takes or gives back written to the stock record at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "inventory/stock_file.h"

namespace invoicing {

// The code as it is looked up in stock: one final "*" (the non-taxable mark) left off.
std::string StockCode(std::string_view code);

struct ItemStock {
    int recordNumber = 0;
    inventory::StockRecord record;
};

// The stock record the code names (it becomes the item found last); none when the
// code is no stock item.
std::optional<ItemStock> FindItemStock(std::string_view code);

// The quantity on hand and the usage moved, and the record written back at once.
// Refused when the quantity on hand would leave its 16-bit field, NotWritten when the
// write failed, each told on the screen: the record and the file are then as they
// were.
enum class StockMove { Moved, Refused, NotWritten };
StockMove MoveStock(ItemStock& stock, double onHandChange, double usageChange);

// The stock moves from here on are held for the store of the invoice: a stop before
// it gives them back at the next start, and the store ends the hold.
void HoldStockMoves(int32_t invoiceNumber);

}  // namespace invoicing
