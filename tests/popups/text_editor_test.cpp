/*
 * Drives EditText with keys and clicks scripted on a headless platform, then checks the text
 * array, the EditRecord, the returned key and action, and the screen cells. A typical test calls
 * Open, places the cursor through the record, queues input with Press or Type, and lets Run call
 * EditText until the script is used up. The array, record, key and action live in the fixture and
 * carry the editor's state from one call to the next, so a test can change the record between
 * calls. Open has to come first, since the other helpers continue the window it started; the modal
 * test instead queues its whole script before a single call. Parameterized fixtures put the same
 * steps through tables of cases.
 */
#include "popups/text_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "platform/text_display.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace popups {
namespace {

namespace key = headless::key;
using Lines = std::vector<std::string>;

constexpr int kTop = 5, kLeft = 5;  // the memo pad's window corner
constexpr int kColour = 23;

// Puts single blanks between the copies and none at the ends, so the length is easy to work out:
// Words("word", 11) has 11 * 4 + 10 = 54 characters.
std::string Words(std::string_view word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string(word);
    return text;
}

class TextEditor : public ::testing::Test {
  protected:
    void SetUp() override { console::ResetConsole(); }

    // Opens the memo pad's window (14 x 70 at row 5, column 5) on the lines given,
    // from element 1 on, in an array of that many elements.
    void Open(const Lines& lines, int wrap, int elements = 200) {
        // Element 0 is a spare so that line numbers and indexes agree. The elements after the
        // given lines stay empty, and a test that passes as many lines as elements starts with a
        // full array. There must not be more lines than elements.
        text.assign(elements + 1, "");
        for (size_t i = 0; i < lines.size(); ++i) text[i + 1] = lines[i];
        record.rows = 14;
        record.columns = 70;
        record.wrapColumn = static_cast<int16_t>(wrap);
        record.tabWidth = 4;
        record.colour = kColour;
        record.notUsed = -1;
        // The window's corner is taken from the console cursor when the editor opens, so this has
        // to come before the call.
        console::Locate(kTop, kLeft);
        action = kEditOpen;
        EditText(text, key, action, record);
        // A failed ASSERT in a helper returns from the helper only; the test that called Open
        // would still go on.
        ASSERT_EQ(action, kEditKey);
    }

    // Polling mode, as the memo pad runs it: one call per key until the script ran out.
    void Run() {
        // Stops after three calls in a row that bring neither a key nor a pending click. A click
        // is recorded by one call and acted on by the next, so a call that leaves clickCount set
        // must not count as idle.
        for (int idle = 0; idle < 3;) {
            EditText(text, key, action, record);
            idle = key.empty() && record.clickCount == 0 ? idle + 1 : 0;
        }
    }
    // Queues all the presses before running, so the editor gets them as one burst. The screen and
    // the record can be checked only after the last of them.
    void Press(int16_t code, int times = 1) {
        for (int i = 0; i < times; ++i) platform.Key(code);
        Run();
    }
    void Type(std::string_view typed) {
        platform.Type(typed);
        Run();
    }
    // Changes the record only; the editor takes up the new position at its next call, and until
    // then the display still shows the old one.
    void Cursor(int line, int column) {
        record.cursorLine = static_cast<int16_t>(line);
        record.cursorColumn = static_cast<int16_t>(column);
    }
    void ExpectCursor(int line, int column) {
        EXPECT_EQ(record.cursorLine, line);
        EXPECT_EQ(record.cursorColumn, column);
    }
    // Takes a line number counted from 1 and copies count elements. The range must end inside the
    // array, as nothing here checks it.
    Lines Text(int from, int count) const {
        return Lines(text.begin() + from, text.begin() + from + count);
    }
    // The window row as shown: 70 cells.
    std::string Shown(int windowRow) const {
        return platform.Text(kTop + windowRow - 1, kLeft, 70);
    }
    // Cuts or fills to the full window width, so a comparison with Shown also fails on old
    // characters left behind the end of the text.
    static std::string Padded(std::string_view s) {
        std::string cells(s.substr(0, 70));
        cells.resize(70, ' ');
        return cells;
    }

