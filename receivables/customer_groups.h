// The customer groups of the runs over every customer: the index sorted by its
// initials, then by the exact account of each record, so that the records of one
// customer lie next to each other, and the test whether the next position belongs to
// the same customer.
#pragma once

#include <array>
#include <compare>
#include <vector>

#include "core/numbers.h"

namespace receivables {

// A customer as the runs tell them apart: the initials of its index entries and the
// exact value of its records' ACCOUNT #. The index's single floats of two accounts
// above 16,777,216 may be one value.
struct Customer {
    std::array<char, 2> key{};
    core::ExactNumber account;
    bool operator==(const Customer&) const = default;
    auto operator<=>(const Customer&) const = default;
};

// The exact accounts the sort read, by record number 1..TopRecord at the sort.
struct CustomerOrder {
    std::vector<core::ExactNumber> accounts;
};

// Shows " Sorting... Please Wait..." and sorts index positions 1..TopRecord by their
// two-character key, then by the exact account of their records, then by record
// number. The index keeps this order.
CustomerOrder SortIndexByKey();

// The exact account of an index position's record; 0 for one the sort did not read
// (written since).
const core::ExactNumber& AccountAt(const CustomerOrder& order, int position);
// The customer of an index position.
Customer CustomerAt(const CustomerOrder& order, int position);

// Whether the index entry after position (1..TopRecord) continues its customer: the
// same key, not a free one, and the same exact account. Never after TopRecord, nor
// into a record the sort did not read.
bool ContinuesGroup(const CustomerOrder& order, int position);

}  // namespace receivables
