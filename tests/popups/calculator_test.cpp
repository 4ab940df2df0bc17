/*
 * Drives the pop-up calculator and its entry field with queued keys and compares screen cells,
 * printed tape, bells and print jobs with expected values. The fixture owns a headless platform;
 * Run queues a key script, calls Calculator and returns false when the keys give out first, which
 * leaves the open window on the screen to be read. The printer test starts the calculator through
 * the platform instead, because it has to change the printer's state between keys. The last tests
 * call CalcEntryField on its own.
 */
#include "popups/calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text_display.h"
#include "support/headless.h"

namespace popups {
namespace {

namespace key = headless::key;

// The window is 22 cells wide, so it covers columns 30 to 51 and rows 4 to 21. Calculator gets the
// top left corner only; kBottom has to match the height it draws.
constexpr int kTop = 4, kLeft = 30, kBottom = 21;
// Must agree with the 10 and 5 handed to Calculator: 5 * 16 + 10 = 90 = 0x5A.
constexpr int kWindowColour = 0x5A;  // light green on magenta
constexpr int kEntryColour = 112;

// Key scripts: characters type themselves, except '!' F7, 'H' Home, 'E' End, 'I' Ins,
// 'D' Del, 'L' Left and 'R' Right.
std::vector<int16_t> Keys(std::string_view script) {
    // The characters mapped here cannot be typed as themselves, so scripts keep to lower case or
    // to unmapped capitals such as 'Q'.
    std::vector<int16_t> keys;
    for (const char c : script) {
        switch (c) {
            case '!':
                keys.push_back(key::F7);
                break;
            case 'H':
                keys.push_back(key::Home);
                break;
            case 'E':
                keys.push_back(key::End);
                break;
            case 'I':
                keys.push_back(key::Ins);
                break;
            case 'D':
                keys.push_back(key::Del);
                break;
            case 'L':
                keys.push_back(key::Left);
                break;
            case 'R':
                keys.push_back(key::Right);
                break;
            default:
                // Enter, Backspace and Esc arrive here as '\r', '\b' and '\x1b'. The cast keeps a
                // character above 0x7F from becoming a negative key code where char is signed.
                keys.push_back(static_cast<unsigned char>(c));
        }
    }
    return keys;
}

std::string Blanks(int count) {
    return std::string(count, ' ');
}

// What a work-area row shows from column left + 3: the operator or "=" and the
// number right-aligned to column left + 17, where entries and totals both end.
std::string Line(char mark, std::string_view number) {
    // The mark and 14 cells make up the 15 that WorkRow reads: "12.50" gets 9 blanks,
    // "-9999999999.00" none. A longer number would make the count negative, which std::string
    // takes as a huge size and answers with an exception.
    return mark + Blanks(14 - static_cast<int>(number.size())) + std::string(number);
}

const std::string kEndPrompt = "\xb5(A)nother / (Q)uit\xc6";

class CalculatorTest : public ::testing::Test {
  protected:
    headless::Platform platform;