    headless::Platform platform;
    Lines text;
    EditRecord record;
    // Has the same name as the namespace alias above. In front of :: the lookup considers only
    // namespaces, types and templates, so key::Del still reaches the alias, while key alone means
    // this string.
    std::string key;
    // Goes both ways: a test puts a command in, and the editor hands back what the next call
    // should do, kEditKey after opening or reformatting and kEditOpen after closing.
    int action = kEditOpen;
};

TEST_F(TextEditor, OpenDrawsTheWindowAtTheCursor) {
    Open({"first line", "second line"}, 60);
    EXPECT_EQ(record.topRow, kTop);
    EXPECT_EQ(record.leftColumn, kLeft);
    EXPECT_EQ(record.linesInUse, 2);
    EXPECT_EQ(record.insertMode, -1) << "0 is taken as insert";
    EXPECT_EQ(Shown(1), Padded("first line"));
    EXPECT_EQ(Shown(2), Padded("second line"));
    EXPECT_EQ(Shown(14), Padded(""));
    // Row 18, column 74 is the bottom right cell of the 14 x 70 window, so the colour must have
    // filled it to the last corner.
    EXPECT_EQ(platform.Attribute(kTop + 13, kLeft + 69), kColour);
    EXPECT_EQ(platform.Text(kTop, kLeft - 1, 1), " ") << "nothing left of the window";
    EXPECT_TRUE(platform::Display().cursorVisible);
    EXPECT_EQ(key, "");
}

struct WrapCase {
    const char* name;
    const char* next;  // the line after the one typed in
    Lines expected;    // lines 2.. afterwards
};

class WrapAtTheMargin : public TextEditor, public ::testing::WithParamInterface<WrapCase> {};

// Typing past column 60 moves the last word down: into a line of its own before an
// empty or indented line, else in front of the next line.
TEST_P(WrapAtTheMargin, MovesTheLastWord) {
    // The "s" still fits in column 60; the "!" would need column 61 and sets off the wrap.
    const std::string line = Words("word", 11) + " tail";  // 59 characters
    Open({line, GetParam().next, "  end"}, 60);
    Cursor(1, 60);
    Type("s!");
    // The blank in front of the moved word goes too, so the line ends without a trailing blank.
    EXPECT_EQ(text[1], Words("word", 11));
    const Lines& expected = GetParam().expected;
    EXPECT_EQ(Text(2, expected.size()), expected);
    ExpectCursor(2, 7);
    EXPECT_EQ(record.changed, -1);
    EXPECT_EQ(Shown(1), Padded(text[1]));
    EXPECT_EQ(Shown(2), Padded(text[2]));
    EXPECT_EQ(Shown(3), Padded(text[3]));
    EXPECT_EQ(platform::Display().cursorRow, kTop + 1);
    EXPECT_EQ(platform::Display().cursorColumn, kLeft + 6);
}

// In the last case the "!" ends a sentence, so two blanks separate "tails!" from the words it is
// put in front of.
INSTANTIATE_TEST_SUITE_P(
    TextEditor, WrapAtTheMargin,
    ::testing::Values(
        WrapCase{"OwnLineBeforeAnEmptyLine", "", {"tails!", "", "  end"}},
        WrapCase{"OwnLineBeforeAnIndentedLine", "  indented", {"tails!", "  indented", "  end"}},
        WrapCase{"InFrontOfTheNextLine", "next words", {"tails!  next words", "  end"}}),
    headless::CaseName());

TEST_F(TextEditor, TypingALongWordBreaksItAtTheMargin) {
    Open({}, 10);
    Type("abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(Text(1, 4), (Lines{"abcdefghij", "klmnopqrst", "uvwxy", ""}));
    ExpectCursor(3, 6);
}

TEST_F(TextEditor, DeletionPullsTheParagraphUp) {
    Open({"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh", "iiii", "", "next para"}, 20);
    Cursor(1, 6);
    Press(key::Del, 5);
    EXPECT_EQ(Text(1, 5),
              (Lines{"aaaa cccc dddd eeee", "ffff gggg hhhh iiii", "", "next para", ""}));
    EXPECT_EQ(record.linesInUse, 4);
    ExpectCursor(1, 6);
    EXPECT_EQ(Shown(2), Padded("ffff gggg hhhh iiii"));
    EXPECT_EQ(Shown(3), Padded(""));
}

TEST_F(TextEditor, BackspacePullsUpToo) {
    Open({"aaaa bbbb cccc dddd", "eeee ffff"}, 20);
    Cursor(1, 10);
    // Removes "bbbb" but leaves both blanks around it. The remaining 15 characters, a blank and
    // "eeee" make exactly 20, which shows that the margin column itself may be filled.
    Press(key::Backspace, 4);
    EXPECT_EQ(Text(1, 2), (Lines{"aaaa  cccc dddd eeee", "ffff"}));
}

// A short line with room for more than one word of the next ends its paragraph: the
// lines of a letter stay as they are.
TEST_F(TextEditor, ShortLinesStayApart) {
    const Lines letter = {"Dear Sirs,", "Thanks for the radio.", "Yours truly"};
    Open(letter, 60);
    EXPECT_EQ(Text(1, 3), letter) << "opening reformats without joining them";
    Cursor(1, 5);
    // A deletion also looks for words to pull up, so this checks the rule on an edited line and
    // not just at opening.
    Press(key::Del);
    EXPECT_EQ(Text(1, 3), (Lines{"DearSirs,", "Thanks for the radio.", "Yours truly"}));
}

// Reformatting wraps first and then pulls up: the word that the wrap moved down
// with the double blank goes back up after a single one.
TEST_F(TextEditor, ReformatWrapsBeforePullingUp) {
    Open({"bb  ffffff? cc"}, 10);
    EXPECT_EQ(Text(1, 3), (Lines{"bb ffffff?", "cc", ""}));
}

TEST_F(TextEditor, WidenedMarginReflowsWrappedLines) {
    Open({"aaaa bbbb", "cccc dddd", "eeee", "", "short", "lines"}, 10);
    // At margin 10 no line had room for the first word of the next one, even "short lines" needing
    // 11 columns, so these lines join at margin 20 where the short lines of a letter would not.
    // The blank line still keeps the two paragraphs apart.
    record.wrapColumn = 20;
    action = kEditReformat;
    EditText(text, key, action, record);
    EXPECT_EQ(action, kEditKey);
    EXPECT_EQ(Text(1, 6), (Lines{"aaaa bbbb cccc dddd", "eeee", "", "short lines", "", ""}));
}

struct JoinCase {
    const char* name;
    const char* previous;
    const char* joined;
    int column;
};

class BackspaceInColumnOne : public TextEditor, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(BackspaceInColumnOne, JoinsWithTheSentenceGap) {
    // Wrap column 0 turns wrapping off, so the result shows the join alone, with no reflow after
    // it.
    Open({"one", "two", "three", GetParam().previous, "next", "after"}, 0);
    Cursor(5, 1);
    Press(key::Backspace);
    EXPECT_EQ(Text(4, 3), (Lines{GetParam().joined, "after", ""}));
    EXPECT_EQ(record.linesInUse, 5);
    ExpectCursor(4, GetParam().column);
    EXPECT_EQ(Shown(4), Padded(GetParam().joined));
    EXPECT_EQ(Shown(5), Padded("after"));
}

// The column is where the moved text begins, which is where the cursor must land: "Really?" has 7
// characters and gets two blanks, so "next" starts in column 10. A blank already at the end counts
// as the gap, and an empty line needs none.
INSTANTIATE_TEST_SUITE_P(
    TextEditor, BackspaceInColumnOne,
    ::testing::Values(JoinCase{"AfterAWordOneBlank", "ends here", "ends here next", 11},
                      JoinCase{"AfterAQuestionMarkTwoBlanks", "Really?", "Really?  next", 10},
                      JoinCase{"AfterAFullStopTwoBlanks", "Stop.", "Stop.  next", 8},
                      JoinCase{"AfterABlankNoneAdded", "blank ", "blank next", 7},
                      JoinCase{"OntoAnEmptyLine", "", "next", 1}),
    headless::CaseName());

TEST_F(TextEditor, BackspaceInTheFirstColumnOfTheFirstLineDoesNothing) {
    Open({"only"}, 0);
    Press(key::Backspace);
    EXPECT_EQ(text[1], "only");
    // The flag turns to -1 on a change, so 0 proves that the key was not taken as an edit.
    EXPECT_EQ(record.changed, 0);
}

struct EndCase {
    const char* name;
    const char* line;
    int column;
};

class EndKey : public TextEditor, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndKey, LeavesRoomForTheSentenceGap) {
    Open({GetParam().line}, 0);
    Press(key::End);
    EXPECT_EQ(record.cursorColumn, GetParam().column);
    EXPECT_EQ(platform::Display().cursorColumn, kLeft + GetParam().column - 1);
}

// End goes to where the next word would start: "Hello." has 6 characters and a gap of two, which
// gives column 9. "Hello" needs one blank and gives 7, as does "Hello ", which already has its
// blank.
INSTANTIATE_TEST_SUITE_P(TextEditor, EndKey,
                         ::testing::Values(EndCase{"AfterAFullStop", "Hello.", 9},
                                           EndCase{"AfterAnExclamationMark", "Hello!", 9},
                                           EndCase{"AfterAWord", "Hello", 7},
                                           EndCase{"AfterATrailingBlank", "Hello ", 7},
                                           EndCase{"EmptyLine", "", 1}),
                         headless::CaseName());

TEST_F(TextEditor, DelAtTheEndOfTheLastElementDoesNothing) {
    // With five elements there is no sixth line to join. The cursor is behind "last", where Del
    // would otherwise append the next line, so reading on would leave the array.
    Open({"a", "b", "c", "d", "last"}, 0, 5);
    Cursor(5, 9);
    Press(key::Del);
    EXPECT_EQ(text[5], "last");
    EXPECT_EQ(record.changed, 0);
}

struct DelJoinCase {
    const char* name;
    int column;
    const char* joined;
};

class DelAfterTheLineEnd : public TextEditor, public ::testing::WithParamInterface<DelJoinCase> {};

TEST_P(DelAfterTheLineEnd, AppendsTheNextLineWithoutItsIndent) {
    Open({"abc", "   def", "ghi"}, 0);
    Cursor(1, GetParam().column);
    Press(key::Del);
    EXPECT_EQ(Text(1, 3), (Lines{GetParam().joined, "ghi", ""}));
    EXPECT_EQ(record.linesInUse, 2);
}

// Column 4 is directly behind "abc", so nothing is filled in. From column 6 the two columns
// between are filled with blanks first, and "def" then starts at the cursor.
INSTANTIATE_TEST_SUITE_P(TextEditor, DelAfterTheLineEnd,
                         ::testing::Values(DelJoinCase{"AtTheLineEnd", 4, "abcdef"},
                                           DelJoinCase{"PastTheLineEndPadsToTheCursor", 6,
                                                       "abc  def"}),
                         headless::CaseName());

TEST_F(TextEditor, RightScrollsHorizontallyUpToColumn255) {
    std::string line;
    for (int i = 0; i < kMaxLineLength; ++i) line += static_cast<char>('a' + i % 26);
    Open({line, "second"}, 0);
    // From column 1, 69 steps reach column 70, the last one visible, so the window must not have
    // moved yet.
    Press(key::Right, 69);
    EXPECT_EQ(record.cursorColumn, 70);
    EXPECT_EQ(record.firstColumnShown, 1);
    Press(key::Right);
    EXPECT_EQ(record.firstColumnShown, 2) << "by the one column needed";
    EXPECT_EQ(Shown(1), line.substr(1, 70));
    EXPECT_EQ(Shown(2), Padded("econd"));
    // More presses than there are columns left: the cursor stops at 255, and the window then shows
    // columns 186 to 255.
    Press(key::Right, 200);
    ExpectCursor(1, 255);
    EXPECT_EQ(record.firstColumnShown, 186);
    EXPECT_EQ(Shown(1), line.substr(185, 70));
    EXPECT_EQ(Shown(2), Padded(""));
    EXPECT_EQ(platform::Display().cursorColumn, kLeft + 69);
    // The 70th step takes the cursor to 185, just left of the window. The window does not follow
    // by one column here: it jumps back so that the cursor is in its last column, 185 - 69 = 116.
    Press(key::Left, 70);
    EXPECT_EQ(record.cursorColumn, 185);
    EXPECT_EQ(record.firstColumnShown, 116) << "the cursor stays inside the window";
    EXPECT_EQ(Shown(1), line.substr(115, 70));
    Press(key::Home);
    EXPECT_EQ(record.firstColumnShown, 1);
    EXPECT_EQ(Shown(1), line.substr(0, 70));
}

TEST_F(TextEditor, TypingStopsAtColumn255) {
    Open({std::string(254, 'x')}, 0);
    Cursor(1, 255);
    // The "y" fills column 255 and the "z" is refused. The cursor may stand in column 256 after
    // typing, although the Right key stops at 255.
    Type("yz");
    EXPECT_EQ(text[1], std::string(254, 'x') + "y");
    EXPECT_EQ(record.cursorColumn, 256);
}

struct SplitCase {
    const char* name;
    const char* line;
    int column;
    Lines expected;
    int cursorColumn;
};

class EnterKey : public TextEditor, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(EnterKey, SplitsWithTheIndent) {
    Open({GetParam().line, "after it"}, 60);
    Cursor(1, GetParam().column);
    Press(key::Enter);
    const Lines& expected = GetParam().expected;
    // The two halves would fit on one line inside the margin of 60, so this also shows that Enter
    // is not undone by pulling the text up again.
    EXPECT_EQ(Text(1, expected.size()), expected);
    ExpectCursor(2, GetParam().cursorColumn);
}

// In "    item one two" the "two" starts in column 14; a split there drops the blank before it and
// repeats the indent of 4. At the end, column 17, the indent exists only as the cursor column: the
// new line is stored empty. On an empty line the cursor column itself serves as the indent.
INSTANTIATE_TEST_SUITE_P(
    TextEditor, EnterKey,
    ::testing::Values(SplitCase{"InsideTheTextKeepsTheIndent",
                                "    item one two",
                                14,
                                {"    item one", "    two", "after it"},
                                5},
                      SplitCase{"InsideTheIndentMovesTheWholeLine",
                                "    item one two",
                                3,
                                {"", "    item one two", "after it"},
                                5},
                      SplitCase{"AtTheEndPutsTheCursorAtTheIndent",
                                "    item one two",
                                17,
                                {"    item one two", "", "after it"},
                                5},
                      SplitCase{
                          "UnindentedLine", "plain text", 7, {"plain", "text", "after it"}, 1},
                      SplitCase{"BlankLineKeepsIndent", "", 9, {"", "", "after it"}, 9}),
    headless::CaseName());

TEST_F(TextEditor, EnterInOverwriteModeOnlyMovesDown) {
    Open({"  indented line", "after it"}, 60);
    Press(key::Ins);
    EXPECT_EQ(record.insertMode, 1);
    Cursor(1, 8);
    Press(key::Enter);
    EXPECT_EQ(Text(1, 3), (Lines{"  indented line", "after it", ""}));
    // Column 3 comes from the two blanks of the line being left, as "after it" has no indent of
    // its own.
    ExpectCursor(2, 3);
}

struct TabCase {
    const char* name;
    const char* line;
    int column;
    int16_t key;
    bool overwrite;
    const char* expected;
    int cursorColumn;
};

class TabStops : public TextEditor, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabStops, EveryFourColumns) {
    const TabCase& c = GetParam();
    Open({c.line}, 0);
    // Ins toggles, and Open leaves insert mode on, so one press gives overwrite mode.
    if (c.overwrite) Press(key::Ins);
    Cursor(1, c.column);
    Press(c.key);
    EXPECT_EQ(text[1], c.expected);
    EXPECT_EQ(record.cursorColumn, c.cursorColumn);
}

