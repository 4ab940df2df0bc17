/*
 * Holds the marks and criteria of the last search in one shared state, which ResetLastSearch must
 * size before marks can be kept.
 */
#include "shop/last_search.h"

#include <algorithm>

namespace lists {

namespace {

LastSearchState state;

bool InRange(int recordNumber) {
    return recordNumber >= 1 && recordNumber < static_cast<int>(state.marks.size());
}

}  // namespace

LastSearchState& LastSearch() {
    return state;
}

void ResetLastSearch(int recordCapacity) {
    state = LastSearchState{};
    // A capacity of 500 gives 501 elements; zero or less leaves only element 0, so no number is in
    // range.
    state.marks.assign(static_cast<size_t>(std::max(recordCapacity, 0)) + 1, 0);
}

bool IsMarked(int recordNumber) {
    return InRange(recordNumber) && state.marks[recordNumber] != 0;
}

void SetMark(int recordNumber, bool found) {
    if (InRange(recordNumber)) state.marks[recordNumber] = found ? kMarked : 0;
}

}  // namespace lists
