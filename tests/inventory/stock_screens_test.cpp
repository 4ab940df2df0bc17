/*
 * Runs the stock list and the two displays of a stock record on a headless platform and reads the
 * result back from its screen. Each list test loads a stock file, queues keys and clicks, then
 * calls BrowseStockList, which takes them in order. A test that leaves the list checks the
 * returned code, and one that stays in it runs until the script is used up and checks the page
 * left showing. The display tests need no stock file and compare whole rows with the expected
 * text.
 */
#include "inventory/stock_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/screen_text.h"
#include "stock_fixture.h"
#include "support/case_names.h"

namespace inventory {
namespace {

namespace key = headless::key;

using Script = std::function<void(headless::Platform&)>;

// The zero keeps text order equal to number order: 7 gives C07, which sorts before C10, while a
// plain C7 would sort after it. This holds up to C99.
std::string Code(int n) {
    return (n < 10 ? "C0" : "C") + std::to_string(n);
}

// Items C01..C<count> with descriptions PART 01.., stored in the file last first so
// that only the index puts them in order.
std::string ListFile(int count) {
    std::vector<HandItem> items;
    for (int n = count; n >= 1; --n) items.push_back({Code(n), "PART " + Code(n).substr(1)});
    return HandFile(items);
}

// A text of blanks alone gives npos and so becomes "", which is how the tests recognise an empty
// list line.
std::string RightTrimmed(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return text.substr(0, end == std::string::npos ? 0 : end + 1);
}

class StockListTest : public StockTest {
  protected:
    void SetUp() override {
        StockTest::SetUp();
        int mouse = 0;
        console::MouseReset(mouse);
    }

    // Finds an item, so that the test can see the list leave it as the item found last.
    void FindFirst(const std::string& code) {
        std::string typed = code;
        StockRecord record;
        ASSERT_TRUE(FindStockItem(typed, record));
        foundRecord = Stock().foundRecord;
    }

    // Runs the list with the script until it waits for more.
    void BrowseUntilItWaits(const Script& script) {
        // The script goes first because the list reads keys that are already queued. When they run
        // out, the platform throws ScriptEnded out of the wait for a key, and the screen stays as
        // the list last drew it.
        script(platform);
        EXPECT_THROW(BrowseStockList(), headless::ScriptEnded);
    }

    // The code and the description on list line n (row n + 3).
    std::string LineCode(int line) const { return RightTrimmed(platform.Text(line + 3, 20, 14)); }
    std::string LineDescription(int line) const {
        return RightTrimmed(platform.Text(line + 3, 42, 25));
    }