// With a tab width of 4 the stops are columns 1, 5 and 9. Tab in column 6 inserts three blanks to
// reach 9; Shift+Tab in column 7 removes columns 5 and 6, the "ef". On a stop, both keys go a full
// width to the neighbouring one.
INSTANTIATE_TEST_SUITE_P(
    TextEditor, TabStops,
    ::testing::Values(
        TabCase{"TabAtTheLineStartInserts", "abcdefgh", 1, key::Tab, false, "    abcdefgh", 5},
        TabCase{"TabInsideTheTextInsertsUpToTheNextStop", "abcdefgh", 6, key::Tab, false,
                "abcde   fgh", 9},
        TabCase{"TabOnAStopGoesToTheNextStop", "abcdefgh", 5, key::Tab, false, "abcd    efgh", 9},
        TabCase{"TabPastTheTextOnlyMoves", "abc", 5, key::Tab, false, "abc", 9},
        TabCase{"TabInOverwriteModeOnlyMoves", "abcdefgh", 3, key::Tab, true, "abcdefgh", 5},
        TabCase{"ShiftTabInsideTheTextRemovesBackToTheStop", "abcdefgh", 7, key::ShiftTab, false,
                "abcdgh", 5},
        TabCase{"ShiftTabOnAStopRemovesToThePreviousStop", "abcdefgh", 5, key::ShiftTab, false,
                "efgh", 1},
        TabCase{"ShiftTabInOverwriteModeOnlyMoves", "abcdefgh", 7, key::ShiftTab, true, "abcdefgh",
                5},
        TabCase{"ShiftTabInColumnOneStays", "abcdefgh", 1, key::ShiftTab, false, "abcdefgh", 1}),
    headless::CaseName());

