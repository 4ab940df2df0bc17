#include "lists/field_search.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_codes.h"
#include "console/keys.h"
#include "lists/search_screens.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::Records;

constexpr int kSearchedSummaryFields = 16;  // the four slots without their sales tax

bool Contains(std::string_view field, std::string_view text) {
    return field.find(text) != std::string_view::npos;
}

bool AnyFieldContains(const customers::CustomerRecord& record, std::string_view text) {
    for (int i = 1; i <= customers::kFieldCount; ++i)
        if (Contains(record.fields[i], text)) return true;
    for (int i = 1; i <= kSearchedSummaryFields; ++i)
        if (Contains(record.summary[i], text)) return true;
    return false;
}

bool TextMatches(const customers::CustomerRecord& record, const SearchCriteria& criteria) {
    if (criteria.choice == kAllFields) return AnyFieldContains(record, criteria.text);
    if (criteria.choice < 1 || criteria.choice > customers::kFieldCount) return false;
    return Contains(record.fields[criteria.choice], criteria.text);
}

// A progress line every 10 records in text mode; the date modes find few records
// in many, so they show each match.
bool ProgressDue(const SearchCriteria& criteria, const SearchCounts& counts, bool found) {
    const bool dateMode = criteria.mode == SearchMode::Month || criteria.mode == SearchMode::Year;
    return dateMode ? found : counts.examined % 10 == 0;
}

void ClearMarksFrom(int first, int last) {
    for (int k = first; k <= last; ++k) SetMark(k, false);
}

bool EscPressed() {
    return console::ReadTypedKeyNoWait() == key::Esc;
}

}  // namespace

bool RecordMatches(const customers::CustomerRecord& record, const SearchCriteria& criteria) {
    const std::string_view date = record.fields[customers::kDate];
    switch (criteria.mode) {
        case SearchMode::Month:
            return date.substr(0, 2) == criteria.text;
        case SearchMode::Year: {
            const std::string_view trimmed = TrimmedRight(date);
            return trimmed.substr(trimmed.size() - std::min<size_t>(trimmed.size(), 2)) ==
                   criteria.text;
        }
        case SearchMode::FullDate:
            return Contains(date, criteria.text);
        case SearchMode::Text:
            break;
    }
    return TextMatches(record, criteria);
}

SearchCounts RunSearch(const SearchCriteria& criteria, bool cross) {
    customers::RecordFileState& records = Records();
    customers::LimitTopRecord();
    const int top = records.topRecord;
    // A plain search decides every mark, so none of an older search is left.
    if (!cross) ClearMarksFrom(1, static_cast<int>(LastSearch().marks.size()) - 1);
    SearchCounts counts;
    if (top == 0) {
        ShowNoRecords();
        return counts;
    }
    customers::OpenRecordFile();
    for (int k = 1; k <= top; ++k) {
        if (cross && !IsMarked(k)) continue;
        records.currentRecord = k;
        customers::ReadRecord();
        const bool found = RecordMatches(records.record, criteria);
        SetMark(k, found);
        ++counts.examined;
        if (found) ++counts.found;
        if (ProgressDue(criteria, counts, found)) ShowProgress(counts);
        if (EscPressed()) {
            // The records not reached were not found by this search either.
            if (cross) ClearMarksFrom(k + 1, top);
            break;
        }
    }
    customers::CloseRecordFile();
    return counts;
}

void FieldSearch(int choice) {
    ShowSearchScreen();
    if (choice != kDisplayLast) {
        bool cross = false;
        if (!AskSearchKind(cross)) return;
        SearchCriteria criteria;
        criteria.choice = choice;
        if (!AskCriteria(criteria)) return;
        ShowWorking(cross, criteria);
        const SearchCounts counts = RunSearch(criteria, cross);
        LastSearch().criteria = criteria;
        ShowResults(counts);
    }
    bool hardCopy = false;
    if (!AskReport(hardCopy)) {
        ForgetCurrentRecord();
        return;
    }
    SearchReport(hardCopy);
    WaitForMainMenu();
}

}  // namespace lists
