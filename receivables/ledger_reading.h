// The monthly ledger files read back entry by entry for the ledger reports: nine items
// per entry (date, account and amount; method, invoice and record number; the
// non-taxable, taxable and sales-tax shares), taken one by one whatever the lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/items.h"

namespace receivables {

// An entry as the reports use it: the account upper case without its trailing blanks,
// the amount and the shares rounded to cents, the record number a whole number. The
// date, the method and the invoice number stand in the reader's bytes: they are valid
// while the reader lives.
struct LedgerEntry {
    std::string_view date;
    std::string account;
    double amount = 0;
    std::string_view method;
    std::string_view invoice;
    long long record = 0;
    double nonTaxable = 0;
    double taxable = 0;
    double salesTax = 0;
};

class LedgerReader {
  public:
    // Blank lines, blanks and an end-of-file mark (26) after the last item are no items.
    explicit LedgerReader(std::string bytes);
    // A missing or unreadable file reads as empty.
    static LedgerReader FromFile(const std::string& path);

    // The next whole entry; false at the end.
    bool Next(LedgerEntry& entry);
    // After Next gave false: the file ended inside an entry, which was left out.
    bool CutShort() const { return cutShort_; }

  private:
    static constexpr size_t kItemsPerEntry = 9;

    core::ItemReader items_;
    // The items of the entry being read: held here, so that they are not cleared again
    // for every entry.
    std::array<std::string_view, kItemsPerEntry> entryItems_;
    bool cutShort_ = false;
};

}  // namespace receivables