    void Queue(std::string_view script) {
        for (const int16_t code : Keys(script)) platform.Key(code);
    }
    // True when the calculator closed; false when it still waited for a key.
    bool Run(std::string_view script) {
        Queue(script);
        try {
            Calculator(kTop, kLeft, 10, 5);
            return true;
        } catch (const headless::ScriptEnded&) {
            return false;
        }
    }
    std::string WorkRow(int row) const { return platform.Text(row, kLeft + 3, 15); }
    std::string BottomBorder() const { return platform.Text(kBottom, kLeft + 1, 20); }
};

struct Session {
    const char* name;
    const char* keys;
    std::vector<std::pair<int, std::string>> rows;  // screen row, WorkRow text
    bool ended;                                     // waits at "(A)nother / (Q)uit"
    // Compared byte for byte. Numbers end in column 24: 19 blanks and "12.50", or 8 blanks, "+",
    // 11 blanks and "7.25".
    std::string tape;
    int bells;
};

// The key that ends an entry also marks the next line. After "5=" that line is marked "=", so an
// entry there leaves the total alone and ends the sum: "5=3+" shows 3.00 and then 5.00 again.
TEST_F(CalculatorTest, SessionsShowTheTotalsAndPrintTheTape) {
    // Until the window scrolls, line n takes rows 2n + 4 and 2n + 5, the entry above its total.
    // Nine entries need two scrolls of two rows, which brings the third total, 3.00, from row 11
    // to row 7 and leaves the last pair on rows 19 and 20. An operator goes on the tape when it is
    // pressed, before its number, which is why some tapes end in a bare "=" or "+". Overflow rings
    // the bell twice, a refused entry once.
    const Session sessions[] = {
        {"a sum on the tape",
         "!12.50+7.25\r",
         {{6, Line(' ', "12.50")},
          {7, Line(' ', "12.50")},
          {8, Line('+', "7.25")},
          {9, Line('=', "19.75")}},
         true,
         Blanks(19) + "12.50\r\n" + Blanks(19) + "12.50 *\r\n" + Blanks(8) + "+" + Blanks(11) +
             "7.25\r\n" + Blanks(8) + "= " + Blanks(9) + "19.75 *\r\n",
         0},
        {"division by zero marks the total, the next line goes on from 0",
         "!10/0+5=",
         {{9, "=" + Blanks(13) + "\xec"}, {11, Line('=', "5.00")}, {12, Line('=', "")}},
         false,
         Blanks(19) + "10.00\r\n" + Blanks(19) + "10.00 *\r\n" + Blanks(8) + "/" + Blanks(11) +
             "0.00\r\n" + Blanks(8) + "= " + Blanks(13) + "\xec\r\n" + Blanks(8) + "+" +
             Blanks(11) + "5.00\r\n" + Blanks(8) + "= " + Blanks(10) + "5.00 *\r\n" + Blanks(8) +
             "=",
         0},
        {"ten nines times ten overflow the display, not the tape",
         "!9999999999*10\r",
         {{7, Line(' ', "9999999999.00")}, {9, "=" + std::string(14, '%')}},
         true,
         Blanks(11) + "9999999999.00\r\n" + Blanks(11) + "9999999999.00 *\r\n" + Blanks(8) + "*" +
             Blanks(10) + "10.00\r\n" + Blanks(8) + "= 99999999990.00 *\r\n",
         2},
        {"an entry of eleven nines is refused until one is taken back",
         "99999999999+\b+",
         {{6, Line(' ', "9999999999.00")}, {7, Line(' ', "9999999999.00")}},
         false,
         "",
         1},
        {"a pending equals shows the total again and ends",
         "5=3+",
         {{7, Line(' ', "5.00")}, {8, Line('=', "3.00")}, {9, Line('=', "5.00")}},
         true,
         "",
         0},
        {"Enter on the first line goes on to a second",
         "7\r2\r",
         {{7, Line(' ', "7.00")}, {8, Line('=', "2.00")}, {9, Line('=', "7.00")}},
         true,
         "",
         0},
        {"a negative total keeps its sign", "5-8\r", {{9, Line('=', "-3.00")}}, true, "", 0},
        {"a large negative total is overflow too",
         "0-9999999999*9999999999\r",
         {{11, "=" + std::string(14, '%')}},
         true,
         "",
         2},
        {"a negative total too wide for its field is overflow",
         "0-9999999999-9999999999\r",
         {{9, Line('=', "-9999999999.00")}, {11, "=" + std::string(14, '%')}},
         true,
         "",
         2},
        {"the work area scrolls by two rows after seven lines",
         "1+1+1+1+1+1+1+1+1\r",
         {{6, Line('+', "1.00")},
          {7, Line('=', "3.00")},
          {18, Line('=', "8.00")},
          {19, Line('+', "1.00")},
          {20, Line('=', "9.00")}},
         true,
         "",
         0},
        {"F7 again switches the tape off",
         "!1+!2\r",
         {{9, Line('=', "3.00")}},
         true,
         Blanks(20) + "1.00\r\n" + Blanks(20) + "1.00 *\r\n" + Blanks(8) + "+",
         0},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        // The sessions share one platform, so screen, tape and bell count are emptied here;
        // otherwise the bells and tape of one session would count towards the next.
        platform::Display() = platform::TextDisplay{};
        platform.printed.clear();
        platform.bells = 0;
        EXPECT_FALSE(Run(s.keys));
        for (const auto& [row, text] : s.rows) EXPECT_EQ(WorkRow(row), text) << "row " << row;
        EXPECT_EQ(BottomBorder() == kEndPrompt, s.ended) << BottomBorder();
        EXPECT_EQ(platform.printed, s.tape);
        EXPECT_EQ(platform.bells, s.bells);
    }
}

TEST_F(CalculatorTest, OpensItsWindowAndPutsBackEverythingItCovered) {
    platform::TextDisplay& display = platform::Display();
    // Factors 7 and 13, cut to a byte, make nearby cells differ, also from row to row: 80 * 7 =
    // 560, which is 48 modulo 256. A cell put back slightly out of place therefore shows.
    for (size_t i = 0; i < display.cells.size(); ++i)
        display.cells[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13)};
    display.cursorRow = 10;
    display.cursorColumn = 40;
    display.cursorVisible = true;
    display.blockCursor = true;
    const platform::TextDisplay before = display;

