// A note of stock taken ("taken<pid>.stk") of any bytes: it is read without a fault,
// every line it gives names an invoice, a record of the stock file and an item number
// within their ranges and a quantity a 16-bit field can give back, and a note read is
// written back and read again the same.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "inventory/stock_file.h"
#include "invoicing/invoice_store.h"
#include "invoicing/stock_note.h"
#include "support.h"

namespace {

using invoicing::StockNote;
using invoicing::StockTaken;

bool Same(const StockTaken& a, const StockTaken& b) {
    return a.invoiceNumber == b.invoiceNumber && a.recordNumber == b.recordNumber &&
           a.itemNumber == b.itemNumber && a.onHandBack == b.onHandBack &&
           a.usageBack == b.usageBack;
}

bool InRange(const StockTaken& taken) {
    return taken.invoiceNumber >= 1 && taken.invoiceNumber <= invoicing::kLastInvoiceNumber &&
           taken.recordNumber >= 1 && taken.recordNumber <= inventory::kStockCapacity &&
           !taken.itemNumber.empty() &&
           taken.itemNumber.size() <= size_t{inventory::kItemNumberWidth} &&
           std::abs(taken.onHandBack) <= 65535 && std::isfinite(taken.usageBack);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<StockNote> note = invoicing::ParseStockNote(fuzz::Bytes(data, size));
    if (!note) return 0;
    for (const StockTaken& taken : *note) fuzz::Expect(InRange(taken));
    const std::optional<StockNote> again =
        invoicing::ParseStockNote(invoicing::StockNoteText(*note));
    fuzz::Expect(again && again->size() == note->size());
    for (size_t i = 0; again && i < note->size(); ++i) fuzz::Expect(Same((*again)[i], (*note)[i]));
    return 0;
}