TEST_F(TextEditor, TabStopBeyondTheMarginIsRefused) {
    Open({"abcdefgh"}, 10);
    Cursor(1, 9);
    // The next stop after column 9 is 13, beyond the margin of 10, so the cursor stays as well as
    // the text.
    Press(key::Tab);
    EXPECT_EQ(text[1], "abcdefgh");
    EXPECT_EQ(record.cursorColumn, 9);
}

TEST_F(TextEditor, CtrlPQuotesAControlCharacter) {
    Open({"ab", "keep"}, 0);
    Cursor(1, 2);
    // The quote has to outlast the idle calls that Run makes before the next key is queued.
    Press(key::CtrlP);
    Press(key::CtrlY);
    // The literal is split after \x19 because a hex escape takes in as many hex digits as follow,
    // and "b" is one.
    EXPECT_EQ(Text(1, 2), (Lines{"a\x19"
                                 "b",
                                 "keep"}))
        << "quoted Ctrl+Y deletes no line";
    Press(key::CtrlY);
    EXPECT_EQ(Text(1, 2), (Lines{"keep", ""}));
    Press(key::CtrlT);
    EXPECT_EQ(record.keyNotUsed, -1) << "an unquoted control code has no function";
    EXPECT_EQ(text[1], "keep");
}

