#include "lists/field_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "core/texts.h"
#include "lists/search_screens.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace lists {

namespace {

namespace key = console::key;
using customers::Records;

constexpr int kSearchedSummaryFields = 16;  // the four slots without their sales tax
// The searched bytes lie at the start of the record: the customer fields, then the slots.
constexpr int kSearchedLength = customers::kSummaryOffsets[kSearchedSummaryFields] +
                                customers::kSummaryWidths[kSearchedSummaryFields];

// For each searched byte, the end of its field.
constexpr std::array<int, kSearchedLength> kFieldEnds = [] {
    std::array<int, kSearchedLength> ends{};
    int start = 0;
    auto add = [&](int width) {
        for (int i = start; i < start + width; ++i) ends[i] = start + width;
        start += width;
    };
    for (int i = 1; i <= customers::kFieldCount; ++i) add(customers::kFieldWidths[i]);
    for (int i = 1; i <= kSearchedSummaryFields; ++i) add(customers::kSummaryWidths[i]);
    return ends;
}();

// The records are tested in the file's bytes, each byte as ReadRecord would hold it:
// upper-cased in the customer fields, unchanged in the slots. Copying them upper-cased
// first would cost more than the whole read of the file.
char AsRead(std::string_view stored, size_t i) {
    return i < customers::kCustomerPartLength ? core::UpperCase(stored[i]) : stored[i];
}

constexpr char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text at byte at, within the field that holds that byte.
bool MatchesAt(std::string_view stored, size_t at, std::string_view text) {
    if (at + text.size() > static_cast<size_t>(kFieldEnds[at])) return false;
    for (size_t j = 0; j < text.size(); ++j)
        if (AsRead(stored, at + j) != text[j]) return false;
    return true;
}

// Whether a field among bytes from..to-1 holds the text. Only the bytes that read as
// its first character are tried, found in either case.
bool FoundIn(std::string_view stored, size_t from, size_t to, std::string_view text) {
    if (text.empty()) return true;
    const std::string_view searched = stored.substr(0, to);
    for (const char first : {text[0], LowerCase(text[0])}) {
        for (size_t at = searched.find(first, from); at != std::string_view::npos;
             at = searched.find(first, at + 1))
            if (MatchesAt(stored, at, text)) return true;
        if (LowerCase(text[0]) == text[0]) break;
    }
    return false;
}

bool FieldFoundIn(std::string_view stored, int field, std::string_view text) {
    const size_t from = customers::kFieldOffsets[field];
    return FoundIn(stored, from, from + customers::kFieldWidths[field], text);
}

// A customer field's bytes read as exactly the text.
bool ReadsAs(std::string_view bytes, std::string_view text) {
    return std::equal(bytes.begin(), bytes.end(), text.begin(), text.end(),
                      [](char stored, char wanted) { return core::UpperCase(stored) == wanted; });
}

// The progress line is due every 10 records in text mode; the date modes find few
// records in many, so it is due at each match.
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

bool RecordMatches(std::string_view stored, const SearchCriteria& criteria) {
    const std::string_view date = customers::FieldOf(stored, customers::kDate);
    switch (criteria.mode) {
        case SearchMode::Month:
            return ReadsAs(date.substr(0, 2), criteria.text);
        case SearchMode::Year: {
            const std::string_view trimmed = core::TrimmedRight(date);
            return ReadsAs(trimmed.substr(trimmed.size() - std::min<size_t>(trimmed.size(), 2)),
                           criteria.text);
        }
        case SearchMode::FullDate:
            return FieldFoundIn(stored, customers::kDate, criteria.text);
        case SearchMode::Text:
            break;
    }
    if (criteria.choice == kAllFields) return FoundIn(stored, 0, kSearchedLength, criteria.text);
    if (criteria.choice < 1 || criteria.choice > customers::kFieldCount) return false;
    return FieldFoundIn(stored, criteria.choice, criteria.text);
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
    int last = 0;  // the record examined last
    SearchCounts progress;
    bool progressDrawn = true;
    platform::KeyLooks looks;
    for (int k = 1; k <= top; ++k) {
        if (cross && !IsMarked(k)) continue;
        last = k;
        const bool found = RecordMatches(customers::ReadStoredRecord(k), criteria);
        SetMark(k, found);
        ++counts.examined;
        if (found) ++counts.found;
        if (ProgressDue(criteria, counts, found)) {
            progress = counts;
            progressDrawn = false;
        }
        if (!platform::LookDue(looks)) continue;
        // Drawn only when the terminal is to show it: the same line as drawn each time.
        if (!progressDrawn && platform::LookShowsDisplay()) {
            ShowProgress(progress);
            progressDrawn = true;
        }
        if (EscPressed()) {
            // The records not reached were not found by this search either.
            if (cross) ClearMarksFrom(k + 1, top);
            break;
        }
    }
    ReadLastScanned(last);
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
