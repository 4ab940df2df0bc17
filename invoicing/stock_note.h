// The note of the stock that the invoices under way at this counter took: what each
// stock record is to get back should its invoice never be stored. It lives in a file of
// the program's own ("taken<pid>.stk") in the text of the change journal, one line a
// record: "TAKEN", the invoice number, the record number, its item number, the
// quantity on hand and the usage quantity to give back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace invoicing {

inline constexpr std::string_view kStockNotePrefix = "taken", kStockNoteExtension = ".stk";

struct StockTaken {
    int32_t invoiceNumber = 0;
    int recordNumber = 0;
    std::string itemNumber;  // right-trimmed: the record still holds it when given back
    int onHandBack = 0;
    double usageBack = 0;
};
using StockNote = std::vector<StockTaken>;

// A move of the record for the invoice added to the note: the record's line grows by
// it, and goes when nothing is left to give back.
void AddToStockNote(StockNote& note, const StockTaken& taken);

std::string StockNoteText(const StockNote& note);
// None when the bytes are no note: a line that is not a note line, or numbers out of
// their ranges (an invoice number of six digits, a record of the stock file, a
// quantity a 16-bit field can give back).
std::optional<StockNote> ParseStockNote(std::string_view bytes);

}  // namespace invoicing