TEST_F(TextEditor, HardBreakMarkBreaksTheLineAtTheNextReflow) {
    Open({}, 60);
    Type("Hello");
    Press(key::CtrlP);
    Press(key::CtrlT);
    Type("world");
    // Typing only stores the mark as a character and the line stays whole; the reformat below
    // splits it and leaves the mark at the start of the second line.
    EXPECT_EQ(text[1], "Hello\x14world");
    EXPECT_EQ(Shown(1), Padded("Hello\x14world"));
    action = kEditReformat;
    EditText(text, key, action, record);
    EXPECT_EQ(Text(1, 3), (Lines{"Hello", "\x14world", ""}));
    Cursor(1, 2);
    Press(key::Del);
    EXPECT_EQ(Text(1, 2), (Lines{"Hllo", "\x14world"})) << "the break stays";
}

TEST_F(TextEditor, ClickInsideTheWindowMovesTheCursor) {
    int mouse = 0;
    console::MouseReset(mouse);
    ASSERT_EQ(mouse, -1);
    Open({"one", "two", "three"}, 0);
    platform.Click(kTop + 2, kLeft + 7);
    // Called directly instead of through Run, so that the state between reading the click and
    // acting on it can be checked.
    EditText(text, key, action, record);  // reads the click
    EXPECT_EQ(record.clickCount, 1);
    EXPECT_EQ(record.clickRow, kTop + 2);
    EXPECT_EQ(record.clickColumn, kLeft + 7);
    EditText(text, key, action, record);
    // The length is needed because the key begins with a zero byte; without it the string would
    // end there and be empty.
    EXPECT_EQ(key, std::string("\0\3", 2));
    ExpectCursor(3, 8);
    EXPECT_EQ(record.clickCount, 0);
    EXPECT_EQ(platform::Display().cursorRow, kTop + 2);
    EXPECT_EQ(platform::Display().cursorColumn, kLeft + 7);
    Run();
    EXPECT_EQ(record.keyNotUsed, -1) << "the click's key has no function";

    platform.Click(kTop - 2, kLeft + 1);  // above the window
    Type("X");
    ExpectCursor(3, 9);
    // The click put the cursor in column 8, behind the five letters of "three", so typing fills
    // columns 6 and 7 with blanks. The click above the window has not moved it.
    EXPECT_EQ(text[3], "three  X");
}

