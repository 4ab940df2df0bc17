#include "console/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "console_fixture.h"
#include "platform/text_display.h"

namespace console {
namespace {

namespace key = headless::key;

class ScreenTextTest : public ConsoleTest {
  protected:
    std::pair<int, int> Cursor() const { return {CursorRow(), CursorColumn()}; }
};

TEST_F(ScreenTextTest, PrintGoesOnAtTheNextRowPastColumn80) {
    SetColour(14, 1);
    Locate(1, 78);
    Print("abcde");
    EXPECT_EQ(platform.Text(1, 78, 3), "abc");
    EXPECT_EQ(platform.Text(2, 1, 3), "de ");
    EXPECT_EQ(platform.Attribute(2, 2), 0x1E);
    EXPECT_EQ(Cursor(), std::make_pair(2, 3));

    Locate(3, 1);
    // After 80 characters the move to the next row is held back until more is printed; otherwise
    // the line end would add an empty row.
    PrintLine(std::string(80, 'x'));  // a full line and its end make one row
    EXPECT_EQ(Cursor(), std::make_pair(4, 1));
    PrintLine("y");
    EXPECT_EQ(platform.Text(4, 1, 2), "y ");
}

TEST_F(ScreenTextTest, LocateClipsToTheScreen) {
    // Row and column are limited separately, each to the nearest valid value.
    Locate(0, 100);
    EXPECT_EQ(Cursor(), std::make_pair(1, 80));
    Locate(30, -4);
    EXPECT_EQ(Cursor(), std::make_pair(25, 1));
}

TEST_F(ScreenTextTest, PrintingPastTheWindowScrollsOnlyTheWindow) {
    WriteTextAt("above", 4, 1, 7);
    WriteTextAt("below", 8, 1, 7);
    SetTextWindow(5, 7);
    SetColour(0, 2);
    // Clears rows 5 to 7 only and puts the cursor at the top of the window.
    ClearScreen();
    EXPECT_EQ(Cursor(), std::make_pair(5, 1));
    EXPECT_EQ(platform.Attribute(7, 80), 0x20);
    EXPECT_EQ(platform.Attribute(8, 80), 7);
    PrintLine("one");
    PrintLine("two");
    PrintLine("three");
    SetColour(7, 1);
    // The line end after "three" and the wrap after the 80 dashes cost one scroll each, so "one"
    // and "two" are gone and "three" stands in the top row.
    Print(std::string(80, '-') + "four");
    EXPECT_EQ(platform.Text(4, 1, 5), "above");
    EXPECT_EQ(platform.Text(5, 1, 5), "three");
    EXPECT_EQ(platform.Attribute(5, 1), 0x20);  // the colours move up with their rows
    EXPECT_EQ(platform.Text(6, 1, 3), "---");
    EXPECT_EQ(platform.Attribute(6, 80), 0x17);
    EXPECT_EQ(platform.Text(7, 1, 5), "four ");
    EXPECT_EQ(platform.Attribute(7, 80), 0x17);  // the new line is blank in the colour
    EXPECT_EQ(platform.Text(8, 1, 5), "below");
    EXPECT_EQ(Cursor(), std::make_pair(7, 5));

    ResetTextWindow();
    ClearScreen();
    EXPECT_EQ(platform.Row(25), std::string(80, ' '));
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(ScreenTextTest, TabAndPrintZones) {
    struct Case {
        int from;
        bool zone;  // the comma; TAB(to) otherwise
        int to;
        std::pair<int, int> cursor;
    };
    // Print zones are 14 columns wide and start at 1, 15, 29, 43, 57 and 71. From 71 on, the next
    // zone is the start of the next row. A tab to a column already passed goes to that column one
    // row down.
    const Case cases[] = {
        {5, false, 10, {3, 10}}, {10, false, 10, {3, 10}}, {11, false, 3, {4, 3}},
        {1, true, 0, {3, 15}},   {14, true, 0, {3, 15}},   {15, true, 0, {3, 29}},
        {60, true, 0, {3, 71}},  {71, true, 0, {4, 1}},    {80, true, 0, {4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Locate(3, c.from);
        if (c.zone)
            PrintNextZone();
        else
            PrintTab(c.to);
        EXPECT_EQ(Cursor(), c.cursor);
    }
    Locate(3, 1);
    Print(std::string(80, 'z'));  // past column 80 every position lies behind
    PrintTab(80);
    EXPECT_EQ(Cursor(), std::make_pair(4, 80));
}

TEST_F(ScreenTextTest, PrintNumberTakesItsBlanks) {
    Locate(2, 1);
    Print("RECORD #");
    PrintNumber(12);
    PrintNumber(-3.5);
    // A positive number gets a blank in place of its sign, and either kind is followed by one.
    EXPECT_EQ(platform.Text(2, 1, 18), "RECORD # 12 -3.5  ");
}

TEST_F(ScreenTextTest, ReadLineEchoesErasesAndEndsOnEnter) {
    SetSoftKey(2, "07-04-26\r");
    platform.Type("ab");
    platform.Key(key::Backspace);
    platform.Key(key::Left);  // ignored
    platform.Type("c");
    platform.Key(key::F2);
    Locate(10, 5);
    // Backspace removes the b, and the Enter in the soft key ends the line.
    EXPECT_EQ(ReadLine("Date", true), "ac07-04-26");
    EXPECT_EQ(platform.Text(10, 5, 18), "Date? ac07-04-26  ");
    EXPECT_EQ(Cursor(), std::make_pair(11, 1));

    platform.Type(std::string(300, 'q'));
    platform.Key(key::Enter);
    Locate(1, 1);
    // Input beyond 255 characters is dropped, but Enter still ends the line.
    EXPECT_EQ(ReadLine(), std::string(255, 'q'));
}

TEST_F(ScreenTextTest, BackspaceGoesBackOverAWrappedLine) {
    platform.Type("xyz");
    platform.Key(key::Backspace);
    platform.Key(key::Backspace);
    platform.Key(key::Enter);
    // From column 79 the z lands in column 1 of row 7, so the first Backspace erases there and the
    // second goes back up to column 80.
    Locate(6, 79);
    EXPECT_EQ(ReadLine(), "x");
    EXPECT_EQ(platform.Text(6, 79, 2), "x ");
    EXPECT_EQ(platform.Text(7, 1, 1), " ");
}

// Lines printed at once leave the screen, its colours and the cursor as the same lines
// printed one by one.
struct LinesCase {
    const char* name;
    int top, bottom, cursorRow;
    std::vector<std::string> lines;
    bool wrapDue = false;  // the row above the cursor filled to column 80 first
};

class PrintLinesTest : public ScreenTextTest, public ::testing::WithParamInterface<LinesCase> {
  protected:
    // Every row its own text and colour, the window's bottom row in another colour than
    // the lines', as a listing's coloured heading line leaves it.
    void Prepare() {
        const LinesCase& c = GetParam();
        ResetTextWindow();
        ClearScreen();
        for (int row = 1; row <= 25; ++row)
            WriteTextAt("row " + std::to_string(row), row, 1, row % 7 + 1);
        SetTextWindow(c.top, c.bottom);
        if (c.wrapDue) {
            Locate(c.cursorRow - 1, 1);
            Print(std::string(80, '='));
        } else {
            Locate(c.cursorRow, 1);
        }
        SetColour(7, 0);
    }
    std::string Snapshot() {
        std::string cells = platform.Screen();
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                cells += static_cast<char>(platform.Attribute(row, column));
        Print("*");  // the cursor and whether a wrap was due
        return cells + platform.Screen();
    }
};

TEST_P(PrintLinesTest, LeaveTheScreenAsOneByOne) {
    const LinesCase& c = GetParam();
    Prepare();
    for (const std::string& line : c.lines) PrintLine(line);
    const std::string oneByOne = Snapshot();
    Prepare();
    const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    PrintLines(views);
    EXPECT_EQ(Snapshot(), oneByOne);
}

const std::string kFull(80, 'f');

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLinesTest,
    ::testing::Values(LinesCase{"FewerThanTheWindow", 1, 23, 23, {"a", "bb", "", "ccc"}},
                      LinesCase{"AsManyAsTheWindow", 5, 8, 8, {"a", "b", "c", "d"}},
                      LinesCase{"MoreThanTheWindow", 5, 8, 8, {"a", "b", "c", "d", "e", "f"}},
                      LinesCase{"FullRows", 3, 23, 23, {kFull, "x", kFull}},
                      LinesCase{"OneRowWindow", 12, 12, 12, {"a", "b"}},
                      LinesCase{"AboveTheBottom", 1, 23, 20, {"a", "b", "c", "d", "e"}},
                      LinesCase{"LongerThanARow", 1, 23, 23, {"a", kFull + "wrapped", "b"}},
                      LinesCase{"WrapDue", 1, 23, 23, {"a", "b"}, true}),
    [](const auto& info) { return std::string(info.param.name); });
// The screen as every listing starts: a row of letters on each row, the window rows
// 3..23, the cursor on the row given, the listing's own colour.
void StartListing(int row) {
    ResetTextWindow();
    for (int r = 1; r <= platform::TextDisplay::kRows; ++r)
        WriteTextAt(std::string(80, static_cast<char>('a' + r)), r, 1, 7);
    SetTextWindow(3, 23);
    Locate(row, 1);
    SetColour(14, 1);
}

struct Listing {
    const char* name;
    int startRow;
    std::vector<std::string> lines;
};

std::vector<std::string> Lines(int count, size_t length) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(std::string(length + i % 3, static_cast<char>('A' + i % 26)));
    return lines;
}

std::vector<std::string> MixedLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) {
        const size_t lengths[] = {0, 12, 80, 81, 200, 159, 160};
        lines.push_back(std::string(lengths[i % 7], static_cast<char>('0' + i % 10)));
    }
    return lines;
}

// Held lines, drawn at the end, leave the cells, colours and cursor that printing each
// line leaves.
TEST_F(ScreenTextTest, AListingEndsWithTheCellsOfItsLinesPrinted) {
    const Listing listings[] = {
        {"three lines, no scroll", 5, Lines(3, 10)},
        {"a hundred lines from the window's foot", 22, Lines(100, 30)},
        {"a window's worth from its top", 3, Lines(21, 5)},
        {"two windows' worth less one from its top", 3, Lines(40, 5)},
        {"two windows' worth from its top", 3, Lines(41, 5)},
        {"empty, full and wrapping lines", 22, MixedLines()},
        {"one line of four rows", 23, {std::string(320, 'w')}},
    };
    for (const Listing& listing : listings) {
        SCOPED_TRACE(listing.name);
        StartListing(listing.startRow);
        for (const std::string& line : listing.lines) PrintLine(line);
        const platform::TextDisplay printed = platform::Display();
        StartListing(listing.startRow);
        for (const std::string& line : listing.lines) ListLine(line);
        ShowListing();
        EXPECT_EQ(platform::Display().cells, printed.cells) << platform.Screen();
        EXPECT_EQ(Cursor(), std::make_pair(printed.cursorRow, printed.cursorColumn));
    }
}

// A line not starting at column 1 is printed at once; the held lines are drawn by the
// next printing, a key wait, a look at the keyboard that shows the screen, and without
// either when the terminal is to show the screen again, 40 ms after it last did.
TEST_F(ScreenTextTest, AListingIsDrawnBeforeOtherOutputAndEvery40Ms) {
    StartListing(10);
    Print("at ");
    ListLine("once");
    EXPECT_EQ(platform.Text(10, 1, 7), "at once");
    ListLine("held");
    EXPECT_EQ(platform.Text(11, 1, 4), "llll");
    Print("then");
    EXPECT_EQ(platform.Text(11, 1, 5), "heldl");
    EXPECT_EQ(platform.Text(12, 1, 5), "thenm");

    StartListing(3);
    EXPECT_EQ(ReadTypedKeyNoWait(), 0);  // the terminal shows the screen
    for (int i = 0; i < 50; ++i) ListLine("line " + std::to_string(i));
    EXPECT_EQ(platform.Text(3, 1, 4), "dddd");
    platform.AdvanceTime(40);
    for (int i = 50; i < 100; ++i) ListLine("line " + std::to_string(i));
    EXPECT_EQ(platform.Text(22, 1, 8), "line 99 ");

    StartListing(3);
    EXPECT_EQ(ReadTypedKeyNoWait(), 0);
    ListLine("before the look");
    platform.AdvanceTime(39);
    EXPECT_EQ(ReadTypedKeyNoWait(), 0);
    EXPECT_EQ(platform.Text(3, 1, 4), "dddd");
    platform.AdvanceTime(1);
    EXPECT_EQ(ReadTypedKeyNoWait(), 0);
    EXPECT_EQ(platform.Text(3, 1, 16), "before the lookd");

    StartListing(3);
    ListLine("before the key");
    platform.Key('x');
    EXPECT_EQ(ReadTypedKey(), 'x');
    EXPECT_EQ(platform.Text(3, 1, 15), "before the keyd");
}

}  // namespace
}  // namespace console
