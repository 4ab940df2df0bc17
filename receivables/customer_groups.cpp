/*
 * Brings index entries with equal keys together and tells whether two neighbours are one customer;
 * the test relies on the sort having run.
 */
#include "receivables/customer_groups.h"

#include <cstddef>
#include <vector>

#include "console/console.h"
#include "console/prompts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"

namespace receivables {

void SortIndexByKey() {
    console::ShowCentred(" Sorting... Please Wait...", 15, 9);
    std::vector<customers::IndexEntry>& entries = customers::Index().entries;
    const int top = customers::Records().topRecord;
    // Position 0 is not sorted, so a top of 3 needs at least 4 entries.
    if (top < 1 || static_cast<int>(entries.size()) <= top) return;
    console::SortRecords(&entries[1], top, 0, sizeof(customers::IndexEntry),
                         offsetof(customers::IndexEntry, key), 2);
}

bool ContinuesGroup(int position) {
    const std::vector<customers::IndexEntry>& entries = customers::Index().entries;
    // With a top of 3, position 3 is refused, which keeps position + 1 in range.
    if (position < 1 || position >= customers::Records().topRecord) return false;
    const customers::IndexEntry& entry = entries[position];
    const customers::IndexEntry& next = entries[position + 1];
    return next.key[0] != customers::kFreeMark && next.key[0] == entry.key[0] &&
           next.key[1] == entry.key[1] && next.account == entry.account;
}

}  // namespace receivables
