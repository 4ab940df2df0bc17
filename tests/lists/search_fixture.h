// The Search column as a user meets it: the real main program over 30 customers,
// with invoices in some slots, driven key by key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/record_screens_fixture.h"
#include "lists/record_report.h"
#include "shop/last_search.h"

namespace lists {

using headless::Fields;
using headless::RecordImage;

// Fields of the fixture's customers. CITY,ST,ZIP fills its 25 columns, so that in an
// all-fields text it would run into the telephone.
inline constexpr int kCity = customers::kCityStateZip, kTelephone = 7;

// 1-3 live in Springfield; 4 is deleted; 5-29 live in Peoria, 29 with binary bytes
// for a company; 30, the top record, holds invoice 100023. Record 2's slot D has no
// total but a balance of 5.00. Names are typed as the file holds them, lower case too.
inline std::vector<std::string> FixtureRecords() {
    std::vector<std::string> records;
    records.push_back(
        RecordImage({{1, "6-5-92"},
                     {2, "1001"},
                     {3, "smith,john"},
                     {4, "Acme Radio"},
                     {kCity, "SPRINGFIELD,ILLINOIS62701"},
                     {kTelephone, "555-0101"}},
                    {{1, "100001"}, {2, "06-05-92"}, {3, "106"}, {4, "0"}, {17, "6"}}));
    records.push_back(RecordImage({{1, "06-11-93"},
                                   {2, "1002"},
                                   {3, "GoldSmith,Ann"},
                                   {4, "BOLT WORKS"},
                                   {kCity, "SPRINGFIELD,ILLINOIS62702"}},
                                  {{13, "100030"}, {14, "06-11-93"}, {15, "0"}, {16, "5"}}));
    records.push_back(
        RecordImage({{1, "07-01-26"},
                     {2, "1003"},
                     {3, "JONES,MARY"},
                     {4, "ACME TV"},
                     {kCity, "SPRINGFIELD,ILLINOIS62703"}},
                    {{5, "100007"}, {6, "07-01-26"}, {7, "53"}, {8, "53"}, {18, "3"}}));
    records.push_back(headless::DeletedRecord());
    for (int k = 5; k <= 29; ++k)
        records.push_back(RecordImage({{1, "07-01-26"},
                                       {2, std::to_string(1000 + k)},
                                       {3, "CUSTOMER," + std::to_string(k)},
                                       {4, k == 29 ? std::string("\0\x01\xFF", 3) : ""},
                                       {kCity, "PEORIA IL 61602"}}));
    records.push_back(
        RecordImage({{1, "12-24-26"}, {2, "1030"}, {3, "BROWN,AL"}, {kCity, "PEORIA IL 61602"}},
                    {{9, "100023"}, {10, "12-24-26"}, {11, "212.5"}, {12, "12.5"}, {19, "12.03"}}));
    return records;
}

class SearchScreens : public customers::RecordScreens {
  protected:
    void StartOnFixture() {
        Prepare(FixtureRecords());
        Start();
    }

    // From the main menu to the results prompt of a text search of field choice.
    void Search(int choice, const std::string& text, bool cross = false) {
        Menu('S', choice);
        Keys(cross ? "x" : " ");
        if (choice == customers::kDate) Keys("t");  // text mode
        platform.Type(text);
        Key(headless::key::Enter);
    }
    // The same in one of the DATE field's modes: 'm', 'y' or 'f'.
    void DateSearch(char mode, const std::string& text) {
        Menu('S', customers::kDate);
        Keys(" ");
        Keys(std::string(1, mode));
        platform.Type(text);
        Key(headless::key::Enter);
    }
    // Back to the main menu from the results prompt.
    void Leave() { Key(headless::key::Esc); }

    std::string Counts() const { return platform.Text(12, 24, 40); }

    static std::vector<int> Marked() {
        std::vector<int> numbers;
        const std::vector<int16_t>& marks = LastSearch().marks;
        for (size_t k = 1; k < marks.size(); ++k)
            if (marks[k] != 0) numbers.push_back(static_cast<int>(k));
        return numbers;
    }
};

// " Matches found: " and its two numbers as the screen shows them.
inline std::string CountsText(int found, int outOf) {
    std::string text =
        " Matches found: " + core::PrintedNumber(found) + " out of " + core::PrintedNumber(outOf);
    text.resize(40, ' ');
    return text;
}

// A record's figures as a report computes them from the summary fields of slot A.
struct FiguresCase {
    const char* name;
    Fields slot;  // summary fields of slot A: 1 number, 3 total, 4 balance, 17 tax
    RecordFigures figures;
};

inline void ExpectFigures(RecordFigures (*figuresOf)(const customers::CustomerRecord&),
                          const FiguresCase& c) {
    customers::CustomerRecord record;
    for (const auto& [field, text] : c.slot) record.summary[field] = text;
    const RecordFigures figures = figuresOf(record);
    EXPECT_DOUBLE_EQ(figures.invoices, c.figures.invoices);
    EXPECT_DOUBLE_EQ(figures.balance, c.figures.balance);
    EXPECT_DOUBLE_EQ(figures.collected, c.figures.collected);
    EXPECT_DOUBLE_EQ(figures.tax, c.figures.tax);
}

}  // namespace lists
