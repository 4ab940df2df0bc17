/*
 * Keeps a tally of the stock to give back per invoice and stock record, and turns it into text and
 * back. AddToStockNote merges each move into the line it belongs to, StockNoteText writes one line
 * for each entry, and ParseStockNote reads them back through TakenOf, refusing the whole note if
 * one line fails. The note belongs to the caller; nothing is kept here between calls.
 */
#include "invoicing/stock_note.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/items.h"
#include "core/journal_text.h"
#include "inventory/stock_file.h"
#include "invoicing/invoice_store.h"

namespace invoicing {

namespace {

constexpr std::string_view kTaken = "TAKEN";
// A quantity on hand moves between -32768 and 32767.
constexpr int kMostOnHand = 65535;

// The whole text must be the number: empty text, a leading blank or plus sign, trailing characters
// as in "12x", or a value too large for the type give none.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The shortest text that reads back as exactly the same double, so a usage survives writing and
// parsing unchanged.
std::string UsageText(double usage) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, usage).ptr;
    return std::string(text, end);
}

std::optional<StockTaken> TakenOf(const std::vector<std::string>& items) {
    // The count is tested first, as the lines below index up to items[5].
    if (items.size() != 6 || items[0] != kTaken) return std::nullopt;
    const auto invoice = NumberOf<int32_t>(items[1]);
    const auto record = NumberOf<int>(items[2]);
    const auto code = core::UnescapedItem(items[3]);
    const auto onHand = NumberOf<int>(items[4]);
    const auto usage = NumberOf<double>(items[5]);
    if (!invoice || *invoice < 1 || *invoice > kLastInvoiceNumber) return std::nullopt;
    if (!record || *record < 1 || *record > inventory::kStockCapacity) return std::nullopt;
    if (!code || code->empty() || code->size() > size_t{inventory::kItemNumberWidth})
        return std::nullopt;
    if (!onHand || std::abs(*onHand) > kMostOnHand) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which no sum could ever bring back to 0.
    if (!usage || !std::isfinite(*usage)) return std::nullopt;
    return StockTaken{*invoice, *record, *code, *onHand, *usage};
}

}  // namespace

void AddToStockNote(StockNote& note, const StockTaken& taken) {
    const auto same = std::find_if(note.begin(), note.end(), [&](const StockTaken& noted) {
        return noted.invoiceNumber == taken.invoiceNumber &&
               noted.recordNumber == taken.recordNumber && noted.itemNumber == taken.itemNumber;
    });
    if (same == note.end()) {
        if (taken.onHandBack != 0 || taken.usageBack != 0) note.push_back(taken);
        return;
    }
    same->onHandBack += taken.onHandBack;
    same->usageBack += taken.usageBack;
    // Both must be 0: a line of 3 and -3 goes after a move of -3 and 3, but stays while either is
    // left.
    if (same->onHandBack == 0 && same->usageBack == 0) note.erase(same);
}

std::string StockNoteText(const StockNote& note) {
    std::string text;
    for (const StockTaken& taken : note)
        text += core::QuotedLine({std::string(kTaken), std::to_string(taken.invoiceNumber),
                                  std::to_string(taken.recordNumber),
                                  core::EscapedItem(taken.itemNumber),
                                  std::to_string(taken.onHandBack), UsageText(taken.usageBack)});
    return text;
}

// Empty bytes give an empty note, not none; a last line without its line end refuses everything.
std::optional<StockNote> ParseStockNote(std::string_view bytes) {
    StockNote note;
    while (!bytes.empty()) {
        const size_t end = bytes.find(core::kLineEnd);
        if (end == std::string_view::npos) return std::nullopt;
        const auto items = core::LineItems(bytes.substr(0, end));
        const std::optional<StockTaken> taken = items ? TakenOf(*items) : std::nullopt;
        if (!taken) return std::nullopt;
        note.push_back(*taken);
        bytes.remove_prefix(end + core::kLineEnd.size());
    }
    return note;
}

}  // namespace invoicing