    EXPECT_FALSE(Run(""));
    EXPECT_EQ(platform.Text(kTop, kLeft, 22),
              "\xc9\xcd\xcd\xcd\xb5 Calculator \xc6\xcd\xcd\xcd\xbb");
    EXPECT_EQ(platform.Text(kBottom, kLeft, 22), "\xc8\xcd\xb5 F7 for Printer \xc6\xcd\xbc");
    EXPECT_EQ(platform.Attribute(kTop + 8, kLeft + 10), kWindowColour);
    EXPECT_EQ(platform.Attribute(kBottom, kLeft + 21), kWindowColour);
    EXPECT_EQ(platform.Text(kTop + 2, kLeft + 5, 13), Blanks(13));
    EXPECT_EQ(platform.Attribute(kTop + 2, kLeft + 5), kEntryColour);
    EXPECT_EQ(platform.Attribute(kTop + 2, kLeft + 17), kEntryColour);
    EXPECT_EQ(platform.Attribute(kTop + 2, kLeft + 18), kWindowColour);
    EXPECT_EQ(display.At(kTop, kLeft - 1), before.At(kTop, kLeft - 1));
    EXPECT_EQ(display.At(kBottom + 1, kLeft), before.At(kBottom + 1, kLeft));

    for (const char* keys : {"12+3\rq", "12+\x1b", "!2+3\rQ", "4+1\ra5+\x1b"}) {
        SCOPED_TRACE(keys);
        // The run with no keys left its window open, so the screen must be set back before the
        // first script as well.
        display = before;
        ASSERT_TRUE(Run(keys)) << "the calculator closed";
        EXPECT_EQ(display.cells, before.cells);
        EXPECT_EQ(display.cursorRow, 10);
        EXPECT_EQ(display.cursorColumn, 40);
        EXPECT_TRUE(display.cursorVisible);
        EXPECT_TRUE(display.blockCursor);
    }
}

TEST_F(CalculatorTest, AnotherStartsAfreshAndKeepsTheTape) {
    EXPECT_FALSE(Run("!12+7\rx9a"));
    for (int row = kTop + 1; row < kBottom; ++row) {
        EXPECT_EQ(platform.Text(row, kLeft + 1, 20), Blanks(20)) << "row " << row;
        EXPECT_EQ(platform.Attribute(row, kLeft + 1), kWindowColour);
    }
    EXPECT_EQ(BottomBorder(), std::string(6, '\xcd') + "\xb5 Print \xc6" + std::string(5, '\xcd'));

    platform.printed.clear();
    // A new call starts with the tape off, so the script needs its own F7. The 19 from 12 + 7 must
    // not carry over: the last total has to be 3 + 4 = 7.00.
    EXPECT_FALSE(Run("!12+7\ra3+4\r"));
    const std::string last = Blanks(8) + "= " + Blanks(10) + "7.00 *\r\n";
    EXPECT_TRUE(platform.printed.ends_with(last)) << platform.printed;
    EXPECT_NE(platform.printed.find(Blanks(20) + "3.00\r\n"), std::string::npos);
}

TEST_F(CalculatorTest, LeavingEndsThePrinterLineAndTheJob) {
    ASSERT_TRUE(Run("!2+\x1b"));
    EXPECT_EQ(platform.printed,
              Blanks(20) + "2.00\r\n" + Blanks(20) + "2.00 *\r\n" + Blanks(8) + "+\r\n");
    EXPECT_EQ(platform.printJobs, 1);

    // Only the text is cleared. The job count keeps its 1, so an unchanged count shows that the
    // second run started no job.
    platform.printed.clear();
    ASSERT_TRUE(Run("2+3\rq"));
    EXPECT_EQ(platform.printed, "");
    EXPECT_EQ(platform.printJobs, 1) << "no tape, no job";
}

TEST_F(CalculatorTest, PrinterNotReadyIsAskedForUntilItAnswersOrAKeyIsPressed) {
    platform.SetPrinterReady(false);
    // Calculator runs while the test goes on, so WaitIdle has to follow each change before the
    // screen or the tape is read; without it the check could come too early.
    platform.Start([] {
        Calculator(kTop, kLeft, 10, 5);
        return 0;
    });
    platform.Key(key::F7);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.Text(kBottom, kLeft + 2, 19), "\xb5 Turn printer on \xc6");
    platform.Key('x');
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.Text(kTop + 2, kLeft + 5, 13), Blanks(13)) << "the same line again";
    platform.SetPrinterReady(true);
    Queue("4+");
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.printed, "") << "the tape stayed off";

    platform.SetPrinterReady(false);
    platform.Key(key::F7);
    ASSERT_TRUE(platform.WaitIdle());
    platform.SetPrinterReady(true);
    // No key is pressed this time: the wait notices the printer by itself as time passes, so the
    // clock has to be moved on.
    platform.AdvanceTime(250);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(BottomBorder(), std::string(6, '\xcd') + "\xb5 Print \xc6" + std::string(5, '\xcd'));
    // The "+" was pressed before the tape came on, so 1.00 is printed without an operator, while
    // the total still counts the unprinted 4: 4 + 1 = 5.00.
    Queue("1\r");
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.printed,
              Blanks(20) + "1.00\r\n" + Blanks(8) + "= " + Blanks(10) + "5.00 *\r\n");
    platform.Stop();
}