    // The record number noted by FindFirst, compared with Stock().foundRecord after the list has
    // read other records.
    int foundRecord = 0;
};

TEST_F(StockListTest, NoAtTheQuestionShowsNoList) {
    Load(ListFile(40));
    platform.Type("n");
    EXPECT_EQ(BrowseStockList(), "");
    EXPECT_EQ(platform.Screen().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(StockListTest, QuestionThenTheFirstPageInIndexOrder) {
    Load(ListFile(40));
    BrowseUntilItWaits([](auto& p) { p.Type("y"); });
    for (int line = 1; line <= 15; ++line) {
        EXPECT_EQ(LineCode(line), Code(line));
        EXPECT_EQ(LineDescription(line), "PART " + Code(line).substr(1));
    }
    EXPECT_EQ(platform.Text(2, 20, 35), "Code Items            Description  ");
    EXPECT_EQ(platform.Text(23, 12, 55), " Press [Esc> to resume] [Page up] [Page down] [(S)kip] ");
    EXPECT_EQ(platform.Attribute(23, 13), 15);
    EXPECT_EQ(platform.Text(1, 2, 3), "\xda\xc4\xc4") << "in the screen frame";
    EXPECT_EQ(platform.Text(19, 20, 55), std::string(55, ' '));
}

struct PageCase {
    const char* name;
    int items;
    Script script;
    std::vector<std::string> lines;  // the first list lines shown last
};

class StockListPages : public StockListTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StockListPages, ShowTheExpectedItems) {
    const PageCase& c = GetParam();
    Load(ListFile(c.items));
    BrowseUntilItWaits([&c](auto& p) {
        p.Type("y");
        c.script(p);
    });
    for (size_t line = 1; line <= c.lines.size(); ++line)
        EXPECT_EQ(LineCode(static_cast<int>(line)), c.lines[line - 1]) << "line " << line;
}

void SkipTo(headless::Platform& p, const std::string& text) {
    p.Type("s");
    p.Type(text);
    p.Key(key::Enter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StockListPages,
    ::testing::Values(
        PageCase{"any other key shows the next page",
                 40,
                 [](auto& p) { p.Key(key::PgDn); },
                 {"C16", "C17"}},
        PageCase{"after the last item the page goes on with the first",
                 40,
                 [](auto& p) { p.Key(key::Enter), p.Key(' '); },
                 {"C31", "C32", "C33", "C34", "C35", "C36", "C37", "C38", "C39", "C40", "C01"}},
        PageCase{"Home goes back to the first item",
                 40,
                 [](auto& p) { p.Key(key::PgDn), p.Key(key::Home); },
                 {"C01"}},
        PageCase{
            "End shows the last fifteen", 40, [](auto& p) { p.Key(key::End); }, {"C26", "C27"}},
        PageCase{"End with fourteen items or fewer starts at the first",
                 3,
                 [](auto& p) { p.Key(key::PgDn), p.Key(key::End); },
                 {"C01", "C02", "C03", "C01", "C02", "C03", "C01"}},
        PageCase{"PgUp shows the page before the one just shown",
                 40,
                 [](auto& p) { SkipTo(p, "C20"), p.Key(key::PgUp); },
                 {"C05", "C06"}},
        PageCase{"Up is PgUp and stops at the first item",
                 40,
                 [](auto& p) { p.Key(key::PgDn), p.Key(key::Up); },
                 {"C01"}},
        PageCase{"skip with a shared prefix goes on from the last of them",
                 40,
                 [](auto& p) { SkipTo(p, "c1"); },
                 {"C19", "C20"}},
        PageCase{"skip to no item goes on where the list was",
                 40,
                 [](auto& p) { SkipTo(p, "X"); },
                 {"C16"}},
        PageCase{
            "a click on Page up", 40, [](auto& p) { p.Key(key::PgDn), p.Click(23, 40); }, {"C01"}},
        PageCase{"a click on Page down", 40, [](auto& p) { p.Click(23, 50); }, {"C16"}},
        PageCase{"a click on Skip",
                 40,
                 [](auto& p) { p.Click(23, 60), p.Type("C3"), p.Key(key::Enter); },
                 {"C39", "C40", "C01"}}),
    headless::CaseName());

TEST_F(StockListTest, SkipAsksOnTheKeyLineAndPutsItBack) {
    Load(ListFile(40));
    // The script ends right after "s", so the list stops inside the question and its prompt can be
    // read.
    BrowseUntilItWaits([](auto& p) { p.Type("ys"); });
    EXPECT_EQ(platform.Text(23, 5, 19), "Skip to What Item? ");
    EXPECT_EQ(platform.Attribute(23, 24), 112);
    EXPECT_EQ(platform.Text(23, 43, 36), std::string(36, ' '));

    BrowseUntilItWaits([](auto& p) { p.Type("ysC2"), p.Key(key::Enter); });
    // The question started in column 5, left of the key line, so putting the key line back is not
    // enough: the columns before it must be wiped too.
    EXPECT_EQ(platform.Text(23, 1, 12), std::string(12, ' '));
    EXPECT_EQ(platform.Text(23, 12, 55), " Press [Esc> to resume] [Page up] [Page down] [(S)kip] ");
    EXPECT_EQ(LineCode(1), "C29");
}

TEST_F(StockListTest, AClickOnALinePicksItsCodeAndLeavesTheItemFoundLast) {
    Load(ListFile(40));
    FindFirst("C40");
    platform.Type("y");
    platform.Key(key::PgDn);
    platform.Click(6, 50);  // line 3 of the second page
    EXPECT_EQ(BrowseStockList(), "C18");
    EXPECT_EQ(Stock().pickedCode, "C18");
    EXPECT_EQ(Stock().foundRecord, foundRecord);
    EXPECT_EQ(platform.Screen().find_first_not_of(" \n"), std::string::npos);
    // Ending a line on row 25 scrolls the full screen and carries the x up to row 24. It would not
    // get there if the list's smaller text window were still in force.
    console::Locate(25, 1);
    console::PrintLine("x");
    EXPECT_EQ(platform.Text(24, 1, 1), "x") << "the list's text window is ended";
}

TEST_F(StockListTest, WaysOutWithNothingPicked) {
    const struct {
        const char* name;
        Script script;
        bool keyLineStays;
    } cases[] = {
        {"Esc", [](auto& p) { p.Key(key::Esc); }, true},
        {"a click on Esc to resume blanks the key line", [](auto& p) { p.Click(23, 20); }, false},
        {"a click on a row without a line clears the screen", [](auto& p) { p.Click(20, 30); },
         false},
    };
    Load(ListFile(40));
    FindFirst("C07");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale code is planted before each way out, so an empty pickedCode proves that the list
        // cleared it.
        Stock().pickedCode = "OLD";
        platform.Type("y");
        c.script(platform);
        EXPECT_EQ(BrowseStockList(), "");
        EXPECT_EQ(Stock().pickedCode, "");
        EXPECT_EQ(Stock().foundRecord, foundRecord);
        EXPECT_EQ(platform.Row(23).find("[Page up]") != std::string::npos, c.keyLineStays);
    }
}

// Wrapping round to the first item must not go on for ever when there is none; reaching the wait
// for a key shows that the page was given up.
TEST_F(StockListTest, AnEmptyStockShowsAnEmptyList) {
    Load("");
    BrowseUntilItWaits([](auto& p) { p.Type("y"); });
    for (int line = 1; line <= 15; ++line) EXPECT_EQ(LineCode(line), "");
}

// Deleted records sort last: the list goes over them, End counts live items only,
// and a code shared by two records shows each record as itself.
TEST_F(StockListTest, DeletedRecordsTakeNoLine) {
    std::string file = ListFile(20);
    for (int n = 0; n < 3; ++n) file += HandRecord({"Z~", "GONE"});
    file += HandRecord({"C05", "SECOND FIVE"});
    Load(file);
    // The live items are C01 to C20 plus a second C05. The first page ends at C14 because C05
    // takes two lines, so the second starts at C15 and wraps after C20.
    BrowseUntilItWaits([](auto& p) { p.Type("y"), p.Key(key::PgDn); });
    std::vector<std::string> codes;
    for (int line = 1; line <= 15; ++line) codes.push_back(LineCode(line));
    EXPECT_EQ(codes,
              (std::vector<std::string>{"C15", "C16", "C17", "C18", "C19", "C20", "C01", "C02",
                                        "C03", "C04", "C05", "C05", "C06", "C07", "C08"}));
    // A set is compared because the test leaves open which of the two C05 records comes first.
    const std::set<std::string> fives = {LineDescription(11), LineDescription(12)};
    EXPECT_EQ(fives, (std::set<std::string>{"PART 05", "SECOND FIVE"}));

    // Of 21 live items End passes over 21 - 15 = 6, namely C01 to C04 and both C05. Counting the
    // three deleted records as well would start the page at C09.
    BrowseUntilItWaits([](auto& p) { p.Type("y"), p.Key(key::End); });
    EXPECT_EQ(LineCode(1), "C06") << "the last fifteen of 21 live items";
    EXPECT_EQ(LineCode(15), "C20");
}

// --- the two displays ---

StockRecord FullRecord() {
    StockRecord record;
    record.itemNumber = "AB-100";
    record.description = "WIDGET, BLUE";
    record.location = "BIN 4";
    record.usageDate = "01-02-26";
    record.usageQuantity = 2.5f;
    record.notes = "SVC LABOUR";
    record.reorderPoint = 300;
    record.unitPrice = 12.5f;
    record.vendorCost = 7.25f;
    record.quantity = -300;
    return record;
}

std::vector<std::string> ShownRows(const headless::Platform& platform, int first, int last) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) rows.push_back(RightTrimmed(platform.Row(row)));
    return rows;
}

// The ten fields fill rows 12 to 21; rows 11 and 22 are read as well to show that nothing is drawn
// outside them.
TEST_F(StockTest, FullDisplayShowsEveryFieldFromRowTwelve) {
    ShowStockRecord(FullRecord());
    EXPECT_EQ(ShownRows(platform, 11, 22), (std::vector<std::string>{
                                               "",
                                               "Item Number:   AB-100",
                                               "Description:   WIDGET, BLUE",
                                               "   Location:   BIN 4",
                                               " Usage date:   01-02-26",
                                               " Usage qty.:    2.5",
                                               "      Notes:   SVC LABOUR",
                                               "Reorder pt.:    300",
                                               " Unit Price:    $12.50",
                                               "       Cost:     $7.25",
                                               "  Quantity :   -300",
                                               "",
                                           }));
}

TEST_F(StockTest, ShortDisplayShowsTheFieldsOfBilling) {
    StockRecord record = FullRecord();
    // This price is too wide for its field. The display then prints the number in full, rounded to
    // cents, with a % in front, as BASIC's PRINT USING does, and does not cut digits off.
    record.unitPrice = 123456.789f;
    ShowStockSummary(record);
    EXPECT_EQ(ShownRows(platform, 12, 19), (std::vector<std::string>{
                                               "Item Number:   AB-100",
                                               "Description:   WIDGET, BLUE",
                                               "   Location:   BIN 4",
                                               "      Notes:   SVC LABOUR",
                                               "Reorder pt.:    300",
                                               " Unit Price: %$123456.79",
                                               "    On-Hand  :   -300",
                                               "",
                                           }));
}

}  // namespace
}  // namespace inventory
