// The stock behind a code item: the code looked up without its non-taxable mark, and
// the quantities an invoice takes or gives back written to the stock record at once,
// each move a change of its own that also notes what the invoice took
// (invoicing/stock_note.h), so that an invoice never stored gives it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The quantity on hand and the usage moved, and the record written back at once, as
// inventory::MoveStockQuantities moves it: read again under the write lock, so that
// another counter's move of the item counts too. The move is noted for the invoice of
// NoteStockMoves in the same change.
using inventory::StockMove;
StockMove MoveStock(ItemStock& stock, double onHandChange, double usageChange);

// The stock moves from here on are noted as taken by the invoice. What other invoices
// left noted (their give-back failed, or they were never stored) is given back first,
// and so are the notes of programs that stopped (told, as at start-up).
void NoteStockMoves(int32_t invoiceNumber);
// Within the change that stores the invoice: what it took leaves the note, so that it
// stays taken. False when the note could not be written; a note that cannot be read
// holds nothing this program took (its moves could not be noted) and is left.
bool EmptyStockNote(int32_t invoiceNumber);
// The invoice was not stored: what the note holds goes back to the records, each read
// again under the write lock, in one change with the note emptied. A failure leaves
// the note for the next start.
void GiveBackStock();

// The notes of programs that stopped with an invoice under way given back and removed:
// a line for each invoice whose stock went back, or for a note that cannot be read
// (left as it is).
std::vector<std::string> GiveBackStockOfStoppedPrograms();

}  // namespace invoicing
