#include "invoicing/item_stock.h"

#include "core/change_journal.h"

namespace invoicing {

std::string StockCode(std::string_view code) {
    if (code.ends_with('*')) code.remove_suffix(1);
    return std::string(code);
}

std::optional<ItemStock> FindItemStock(std::string_view code) {
    std::string looked = StockCode(code);
    ItemStock stock;
    if (!inventory::FindStockItem(looked, stock.record)) return std::nullopt;
    stock.recordNumber = inventory::Stock().foundRecord;
    return stock;
}

StockMove MoveStock(ItemStock& stock, double onHandChange, double usageChange) {
    inventory::StockRecord moved = stock.record;
    if (!inventory::ChangeStockQuantities(moved, onHandChange, usageChange))
        return StockMove::Refused;
    if (!inventory::WriteStockRecord(stock.recordNumber, moved)) {
        inventory::ShowStockWriteFailure();
        return StockMove::NotWritten;
    }
    stock.record = moved;
    return StockMove::Moved;
}

void HoldStockMoves(int32_t invoiceNumber) {
    core::HoldWrites(" Invoice " + std::to_string(invoiceNumber) +
                         " was not stored: the stock its items took was given back. ",
                     std::string(inventory::kStockFile));
}

}  // namespace invoicing
