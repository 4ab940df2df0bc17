// The Search column: find the records whose field holds a text (or whose DATE falls
// in a month, a year or on a day), within all records or within the last result,
// and list the records found with their invoice figures and totals.
#pragma once

#include <string_view>

#include "customers/record_file.h"
#include "lists/record_report.h"
#include "shop/last_search.h"

namespace lists {

// Field choice 1..22: the screens, the search, the results prompt and the report.
void FieldSearch(int choice);

// Whether the record, its bytes as the file holds them, meets the criteria; the fields
// are tested as ReadRecord holds them. ALL FIELDS tests customer fields 1..20 and the
// four slots without their sales tax, each on its own.
bool RecordMatches(std::string_view stored, const SearchCriteria& criteria);

struct SearchCounts {
    int found = 0;
    int examined = 0;
};
// Marks the records from 1 to TopRecord; a cross-search looks only at the records
// marked already. Esc stops it, and the marks then still equal the records found.
SearchCounts RunSearch(const SearchCriteria& criteria, bool cross);

// The report's figures of one record, each slot amount rounded to cents.
RecordFigures FiguresOf(const customers::CustomerRecord& record);

// The marked records with their figures and totals, on the screen or also on paper.
void SearchReport(bool hardCopy);

}  // namespace lists
