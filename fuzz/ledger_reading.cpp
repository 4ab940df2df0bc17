// A ledger file of any bytes: the reader gives one entry per nine items and says the
// file is cut short exactly when items are left over; each entry's account is upper
// case without trailing blanks, its amounts are whole cents (the plain cents read as
// the rounding of any value gives them) and no text holds a line end. The month's report of the
// file, all entries on paper, ends with its totals and a form feed.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/items.h"
#include "core/money.h"
#include "core/numbers.h"
#include "receivables/ledger_reading.h"
#include "receivables/ledger_report.h"
#include "support.h"
#include "support/headless.h"

namespace {

using receivables::LedgerEntry;

// The items the file holds, as the item reader finds them, blank lines at the end
// not counted; each read as an amount gives its value rounded to cents.
size_t ItemCount(std::string_view bytes) {
    const size_t end = bytes.find_last_not_of(" \r\n\x1a");
    core::ItemReader items(
        std::string(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1)));
    size_t count = 0;
    for (; !items.AtEnd(); ++count) {
        const std::string_view item = items.NextItemView();
        fuzz::Expect(core::AmountValue(item) == core::RoundTo(core::TextToNumber(item), 2));
    }
    return count;
}

bool InCents(double amount) {
    return std::isfinite(amount) && core::RoundTo(amount, 2) == amount;
}

bool WellFormed(const LedgerEntry& entry) {
    const std::string& account = entry.account;
    return (account.empty() || account.back() != ' ') &&
           account.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos &&
           !fuzz::HasLineEnd(entry.date) && !fuzz::HasLineEnd(account) &&
           !fuzz::HasLineEnd(entry.method) && !fuzz::HasLineEnd(entry.invoice) &&
           InCents(entry.amount) && InCents(entry.nonTaxable) && InCents(entry.taxable) &&
           InCents(entry.salesTax) && entry.record >= INT32_MIN && entry.record <= INT32_MAX;
}

void CheckReader(std::string_view bytes) {
    receivables::LedgerReader reader{std::string(bytes)};
    size_t entries = 0;
    for (LedgerEntry entry; reader.Next(entry); ++entries) fuzz::Expect(WellFormed(entry));
    const size_t items = ItemCount(bytes);
    fuzz::Expect(entries == items / 9);
    fuzz::Expect(reader.CutShort() == (items % 9 != 0));
}

// A, A, the month, p; then Esc leaves. The record numbers of the file are tested
// against marks of three records.
void CheckReport() {
    static headless::Platform platform;
    platform.pauseScreens.clear();
    platform.tunes.clear();
    platform.printed.clear();
    platform.Keys({' ', 'A', 'A'});
    platform.Type("06/26");
    platform.Keys({headless::key::Enter, 'p', headless::key::Esc});
    const int16_t marks[] = {0, -1, 0, -1};
    receivables::LedgerReportUtility(marks);
    const std::string& printed = platform.printed;
    fuzz::Expect(printed.size() >= 3 && printed.compare(printed.size() - 3, 3, "\x0c\r\n") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    CheckReader(bytes);
    fuzz::WriteInput("0626.dat", bytes);
    CheckReport();
    return 0;
}