struct PageCase {
    const char* name;
    int16_t key;
    int firstShown, cursor;                  // before
    int expectedFirstShown, expectedCursor;  // after
};

class Paging : public TextEditor, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Paging, MovesWindowAndCursor) {
    Lines lines;
    // The lines are far shorter than the margin, so opening and reformatting leave them apart and
    // element i keeps the text "line i".
    for (int i = 1; i <= 200; ++i) lines.push_back("line " + std::to_string(i));
    Open(lines, 60);
    const PageCase& c = GetParam();
    record.firstLineShown = static_cast<int16_t>(c.firstShown);
    Cursor(c.cursor, 1);
    action = kEditReformat;  // redraws the window there
    EditText(text, key, action, record);
    Press(c.key);
    EXPECT_EQ(record.firstLineShown, c.expectedFirstShown);
    EXPECT_EQ(record.cursorLine, c.expectedCursor);
    EXPECT_EQ(Shown(1), Padded(text[c.expectedFirstShown]));
    EXPECT_EQ(Shown(14), Padded(text[c.expectedFirstShown + 13]));
}

INSTANTIATE_TEST_SUITE_P(
    TextEditor, Paging,
    ::testing::Values(PageCase{"PgDnMovesAWindowDown", key::PgDn, 1, 3, 15, 17},
                      PageCase{"PgDnUpToTheLastWindow", key::PgDn, 172, 175, 186, 189},
                      PageCase{"PgDnStopsAtTheLastWindow", key::PgDn, 180, 185, 187, 192},
                      PageCase{"PgUpMovesAWindowUp", key::PgUp, 20, 25, 6, 11},
                      PageCase{"PgUpStopsAtTheFirstLine", key::PgUp, 5, 8, 1, 4},
                      PageCase{"PgUpAtTheTopStays", key::PgUp, 1, 4, 1, 4},
                      PageCase{"CtrlHomeGoesToTheTopRow", key::CtrlHome, 10, 15, 10, 10},
                      PageCase{"CtrlEndGoesToTheBottomRow", key::CtrlEnd, 10, 15, 10, 23},
                      PageCase{"CtrlPgUpGoesToLineOne", key::CtrlPgUp, 50, 55, 1, 1},
                      PageCase{"CtrlPgDnGoesToTheLastLineInUse", key::CtrlPgDn, 50, 55, 187, 200}),
    headless::CaseName());

