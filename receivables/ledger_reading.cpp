/*
 * Turns the bytes of a ledger file into entries, nine items at a time. The reader takes the bytes
 * over, drops the blank end and then hands out one entry per call, with its texts as views into
 * those bytes and its figures converted.
 */
#include "receivables/ledger_reading.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <utility>

#include "core/money.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/record_file.h"

namespace receivables {

namespace {

std::string WithoutTrailingBlanks(std::string bytes) {
    // Without this, a file's closing line end or end-of-file mark could pass for one more item and
    // make a whole file look cut short. Bytes that are blank throughout become empty.
    const size_t end = bytes.find_last_not_of(" \r\n\x1a");
    bytes.erase(end == std::string::npos ? 0 : end + 1);
    return bytes;
}

void SetAccount(std::string& account, std::string_view item) {
    account.assign(core::TrimmedRight(item));
    for (char& c : account) c = core::UpperCase(c);
}

// A garbled record number beyond the range of whole numbers names no record.
long long RecordNumber(std::string_view item) {
    const long long number = core::RoundHalfEven(core::TextToNumber(item));
    return number > INT_MAX || number < INT_MIN ? 0 : number;
}

}  // namespace

LedgerReader::LedgerReader(std::string bytes) : items_(WithoutTrailingBlanks(std::move(bytes))) {}

LedgerReader LedgerReader::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes;
    if (in) {
        bytes.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Cut to what was really read, so that a short read leaves no zero bytes behind.
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    return LedgerReader(std::move(bytes));
}

bool LedgerReader::Next(LedgerEntry& entry) {
    auto& items = entryItems_;
    // The entry is filled only once nine items are there. With 13 items the first call succeeds
    // and the second stops at i = 4 with cutShort_ set.
    for (size_t i = 0; i < kItemsPerEntry; ++i) {
        if (items_.AtEnd()) {
            cutShort_ = i > 0;
            return false;
        }
        items[i] = items_.NextItemView();
    }
    entry.date = items[0];
    SetAccount(entry.account, items[1]);
    entry.amount = core::AmountValue(items[2]);
    entry.method = items[3];
    entry.invoice = items[4];
    entry.record = RecordNumber(items[5]);
    entry.nonTaxable = core::AmountValue(items[6]);
    entry.taxable = core::AmountValue(items[7]);
    entry.salesTax = core::AmountValue(items[8]);
    return true;
}
}  // namespace receivables
