// The customer groups of the runs over every customer: the index sorted by its
// initials, so that the records of one customer lie next to each other, and the test
// whether the next position belongs to the same customer.
#pragma once

namespace receivables {

// Shows " Sorting... Please Wait..." and sorts index positions 1..TopRecord by their
// two-character key. The index keeps this order.
void SortIndexByKey();

// Whether the index entry after position (1..TopRecord) continues its customer: the
// same key, not a free one, and the same account number. Never after TopRecord.
bool ContinuesGroup(int position);

}  // namespace receivables