TEST_F(TextEditor, DownPastTheBottomScrollsOneLine) {
    Lines lines;
    for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
    Open(lines, 60);
    Cursor(14, 1);
    Press(key::Down);
    EXPECT_EQ(record.firstLineShown, 2);
    EXPECT_EQ(Shown(1), Padded("line 2"));
    EXPECT_EQ(Shown(14), Padded("line 15"));
    Press(key::Up, 14);
    EXPECT_EQ(record.firstLineShown, 1);
    EXPECT_EQ(Shown(1), Padded("line 1"));
    EXPECT_EQ(Shown(14), Padded("line 14"));
}

struct WordCase {
    const char* name;
    int16_t key;
    int line, column;
    int expectedLine, expectedColumn;
};

class WordMoves : public TextEditor, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordMoves, StopAtWordStarts) {
    Open({"call (555) 010-2000 today", "next line"}, 0);
    const WordCase& c = GetParam();
    Cursor(c.line, c.column);
    Press(c.key);
    ExpectCursor(c.expectedLine, c.expectedColumn);
}

INSTANTIATE_TEST_SUITE_P(
    TextEditor, WordMoves,
    ::testing::Values(WordCase{"CtrlRightSkipsTheDelimiters", key::CtrlRight, 1, 1, 1, 7},
                      WordCase{"CtrlRightFromAWordToTheNext", key::CtrlRight, 1, 7, 1, 12},
                      WordCase{"CtrlRightFromTheLastWordToTheNextLine", key::CtrlRight, 1, 21, 2,
                               1},
                      WordCase{"CtrlRightOnTheLastLineGoesPastItsEnd", key::CtrlRight, 2, 6, 2, 10},
                      WordCase{"CtrlLeftToThePreviousWord", key::CtrlLeft, 1, 12, 1, 7},
                      WordCase{"CtrlLeftInsideAWordToItsStart", key::CtrlLeft, 1, 9, 1, 7},
                      WordCase{"CtrlLeftInColumnOneToThePreviousLine", key::CtrlLeft, 2, 1, 1, 21}),
    headless::CaseName());

struct BudgetCase {
    const char* name;
    int lines;
    int16_t warning;
};

class LineBudget : public TextEditor, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(LineBudget, WarnsWhenFewerThanFiveLinesAreLeft) {
    // The array has 300 elements, well above the line counts tried, so the warning cannot come
    // from a full array.
    Open(Lines(GetParam().lines, "x"), 0, 300);
    Type("y");
    EXPECT_EQ(record.warning, GetParam().warning);
    // One tune for the key typed, though Run goes on calling the editor after it.
    EXPECT_EQ(platform.tunes.size(), GetParam().warning ? 1u : 0u);
    EXPECT_EQ(text[1], "yx") << "the key still works";
}

INSTANTIATE_TEST_SUITE_P(TextEditor, LineBudget,
                         ::testing::Values(BudgetCase{"FiveLinesLeftNoWarning", 251, 0},
                                           BudgetCase{"FourLinesLeftWarns", 252, kWarningMemoryLow},
                                           BudgetCase{"OverTheBudgetWarns", 260,
                                                      kWarningMemoryLow}),
                         headless::CaseName());

