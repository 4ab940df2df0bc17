#include "invoicing/item_stock.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "console/console.h"
#include "console/prompts.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/folder_changes.h"
#include "core/items.h"
#include "core/texts.h"
#include "invoicing/stock_note.h"

namespace invoicing {

namespace {

int32_t& NotedInvoice() {
    static int32_t number = 0;
    return number;
}

std::string OwnNote() {
    return core::OwnFileName(kStockNotePrefix, kStockNoteExtension);
}

// The note's bytes as the change under way leaves them so far.
std::string NoteBytes(const std::string& path) {
    for (const core::FileStep& step : core::KeptSteps())
        if (step.kind == core::FileStep::Kind::Replace && step.path == path) return step.after;
    return core::FileExists(path) ? core::ReadWholeFile(path) : std::string();
}

std::string ItemNumberOf(const inventory::StockRecord& record) {
    return std::string(core::TrimmedRight(record.itemNumber));
}

// Within the move's change: what it took noted for the invoice.
bool NoteMove(int recordNumber, const inventory::StockRecord& before,
              const inventory::StockRecord& after) {
    const std::string path = OwnNote();
    std::optional<StockNote> note = ParseStockNote(NoteBytes(path));
    if (!note) return false;
    AddToStockNote(*note, {NotedInvoice(), recordNumber, ItemNumberOf(before),
                           before.quantity - after.quantity,
                           double{before.usageQuantity} - double{after.usageQuantity}});
    core::KeepOwnFileLocked(path);
    return core::ReplaceFile(path, StockNoteText(*note));
}

std::string GivenBackLine(int32_t invoiceNumber) {
    return " Invoice " + std::to_string(invoiceNumber) +
           " was not stored: the stock its items took was given back. ";
}

// Within a change: what given notes goes back to its records, each read again, and
// the note at path keeps the rest. A record that holds another item by now (deleted or
// given another code meanwhile) or cannot take the quantity back gets nothing.
bool GiveBack(const StockNote& given, const StockNote& rest, const std::string& path) {
    if (given.empty()) return true;
    core::TellChange(GivenBackLine(given.front().invoiceNumber));
    // The moves of one record together: each is read once, before the change is made.
    std::map<int, StockTaken> byRecord;
    for (const StockTaken& taken : given) {
        const auto [noted, first] = byRecord.try_emplace(taken.recordNumber, taken);
        if (first || noted->second.itemNumber != taken.itemNumber) continue;
        noted->second.onHandBack += taken.onHandBack;
        noted->second.usageBack += taken.usageBack;
    }
    for (const auto& [recordNumber, taken] : byRecord) {
        inventory::StockRecord record = inventory::ReadStockRecord(recordNumber);
        if (ItemNumberOf(record) != taken.itemNumber ||
            !inventory::QuantityChangeFits(record, taken.onHandBack))
            continue;
        inventory::ChangeStockQuantities(record, taken.onHandBack, taken.usageBack);
        if (!inventory::WriteStockRecord(recordNumber, record)) return false;
    }
    return core::ReplaceFile(path, StockNoteText(rest));
}

// What this program's note holds for the invoices that pass, given back in one change.
template <typename Pass>
void GiveBackOwn(Pass passes) {
    const std::string path = OwnNote();
    const std::optional<StockNote> note = ParseStockNote(NoteBytes(path));
    if (!note) return;
    StockNote given, rest;
    for (const StockTaken& taken : *note) (passes(taken) ? given : rest).push_back(taken);
    if (given.empty()) return;
    core::BeginChange("");
    core::EndChangeIf(GiveBack(given, rest, path));
}

}  // namespace

std::string StockCode(std::string_view code) {
    if (code.ends_with('*')) code.remove_suffix(1);
    return std::string(code);
}

std::optional<ItemStock> FindItemStock(std::string_view code) {
    std::string looked = StockCode(code);
    ItemStock stock;
    if (!inventory::FindStockItem(looked, stock.record)) return std::nullopt;
    // Taken at once, because the next lookup overwrites the shared found record number.
    stock.recordNumber = inventory::Stock().foundRecord;
    return stock;
}

StockMove MoveStock(ItemStock& stock, double onHandChange, double usageChange) {
    return inventory::MoveStockQuantities(stock.recordNumber, stock.record,
                                          {onHandChange, usageChange}, NoteMove);
}

void NoteStockMoves(int32_t invoiceNumber) {
    // A counter that stopped since this program started has its stock back before this
    // invoice shows what is on hand.
    for (const std::string& line : GiveBackStockOfStoppedPrograms()) {
        console::ShowCentred(line, 15, 12);
        console::PauseSeconds(3);
    }
    GiveBackOwn(
        [invoiceNumber](const StockTaken& taken) { return taken.invoiceNumber != invoiceNumber; });
    NotedInvoice() = invoiceNumber;
}

bool EmptyStockNote(int32_t invoiceNumber) {
    const std::string path = OwnNote();
    std::optional<StockNote> note = ParseStockNote(NoteBytes(path));
    if (!note) return true;
    const size_t noted = note->size();
    std::erase_if(*note, [invoiceNumber](const StockTaken& taken) {
        return taken.invoiceNumber == invoiceNumber;
    });
    return note->size() == noted || core::ReplaceFile(path, StockNoteText(*note));
}

void GiveBackStock() {
    GiveBackOwn([](const StockTaken&) { return true; });
}

std::vector<std::string> GiveBackStockOfStoppedPrograms() {
    std::vector<std::string> told;
    core::HoldWriteLock();
    for (const std::string& path :
         core::FilesOfGonePrograms(kStockNotePrefix, kStockNoteExtension)) {
        const std::optional<StockNote> note = ParseStockNote(core::ReadWholeFile(path));
        if (!note) {
            told.push_back(" " + path + " cannot be read: left alone, no stock given back ");
            continue;
        }
        core::BeginChange("");
        if (!core::EndChangeIf(GiveBack(*note, {}, path))) continue;
        std::error_code error;
        std::filesystem::remove(path, error);
        std::vector<int32_t> invoices;
        for (const StockTaken& taken : *note) {
            if (std::find(invoices.begin(), invoices.end(), taken.invoiceNumber) != invoices.end())
                continue;
            invoices.push_back(taken.invoiceNumber);
            told.push_back(GivenBackLine(taken.invoiceNumber));
        }
    }
    core::LetGoWriteLock();
    return told;
}

}  // namespace invoicing
