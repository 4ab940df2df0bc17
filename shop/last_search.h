// The result of the last field search: one mark per record number, read by the sort,
// the mailing labels and the ledger report as "the last search".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lists {

constexpr int16_t kMarked = -1;

// How a search tests a record. The date modes look only at the DATE field.
enum class SearchMode { Text, Month, Year, FullDate };

// Field choices 1..20 are the customer fields.
constexpr int kDisplayLast = 21;
constexpr int kAllFields = 22;

struct SearchCriteria {
    int choice = 0;  // 0 before any search of the run
    SearchMode mode = SearchMode::Text;
    std::string text;  // upper case
};

struct LastSearchState {
    std::vector<int16_t> marks;  // by record number; element 0 unused
    SearchCriteria criteria;     // what the marks were found by
};

LastSearchState& LastSearch();

// A fresh run: room for every record number of the capacity, nothing marked.
void ResetLastSearch(int recordCapacity);
// Record numbers outside the marks are never marked.
bool IsMarked(int recordNumber);
void SetMark(int recordNumber, bool found);

}  // namespace lists
