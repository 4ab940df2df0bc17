#include "receivables/ledger_reading.h"

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <optional>
#include <utility>

#include "core/money.h"
#include "core/numbers.h"
#include "customers/record_file.h"

namespace receivables {

namespace {

constexpr size_t kItemsPerEntry = 9;

std::string WithoutTrailingBlanks(std::string bytes) {
    const size_t end = bytes.find_last_not_of(" \r\n\x1a");
    bytes.erase(end == std::string::npos ? 0 : end + 1);
    return bytes;
}

std::string AccountText(std::string_view item) {
    std::string account(item.substr(0, item.find_last_not_of(' ') + 1));
    for (char& c : account) c = customers::UpperCase(c);
    return account;
}

// A garbled record number beyond the range of whole numbers names no record.
long long RecordNumber(std::string_view item) {
    const long long number = core::RoundHalfEven(core::TextToNumber(item));
    return number > INT_MAX || number < INT_MIN ? 0 : number;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The cents of an amount as the postings write them: an optional "-", up to 13 digits,
// then at most "." and two digits. Its value divided by 100 is the double nearest to
// the amount, which is what rounding its value to cents gives; other texts take the
// long way.
std::optional<long long> PlainCents(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view cents =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.size() > 13 || cents.size() > 2 || whole.size() + cents.size() == 0) return {};
    long long value = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) return {};
        value = value * 10 + (c - '0');
    }
    for (size_t i = 0; i < 2; ++i) {
        if (i < cents.size() && !IsDigit(cents[i])) return {};
        value = value * 10 + (i < cents.size() ? cents[i] - '0' : 0);
    }
    return negative ? -value : value;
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
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    return LedgerReader(std::move(bytes));
}

bool LedgerReader::Next(LedgerEntry& entry) {
    std::array<std::string_view, kItemsPerEntry> items;
    for (size_t i = 0; i < kItemsPerEntry; ++i) {
        if (items_.AtEnd()) {
            cutShort_ = i > 0;
            return false;
        }
        items[i] = items_.NextItemView();
    }
    entry.date = items[0];
    entry.account = AccountText(items[1]);
    entry.amount = LedgerAmount(items[2]);
    entry.method = items[3];
    entry.invoice = items[4];
    entry.record = RecordNumber(items[5]);
    entry.nonTaxable = LedgerAmount(items[6]);
    entry.taxable = LedgerAmount(items[7]);
    entry.salesTax = LedgerAmount(items[8]);
    return true;
}

double LedgerAmount(std::string_view text) {
    const std::optional<long long> cents = PlainCents(text);
    return cents ? static_cast<double>(*cents) / 100 : core::RoundTo(core::TextToNumber(text), 2);
}

}  // namespace receivables