struct FieldCase {
    const char* name;
    const char* keys;
    std::string text;
    int column;  // the cursor column handed back
};

TEST_F(CalculatorTest, EntryFieldEditsTheCellsOnTheScreen) {
    // The field covers columns 20 to 32. "1.000000000009" has 14 characters for 13 cells, so its
    // final 9 overwrites the 0 in column 32. When that last cell is filled, the first Backspace
    // blanks it without moving and the second goes on to column 31; elsewhere Backspace steps left
    // first.
    const FieldCase cases[] = {
        {"typing overwrites", "123H9\r", "923", 21},
        {"Ins shifts the rest right", "123HI9\r", "9123", 21},
        {"Backspace blanks the one before, no shifting", "123L\b\r", "1 3", 21},
        {"Del pulls the rest left", "12345HD\r", "2345", 20},
        {"typing stops in the last cell", "1.000000000009\r", "1.00000000009", 32},
        {"Backspace in the last cell takes the one under the cursor first", "1.00000000002\b\b\r",
         "1.000000000", 31},
        {"End goes behind the last character", "12HE5\r", "125", 23},
        {"End on a full field stays in the last cell", "1.00000000002HE7\r", "1.00000000007", 32},
        {"Left stops in the first cell", "LL5\r", "5", 21},
        {"Right stops in the last cell", "RRRRRRRRRRRRRRRR7\r", Blanks(12) + "7", 32},
        {"Backspace in the first cell does nothing", "\b\b8\r", "8", 21},
        {"other keys are ignored", "1a2 x,3\r", "123", 23},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The filling shows that the field blanks its own 13 cells before editing and leaves the
        // 14th, still X in colour 7, alone.
        platform::Display().cells.fill({'X', 7});
        Queue(c.keys);
        int result = 0, column = 20;
        std::string entry;
        CalcEntryField(kEntryColour, result, entry, 10, column);
        std::string expected = c.text;
        expected.resize(13, ' ');
        EXPECT_EQ(entry, expected);
        EXPECT_EQ(platform.Text(10, 20, 14), expected + "X");
        EXPECT_EQ(result, kCalcEnter);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(platform.Attribute(10, 20), kEntryColour);
        EXPECT_EQ(platform.Attribute(10, 32), kEntryColour);
        EXPECT_EQ(platform.Attribute(10, 33), 7);
    }
}

TEST_F(CalculatorTest, EntryFieldEndsOnEachOperatorEnterEscAndF7) {
    const std::pair<int16_t, int> endings[] = {
        {'+', kCalcPlus},   {'-', kCalcMinus},       {'*', kCalcTimes},        {'/', kCalcDivide},
        {'=', kCalcEquals}, {key::F7, kCalcPrinter}, {key::Enter, kCalcEnter}, {key::Esc, kCalcEsc},
    };
    for (const auto& [code, expected] : endings) {
        SCOPED_TRACE(expected);
        platform.Type("4.5");
        platform.Key(code);
        int result = 0, column = 35;
        std::string entry;
        CalcEntryField(kEntryColour, result, entry, 6, column);
        EXPECT_EQ(result, expected);
        EXPECT_EQ(entry, "4.5" + Blanks(10));
        EXPECT_EQ(column, 38);
    }
    // Counted from zero so that a refusal would show: 10000000000 is the limit itself, while the
    // session with 99999999999 rings and has to take a digit back.
    platform.bells = 0;
    platform.Type("10000000000=");  // exactly the largest entry is taken
    int result = 0, column = 35;
    std::string entry;
    CalcEntryField(kEntryColour, result, entry, 6, column);
    EXPECT_EQ(result, kCalcEquals);
    EXPECT_EQ(platform.bells, 0);
}

}  // namespace
}  // namespace popups