// With every element in use no key may push the last line out of the array.
TEST_F(TextEditor, FullArrayLosesNoLine) {
    const Lines full = {"aaaa bbbbb", "cccc ddddd", "eeee fffff", "gggg hhhhh", "iiii jjjjj"};
    Open(full, 10, 5);
    Press(key::CtrlN);
    Cursor(2, 2);
    // A split would need a sixth line, so Enter only moves the cursor down, as it does in
    // overwrite mode.
    Press(key::Enter);
    EXPECT_EQ(Text(1, 5), full);
    ExpectCursor(3, 1);
    Cursor(1, 1);
    Type("X");
    EXPECT_EQ(Text(1, 5),
              (Lines{"Xaaaa", "bbbbb cccc", "ddddd eeee", "fffff gggg", "hhhhh iiii jjjjj"}));
    EXPECT_EQ(record.warning, kWarningArrayFull);
}

TEST_F(TextEditor, WrapNeedingANewLineInAFullArrayKeepsTheLine) {
    const Lines full = {"aaaa bbbbb", "  indented", "cccc ddddd", "eeee fffff", "gggg hhhhh"};
    Open(full, 10, 5);
    ASSERT_EQ(Text(1, 5), full);
    Type("X");
    EXPECT_EQ(text[1], "Xaaaa bbbbb");
    EXPECT_EQ(Text(2, 4), Lines(full.begin() + 1, full.end()));
    EXPECT_EQ(record.warning, kWarningArrayFull);
}

TEST_F(TextEditor, CtrlNAndCtrlYInsertAndDeleteLines) {
    Open({"one", "two", "three"}, 0);
    Cursor(2, 1);
    Press(key::CtrlN);
    EXPECT_EQ(Text(1, 4), (Lines{"one", "", "two", "three"}));
    // Ctrl+N put the empty line at the cursor and left the cursor on it, so the first Ctrl+Y
    // removes that line and the second removes "two".
    Press(key::CtrlY);
    Press(key::CtrlY);
    EXPECT_EQ(Text(1, 4), (Lines{"one", "three", "", ""}));
    EXPECT_EQ(record.linesInUse, 2);
    EXPECT_EQ(Shown(2), Padded("three"));
}

TEST_F(TextEditor, OverwriteBackspaceLeavesNoTrailingBlanks) {
    Open({"abcdef", "next"}, 0);
    Press(key::Ins);
    Cursor(1, 4);
    Type("XY");
    EXPECT_EQ(text[1], "abcXYf");
    // In overwrite mode Backspace blanks the character inside the line instead of closing the gap.
    Press(key::Backspace);
    EXPECT_EQ(text[1], "abcX f");
    Press(key::End);
    // End goes to column 8, two past the "f", so this press only steps back to 7 and the next one
    // removes the "f". The last character is cut off, not blanked, which leaves just the blank
    // already there in column 5.
    Press(key::Backspace);
    Press(key::Backspace);
    EXPECT_EQ(text[1], "abcX ");
    Press(key::Down);
    EXPECT_EQ(text[1], "abcX") << "trimmed when the cursor left the line";
}

TEST_F(TextEditor, ModalModeEndsWithEscAndRestoresTheScreen) {
    console::WriteTextAt("under the window", kTop + 1, kLeft, 7);
    console::Locate(kTop, kLeft);
    text.assign(11, "");
    record = EditRecord{};
    record.rows = 3;
    record.columns = 20;
    record.wrapColumn = 0;
    record.tabWidth = 4;
    record.colour = kColour;
    // The call below returns only at Esc, so the whole script has to be queued before it.
    platform.Type("hi");
    platform.Key(key::Enter);
    for (int column = 1; column <= 3; ++column) platform.Move(1, column);  // no key: it waits
    platform.Type("there");
    platform.Key(key::Esc);
    action = kEditModal;
    EditText(text, key, action, record);
    EXPECT_EQ(Text(1, 3), (Lines{"hi", "there", ""}));
    EXPECT_EQ(key, "\x1b");
    EXPECT_EQ(platform.Text(kTop + 1, kLeft, 16), "under the window");
    EXPECT_EQ(platform.Attribute(kTop, kLeft), 7);
    EXPECT_FALSE(platform::Display().cursorVisible);
}

TEST_F(TextEditor, CloseRestoresTheScreenAndAsksToOpenAgain) {
    // Written before opening, because the editor has to save what its window covers; "note" then
    // hides part of this text until the close.
    console::WriteTextAt("behind", kTop, kLeft, 7);
    Open({"note"}, 60);
    EXPECT_EQ(Shown(1), Padded("note"));
    action = kEditClose;
    EditText(text, key, action, record);
    // Calling again with the action as returned would open a new window.
    EXPECT_EQ(action, kEditOpen);
    EXPECT_EQ(platform.Text(kTop, kLeft, 6), "behind");
    EXPECT_FALSE(platform::Display().cursorVisible);
}

}  // namespace
}  // namespace popups
