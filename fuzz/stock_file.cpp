// "STOCK.DAT" of any length and bytes, loaded and sorted as at start-up, then looked
// up and read: the index must hold each whole record once and in order, a find must
// read the record of the code it was given (and never a deleted one), and every record read must be well formed
// and give its file bytes back (numbers that are no numbers read as 0).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "inventory/stock_file.h"
#include "inventory/stock_screens.h"
#include "support.h"

namespace {

using namespace inventory;

// Small, so that longer inputs reach the capacity.
constexpr int kCapacity = 40;

struct TextField {
    int at, width;
};
constexpr TextField kTexts[] = {{0, kItemNumberWidth},
                                {14, kDescriptionWidth},
                                {39, kLocationWidth},
                                {49, kUsageDateWidth},
                                {61, kNotesWidth}};
constexpr int kSingles[] = {57, 101, 105};

bool EachRecordOnceInOrder(const StockState& stock) {
    std::vector<bool> seen(stock.count + 1, false);
    for (int p = 1; p <= stock.count; ++p) {
        const int r = stock.index[p].recordNumber;
        if (r < 1 || r > stock.count || seen[r]) return false;
        seen[r] = true;
        if (p > 1 && std::memcmp(stock.index[p - 1].key, stock.index[p].key, kItemNumberWidth) > 0)
            return false;
    }
    return true;
}

bool HasLowerCase(std::string_view code) {
    return std::any_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A byte below a blank sorts a key before the blanks of a shorter one, where the
// trimmed keys of the search put it after: the search may then miss.
bool OrderAgrees(const StockState& stock) {
    for (int p = 1; p <= stock.count; ++p) {
        const std::string_view key = TrimmedKey(stock.index[p]);
        if (std::any_of(key.begin(), key.end(),
                        [](char c) { return static_cast<unsigned char>(c) < ' '; }))
            return false;
    }
    return true;
}

bool WellFormed(const StockRecord& record) {
    return record.itemNumber.size() == kItemNumberWidth &&
           record.description.size() == kDescriptionWidth &&
           record.location.size() == kLocationWidth && record.usageDate.size() == kUsageDateWidth &&
           record.notes.size() == kNotesWidth && std::isfinite(record.usageQuantity) &&
           std::isfinite(record.unitPrice) && std::isfinite(record.vendorCost);
}

bool AllNumbersFinite(std::string_view bytes) {
    for (int at : kSingles) {
        float value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// The texts always, the whole record when its numbers are numbers.
bool GivesItsBytesBack(const StockRecord& record, std::string_view bytes) {
    const StockRecordBytes encoded = EncodeStockRecord(record);
    const std::string_view back(encoded.data(), encoded.size());
    for (const TextField& text : kTexts)
        if (back.substr(text.at, text.width) != bytes.substr(text.at, text.width)) return false;
    return !AllNumbersFinite(bytes) || back == bytes;
}

// A deleted entry is never found; any other is found under its own code.
void FindEntry(const StockState& stock, int position) {
    std::string code(TrimmedKey(stock.index[position]));
    if (HasLowerCase(code)) return;
    StockRecord record;
    if (IsDeletedEntry(stock.index[position])) {
        fuzz::Expect(!FindStockItem(code, record));
        return;
    }
    fuzz::Expect(FindStockItem(code, record));
    fuzz::Expect(TrimmedKey(stock.index[stock.foundPosition]) == code);
    fuzz::Expect(record.itemNumber.substr(0, code.size()) == code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::Bytes(data, size);
    ResetStock(kCapacity);
    fuzz::WriteInput(std::string(kStockFile), input);
    IndexStock();
    SortStockIndex();
    const StockState& stock = Stock();
    fuzz::Expect(stock.count == std::min<int>(size / kStockRecordLength, kCapacity));
    fuzz::Expect(EachRecordOnceInOrder(stock));

    if (stock.count > 0 && OrderAgrees(stock)) {
        for (int position : {1, (stock.count + 1) / 2, stock.count}) FindEntry(stock, position);
    }
    std::string missing = "LONGER THAN ANY KEY";
    StockRecord kept;
    kept.itemNumber = "KEPT";
    fuzz::Expect(!FindStockItem(missing, kept) && kept.itemNumber == "KEPT");

    for (int r = 1; r <= stock.count + 1; ++r) {
        const StockRecord record = ReadStockRecord(r);
        fuzz::Expect(WellFormed(record));
        const size_t at = size_t(r - 1) * kStockRecordLength;
        if (at + kStockRecordLength <= size)
            fuzz::Expect(GivesItsBytesBack(record, input.substr(at, kStockRecordLength)));
        ShowStockRecord(record);
        ShowStockSummary(record);
    }
    return 0;
}
