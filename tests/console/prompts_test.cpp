/*
 * Drives the console's fields, boxes and waits with scripted keys and clicks, then checks the
 * returned value, the screen cells, the cursor and the tunes played. Input is queued on the
 * headless platform before the call that reads it, so a script runs first and the prompt then
 * works through the queue. A prompt that wants more input than was queued ends in
 * headless::ScriptEnded, which some tests use to look at the screen while the prompt is still
 * open. The table tests run their rows on one platform, so each row clears the recorded tunes,
 * places the cursor anew and starts from its own copy of the data.
 */
#include "console/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "console_fixture.h"
#include "platform/text_display.h"
#include "support/headless.h"

namespace console {
namespace {

namespace key = headless::key;

using Script = std::function<void(headless::Platform&)>;

// The fixture gives each test a screen with known contents, so a check can tell cells a prompt
// drew from cells it left alone or put back.
class PromptTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ResetConsole();
        EscFlag() = 0;
        int mouse = 0;
        MouseReset(mouse);
        // All 25 rows become dots in colour 0x1e. A later "." or 0x1e in a check therefore means
        // an untouched or restored cell, while a blank means that something was drawn there.
        for (int row = 1; row <= 25; ++row) WriteTextAt(std::string(80, '.'), row, 1, 0x1e);
    }

    // Counts just kErrorSoundTune in the list of tunes, so other tunes do not disturb the figure.
    // The list keeps growing during a test, so a loop over cases has to clear it to get a count
    // per case.
    int ErrorSounds() const {
        return static_cast<int>(
            std::count(platform.tunes.begin(), platform.tunes.end(), kErrorSoundTune));
    }
};

// --- EditField ---

void Repeat(headless::Platform& p, int16_t code, int times) {
    // Only queues the keys; the cursor moves later, when the field reads them. Four times Right
    // takes it from position 1 to 5, which is how "AB" with an inserted X becomes "AB  X".
    for (int i = 0; i < times; ++i) p.Key(code);
}

// One run of EditField: the text goes in, the script supplies the keys, and the last three members
// are what must come out.
struct FieldCase {
    const char* name;
    std::string text;
    // The width of the field. A text already longer than this comes back unchanged and no key is
    // read: the row with nine characters in a field of eight has an empty script, so a read would
    // throw.
    int maxLength;
    // digitsOnly refuses other characters with one error sound each and edits on. upperCase
    // changes the letters as they are typed.
    bool digitsOnly, upperCase;
    Script script;
    std::string result;
    // Enter, Tab, Down, a click, a "*" and filling the last position all leave forward. Up,
    // Shift+Tab, and Left or Backspace at the first position leave back, and Esc has its own code.
    int exitCode;
    int errorSounds = 0;
};

// Each call begins at the first position in overwrite mode, even after a row that pressed Ins.
// That is why typing "XY" into "ABC" gives "XYC" and not "XYABC".
TEST_F(PromptTest, EditFieldKeys) {
    const std::vector<FieldCase> cases = {
        {"Enter keeps the text", "ABC", 8, false, false, [](auto& p) { p.Key(key::Enter); }, "ABC",
         kExitForward},
        {"typing overwrites from the first position", "ABC", 8, false, false,
         [](auto& p) { p.Type("XY"), p.Key(key::Tab); }, "XYC", kExitForward},
        {"typing into the last position ends the field", "", 8, false, false,
         [](auto& p) { p.Type("12345678"); }, "12345678", kExitForward},
        {"A, B and * give AB*", "", 8, false, false, [](auto& p) { p.Type("AB*"); }, "AB*",
         kExitForward},
        {"* inside the text keeps all of it", "HELLO", 8, false, false,
         [](auto& p) { p.Key(key::Right), p.Type("*"); }, "HELLO*", kExitForward},
        {"a text longer than the field comes back at once", "ABCDEFGHI", 8, false, false,
         [](auto&) {}, "ABCDEFGHI", kExitForward},
        {"Backspace at the first position goes back", "ABC", 8, false, false,
         [](auto& p) { p.Key(key::Backspace); }, "ABC", kExitBack},
        {"Backspace removes the character before the cursor", "ABCD", 8, false, false,
         [](auto& p) {
             // Two Rights put the cursor on C at position 3, so Backspace takes out the B at
             // position 2 and the rest closes up to "ACD".
             p.Key(key::Right), p.Key(key::Right), p.Key(key::Backspace), p.Key(key::Enter);
         },
         "ACD", kExitForward},
        {"Left at the first position goes back", "ABC", 8, false, false,
         [](auto& p) { p.Key(key::Left); }, "ABC", kExitBack},
        {"Up goes back", "ABC", 8, false, false, [](auto& p) { p.Key(key::Up); }, "ABC", kExitBack},
        {"Shift+Tab goes back", "ABC", 8, false, false, [](auto& p) { p.Key(key::ShiftTab); },
         "ABC", kExitBack},
        {"Down goes forward", "ABC", 8, false, false, [](auto& p) { p.Key(key::Down); }, "ABC",
         kExitForward},
        {"Esc", "ABC", 8, false, false, [](auto& p) { p.Type("Z"), p.Key(key::Esc); }, "ZBC",
         kExitEsc},
        {"insert mode shifts the rest right", "ABC", 5, false, false,
         [](auto& p) { p.Key(key::Right), p.Key(key::Ins), p.Type("X"), p.Key(key::Enter); },
         "AXBC", kExitForward},
        {"an insert that fills the field ends it", "ABCD", 5, false, false,
         [](auto& p) { p.Key(key::Right), p.Key(key::Ins), p.Type("X"); }, "AXBCD", kExitForward},
        {"a character inserted behind the text is kept", "AB", 8, false, false,
         [](auto& p) { p.Key(key::Ins), Repeat(p, key::Right, 4), p.Type("X"), p.Key(key::Enter); },
         "AB  X", kExitForward},
        {"an insert into the last position ends the field", "AB", 5, false, false,
         [](auto& p) { p.Key(key::Ins), Repeat(p, key::Right, 4), p.Type("X"); }, "AB  X",
         kExitForward},
        {"Ins on a full field stays in overwrite mode", "ABCD", 4, false, false,
         [](auto& p) { p.Key(key::Ins), p.Type("X"), p.Key(key::Enter); }, "XBCD", kExitForward},
        {"Del removes the character at the cursor", "ABCD", 8, false, false,
         [](auto& p) { p.Key(key::Right), p.Key(key::Del), p.Key(key::Enter); }, "ACD",
         kExitForward},
        {"End goes behind the text, Home to its start", "ABC", 8, false, false,
         [](auto& p) {
             // End stops at position 4, behind the C, so D is added to the text. After Home the Z
             // overwrites the A.
             p.Key(key::End), p.Type("D"), p.Key(key::Home), p.Type("Z"), p.Key(key::Enter);
         },
         "ZBCD", kExitForward},
        {"Ctrl+Right goes to the next word", "ONE TWO THREE", 15, false, false,
         [](auto& p) {
             // The cursor goes from position 1 to the T of TWO at 5 and on to the T of THREE at 9,
             // where X overwrites one letter.
             p.Key(key::CtrlRight), p.Key(key::CtrlRight), p.Type("X"), p.Key(key::Enter);
         },
         "ONE TWO XHREE", kExitForward},
        {"Ctrl+Left goes to the previous word", "ONE TWO THREE", 15, false, false,
         [](auto& p) {
             // End stands behind the text at position 14, so the first Ctrl+Left reaches THREE and
             // only the second reaches TWO.
             p.Key(key::End), p.Key(key::CtrlLeft), p.Key(key::CtrlLeft), p.Type("X"),
                 p.Key(key::Enter);
         },
         "ONE XWO THREE", kExitForward},
        {"Ctrl+End blanks the rest", "HELLO WORLD", 12, false, false,
         [](auto& p) {
             // Five Rights reach position 6, the blank between the words. Ctrl+End blanks from
             // there on, and the blanks at the end are not part of the returned text.
             for (int i = 0; i < 5; ++i) p.Key(key::Right);
             p.Key(key::CtrlEnd), p.Key(key::Enter);
         },
         "HELLO", kExitForward},
        {"Alt+C empties the field and starts again", "HELLO", 8, false, false,
         [](auto& p) { p.Key(key::Right), p.AltKey('C'), p.Type("NEW"), p.Key(key::Enter); }, "NEW",
         kExitForward},
        {"Alt+R puts the first text back and starts again", "HELLO", 8, false, false,
         [](auto& p) { p.Type("XY"), p.AltKey('R'), p.Type("J"), p.Key(key::Enter); }, "JELLO",
         kExitForward},
        {"digits only: other characters sound the error sound", "", 5, true, false,
         [](auto& p) { p.Type("1a2"), p.Key(key::Enter); }, "12", kExitForward, 1},
        {"upper case", "", 5, false, true, [](auto& p) { p.Type("ab1"), p.Key(key::Enter); }, "AB1",
         kExitForward},
        {"F9 types * and ends the field", "12.50", 8, false, false,
         [](auto& p) { p.Key(key::End), p.Key(key::F9); }, "12.50*", kExitForward},
        {"F2 types the date and Enter", "", 10, false, false, [](auto& p) { p.Key(key::F2); },
         "07-04-26", kExitForward},
        {"a click is Enter", "ABC", 8, false, false, [](auto& p) { p.Type("Z"), p.Click(20, 20); },
         "ZBC", kExitForward},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform.tunes.clear();
        // The "*" already ends the field, so the Enter behind it is surplus. ClearSoftKeys at the
        // foot of the loop keeps such a remainder from answering the next row's field.
        SetSoftKey(9, "*\r");
        // The eight characters do not fill the field of ten in the F2 row, so here it is the Enter
        // that ends it.
        SetSoftKey(2, "07-04-26\r");
        // Has to come before EditField, which does not return until it has read a key that ends
        // the field.
        c.script(platform);
        // EditField changes the string in place, so it works on a copy and the row keeps its
        // starting text.
        std::string text = c.text;
        int exitCode = -1;
        // The field is drawn from the cursor's position, and the previous row has moved the
        // cursor.
        Locate(5, 10);
        EditField(text, c.maxLength, c.digitsOnly, c.upperCase, exitCode, 0x1f);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(ErrorSounds(), c.errorSounds);
        ClearSoftKeys();  // drops what a soft key left untyped
    }
}

// F9 types "*" and Enter: the field ends at the "*" and takes the Enter, so the
// next read sees the next key typed.
TEST_F(PromptTest, EditFieldEndedByF9LeavesNoEnterBehind) {
    SetSoftKey(9, "*\r");
    platform.Key(key::F9);
    // Queued behind F9 as a probe: if the soft key's Enter were still waiting, ReadTypedKey below
    // would return it instead of 'x'.
    platform.Type("x");
    std::string text = "AB";
    int exitCode = -1;
    Locate(5, 10);
    EditField(text, 8, false, false, exitCode, 0x1f);
    // The cursor stood on the A, yet the "*" is added behind the text and overwrites nothing.
    EXPECT_EQ(text, "AB*");
    EXPECT_EQ(ReadTypedKey(), 'x');
}

TEST_F(PromptTest, EditFieldShowsThePaddedFieldAndSetsTheEscFlag) {
    platform.Type("xy");
    platform.Key(key::Esc);
    std::string text = "abc";
    int exitCode = -1;
    Locate(5, 10);
    EditField(text, 6, false, true, exitCode, 0x1f);
    // The c was there before and stays lower case; only the typed letters become capitals.
    EXPECT_EQ(text, "XYc");
    EXPECT_EQ(exitCode, kExitEsc);
    EXPECT_EQ(EscFlag(), kExitEsc);
    // Columns 9 to 16: the field takes 10 to 15, padded with blanks to its width of six, and the
    // dots on either side are untouched. The padding is on the screen only, not in the returned
    // text.
    EXPECT_EQ(platform.Text(5, 9, 8), ".XYc   .");
    // Column 15 is the last cell of the field, 10 + 6 - 1, and column 16 already has the colour of
    // the background.
    EXPECT_EQ(platform.Attribute(5, 15), 0x1f);
    EXPECT_EQ(platform.Attribute(5, 16), 0x1e);
    EXPECT_FALSE(platform::Display().cursorVisible);
}

TEST_F(PromptTest, EditFieldInsertModeShowsABlockCursor) {
    platform.Key(key::Ins);
    std::string text = "abc";
    int exitCode = -1;
    Locate(5, 10);
    // Ins is the only key queued, so the field asks for another one and the exception leaves it
    // while open. The cursor can then be seen as it is during editing, before a normal exit hides
    // it.
    EXPECT_THROW(EditField(text, 6, false, false, exitCode, 7), headless::ScriptEnded);
    EXPECT_TRUE(platform::Display().cursorVisible);
    EXPECT_TRUE(platform::Display().blockCursor);
}

// --- EditDate ---

struct DateCase {
    const char* name;
    // May be empty, six characters with blanks for missing digits, or MM/DD/YY. Whatever the form,
    // each result in the table is six characters without slashes, and a blank date is six blanks.
    std::string date;
    Script script;
    std::string result;
    int exitCode;
    // One for each attempt to leave with an impossible part. Characters that are not digits are
    // ignored silently and do not count here.
    int errorSounds = 0;
};

// A refused date puts the cursor on the part that failed, so the scripts type the correction
// straight away without moving there. Filling the last position also tries to leave, with no need
// for Enter.
TEST_F(PromptTest, EditDateKeysAndChecks) {
    const std::vector<DateCase> cases = {
        {"a blank date is accepted", "", [](auto& p) { p.Key(key::Enter); }, "      ",
         kExitForward},
        {"a blank date is accepted with Esc", "      ", [](auto& p) { p.Key(key::Esc); }, "      ",
         kExitEsc},
        {"typing the eighth position leaves", "", [](auto& p) { p.Type("070426"); }, "070426",
         kExitForward},
        {"month 13 keeps the cursor on the month", "133194",
         [](auto& p) { p.Key(key::Enter), p.Type("01"), p.Key(key::Enter); }, "013194",
         kExitForward, 1},
        {"month 00", "003194", [](auto& p) { p.Key(key::Down), p.Type("12"), p.Key(key::Down); },
         "123194", kExitForward, 1},
        {"day 32 goes back to the day", "123294",
         [](auto& p) { p.Key(key::Enter), p.Type("31"), p.Key(key::Enter); }, "123194",
         kExitForward, 1},
        {"year 00 goes back to the year", "123100", [](auto& p) { p.Key(key::Up), p.Type("99"); },
         "123199", kExitForward, 1},
        {"Esc on an invalid date edits on", "1399  ",
         [](auto& p) {
             // Esc is refused for month 13, and 12 makes it "1299  ". The next Esc is refused for
             // day 99, and 01 makes it "1201  ". The third fails on the blank year, and typing 94
             // fills the field, so it leaves forward after three error sounds and not with
             // kExitEsc.
             p.Key(key::Esc), p.Type("12"), p.Key(key::Esc), p.Type("01"), p.Key(key::Esc),
                 p.Type("94");
         },
         "120194", kExitForward, 3},
        {"MM/DD/YY comes back as MMDDYY", "12/25/94", [](auto& p) { p.Key(key::Enter); }, "122594",
         kExitForward},
        {"Backspace at the first position goes back", "010194",
         [](auto& p) { p.Key(key::Backspace); }, "010194", kExitBack},
        {"Shift+Tab goes back", "010194", [](auto& p) { p.Key(key::ShiftTab); }, "010194",
         kExitBack},
        {"Left and Right step over the slashes without erasing", "010194",
         [](auto& p) {
             // The Rights go to the second month digit and over the slash to the day. Left comes
             // back over the slash, so the 2 replaces the 1 of "01".
             p.Key(key::Right), p.Key(key::Right), p.Key(key::Left), p.Type("2"), p.Key(key::Tab);
         },
         "020194", kExitForward},
        {"other characters are ignored", "", [](auto& p) { p.Type("a/-"), p.Key(key::Enter); },
         "      ", kExitForward},
        {"Alt+C blanks the date", "010194", [](auto& p) { p.AltKey('C'), p.Key(key::Enter); },
         "      ", kExitForward},
        {"F2 types today's date", "", [](auto& p) { p.Key(key::F2); }, "070426", kExitForward},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform.tunes.clear();
        // The field ignores the hyphens like the characters of the "a/-" row, which leaves 070426.
        SetSoftKey(2, "07-04-26\r");
        c.script(platform);
        std::string date = c.date;
        int exitCode = -1;
        Locate(7, 20);
        EditDate(date, exitCode, 0x70);
        EXPECT_EQ(date, c.result);
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(ErrorSounds(), c.errorSounds);
        ClearSoftKeys();
    }
}

TEST_F(PromptTest, EditDateShowsSlashesAndPutsTheCursorOnTheFailingPart) {
    // The single Enter is refused because of day 99; the field then waits for a key that was not
    // queued, so the test sees it still open.
    platform.Key(key::Enter);
    std::string date = "129994";
    int exitCode = -1;
    Locate(7, 20);
    EXPECT_THROW(EditDate(date, exitCode, 0x70), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(7, 20, 8), "12/99/94");
    EXPECT_EQ(platform.Attribute(7, 27), 0x70);
    // The field starts in column 20: the month is in 20 and 21, the slash in 22, and the failing
    // day begins in 23.
    EXPECT_EQ(platform::Display().cursorColumn, 23);
    EXPECT_EQ(ErrorSounds(), 1);
}

TEST_F(PromptTest, ErrorSoundLastsAQuarterSecondWhateverIsTyped) {
    // A key is waiting while the sound plays, to show that typing does not cut it short.
    platform.Key('x');
    Arrive();
    const int64_t start = Now();
    ErrorSound();
    // Now counts in milliseconds, so 250 is the quarter second.
    EXPECT_GE(Now() - start, 250);
    EXPECT_EQ(platform.tunes, std::vector<int>{kErrorSoundTune});
}

// --- ShowNotice ---

TEST_F(PromptTest, ShowNoticeBoxAndRemoval) {
    // A copy of the whole display, taken before the box is drawn, to compare with after its
    // removal.
    const platform::TextDisplay before = platform::Display();
    std::string text;
    for (int i = 0; i < 12; ++i) text += "abcd ";  // 60 characters
    // Only the row matters: the box starts on the cursor's row but is centred across the screen,
    // so column 1 has no effect.
    Locate(5, 1);
    ShowNotice(text, 20, 49, 48);
    // Three lines in a box 24 wide from column 28, rows 5-9.
    EXPECT_EQ(platform.Text(5, 27, 26), ".\xc9" + std::string(22, '\xcd') + "\xbb.");
    EXPECT_EQ(platform.Text(6, 28, 24), "\xba abcd abcd abcd abcd  \xba");
    EXPECT_EQ(platform.Text(7, 28, 24), "\xba abcd abcd abcd abcd  \xba");
    EXPECT_EQ(platform.Text(8, 28, 24), "\xba abcd abcd abcd abcd  \xba");
    EXPECT_EQ(platform.Text(9, 28, 24), "\xc8" + std::string(22, '\xcd') + "\xbc");
    // The shadow falls on this row, but it changes the colours only and the dots remain.
    EXPECT_EQ(platform.Text(10, 28, 24), std::string(24, '.'));
    // The border colour 49 covers the frame and the blank inside it; the text colour 48 begins in
    // column 30.
    EXPECT_EQ(platform.Attribute(6, 28), 49);
    EXPECT_EQ(platform.Attribute(6, 29), 49);
    EXPECT_EQ(platform.Attribute(6, 30), 48);
    // Shadow: columns 52-53 from row 6 to 9, row 10 from column 30 to 53.
    EXPECT_EQ(platform.Attribute(5, 52), 0x1e);
    for (int row = 6; row <= 9; ++row) {
        EXPECT_EQ(platform.Attribute(row, 52), 8);
        EXPECT_EQ(platform.Attribute(row, 53), 8);
    }
    // The shadow lies one row down and two columns to the right of the box. The box covers columns
    // 28 to 51, so on this row the shadow runs from 30 to 53 and the cells at 29 and 54 keep their
    // colour.
    EXPECT_EQ(platform.Attribute(10, 29), 0x1e);
    for (int column = 30; column <= 53; ++column) EXPECT_EQ(platform.Attribute(10, column), 8);
    EXPECT_EQ(platform.Attribute(10, 54), 0x1e);

    // An empty text draws no box; it takes the shown notice away and gives back the cells under
    // the box and its shadow.
    ShowNotice("", 20, 49, 48);
    EXPECT_EQ(platform::Display().cells, before.cells);
}

// A notice shown over another one takes the first away, so one removal leaves the
// screen as it was.
TEST_F(PromptTest, ShowNoticeReplacesTheNoticeShownBefore) {
    const platform::TextDisplay before = platform::Display();
    Locate(5, 1);
    ShowNotice("first", 20, 49, 48);
    Locate(6, 1);
    ShowNotice("second", 10, 49, 48);
    // The top left corner of the first box was here. The second box starts on row 6 and is
    // narrower, so the dot can only have come from removing the first.
    EXPECT_EQ(platform.Text(5, 28, 1), ".");
    EXPECT_EQ(platform.Text(7, 35, 6), "second");
    // If the second notice had saved its background with the first still showing, parts of the
    // first box would come back here.
    ShowNotice("", 10, 49, 48);
    EXPECT_EQ(platform::Display().cells, before.cells);
}

TEST_F(PromptTest, ShowNoticeBreaksAtBlanksAndCutsLongWords) {
    Locate(3, 1);
    // The leading blanks are dropped. "three" cannot share a line of eight with the next word, and
    // that word of eleven letters is longer than a whole line, so it is cut after eight.
    ShowNotice("  one two three fourfivesix", 8, 7, 7);
    EXPECT_EQ(platform.Text(4, 36, 8), "one two ");
    EXPECT_EQ(platform.Text(5, 36, 8), "three   ");
    EXPECT_EQ(platform.Text(6, 36, 8), "fourfive");
    EXPECT_EQ(platform.Text(7, 36, 8), "six     ");
    // Four text lines on rows 4 to 7 put the bottom edge on row 8. The box is 8 + 4 = 12 wide, and
    // (80 - 12) / 2 gives column 34.
    EXPECT_EQ(platform.Text(8, 34, 1), "\xc8");
}

// --- YesNoPrompt ---

struct AnswerCase {
    const char* name;
    Script script;
    // -1 for yes and 0 for no.
    int result;
    // The full sequence of tunes, so a refused key must sound exactly once and a stray click not
    // at all.
    std::vector<int> tunes;
};

TEST_F(PromptTest, YesNoPromptAnswers) {
    // Asked at row 14, column 32: "(Y)es" clicks are columns 33-38, "(N)o" 40-46.
    const std::vector<AnswerCase> cases = {
        {"lower-case y", [](auto& p) { p.Type("y"); }, -1, {}},
        {"N", [](auto& p) { p.Type("N"); }, 0, {}},
        {"Esc plays tune 1 and waits on", [](auto& p) { p.Key(key::Esc), p.Type("y"); }, -1, {1}},
        {"another key plays tune 1",
         [](auto& p) { p.Type("x"), p.Key(key::F1), p.Type("n"); },
         0,
         {1, 1}},
        {"a click on (Y)es", [](auto& p) { p.Click(14, 33); }, -1, {}},
        {"a click on the end of (Y)es", [](auto& p) { p.Click(14, 38, 2); }, -1, {}},
        {"a click on (N)o", [](auto& p) { p.Click(14, 40); }, 0, {}},
        {"a click on the end of (N)o", [](auto& p) { p.Click(14, 46); }, 0, {}},
        {"a click on the slash does nothing",
         [](auto& p) { p.Click(14, 39), p.Type("y"); },
         -1,
         {}},
        {"a click on another row does nothing",
         [](auto& p) { p.Click(13, 34), p.Type("n"); },
         0,
         {}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform.tunes.clear();
        c.script(platform);
        Locate(14, 32);
        // Neither yes nor no, so a prompt that returned without setting an answer would fail the
        // row.
        int result = 99;
        YesNoPrompt(result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(platform.tunes, c.tunes);
    }
    // The box is still there after the answer: the prompt does not remove it. Its corner lies one
    // row above and one column left of the position given by Locate.
    EXPECT_EQ(platform.Text(13, 31, 16), "\xc9" + std::string(14, '\xcd') + "\xbb");
    // The slash is in column 39. The blanks beside it, 38 and 40, already belong to the two
    // answers, so 39 is the only dead column between them.
    EXPECT_EQ(platform.Text(14, 31, 16), "\xba (Y)es / (N)o \xba");
    EXPECT_EQ(platform.Text(15, 31, 16), "\xc8" + std::string(14, '\xcd') + "\xbc");
    EXPECT_EQ(platform.Attribute(13, 31), 5);
    EXPECT_EQ(platform.Attribute(15, 46), 5);
}

TEST_F(PromptTest, YesNoPromptTakesEscOnlyWhenItCancels) {
    platform.Key(key::Esc);
    Locate(14, 32);
    int result = 99;
    // With the second argument true, Esc is an answer of its own and plays no tune; without it,
    // Esc counts as a wrong key.
    YesNoPrompt(result, true);
    EXPECT_EQ(result, kCancelAnswer);
    platform.Type("y");
    YesNoPrompt(result, true);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(platform.tunes.empty());
}

// --- WaitForPrinter, PressAnyKey ---

TEST_F(PromptTest, WaitForPrinterReady) {
    int result = 0;
    WaitForPrinter(result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(platform.tunes.empty());
    // The message would start in column 10 of this row, so the dots show that a ready printer
    // brings up nothing.
    EXPECT_EQ(platform.Text(12, 10, 7), ".......");
}

TEST_F(PromptTest, WaitForPrinterNotReadyUntilEscThenGivesTheRowBack) {
    platform.SetPrinterReady(false);
    // Kept to check at the end that the wait leaves this byte as it found it.
    const int timeOut = PeekByte(0, 1144);
    const std::string message = "Printer not ready - press any key to resume, Esc to cancel";
    const int length = static_cast<int>(message.size());
    int result = -1;
    // Any key but Esc makes it look at the printer again. It is still not ready, so tune 2 sounds
    // a second time and the wait runs out of keys.
    platform.Type("x");
    EXPECT_THROW(WaitForPrinter(result), headless::ScriptEnded);  // waiting again
    EXPECT_EQ(platform.Text(12, 10, length), message);
    EXPECT_EQ(platform.tunes, (std::vector<int>{2, 2}));

    // The exception cut the first call off with its message showing. The row is repainted so that
    // the second call finds the background it has to give back.
    WriteTextAt(std::string(length, '.'), 12, 10, 0x1e);
    platform.Key(key::Esc);
    WaitForPrinter(result);
    EXPECT_EQ(result, 0);
    // Starts one column before the message and ends one after it, so the cells beside it are
    // checked too.
    EXPECT_EQ(platform.Text(12, 9, length + 2), std::string(length + 2, '.'));
    EXPECT_EQ(platform.Attribute(12, 10), 0x1e);
    EXPECT_EQ(PeekByte(0, 1144), timeOut);
}

TEST_F(PromptTest, PressAnyKeyShowsItsTextThenBlanksItAndRestoresTheCursor) {
    Locate(3, 4);
    EXPECT_THROW(PressAnyKey(), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(25, 47, 32), ". Press Any Key To Continue... .");

    platform.Key('k');
    // The call above was cut off before it could put the cursor back, so the position is set
    // again.
    Locate(3, 4);
    PressAnyKey();
    // The text takes 30 cells, columns 48 to 77, but 31 are blanked, so column 78 goes blank as
    // well. The dots underneath are not given back.
    EXPECT_EQ(platform.Text(25, 47, 33), "." + std::string(31, ' ') + ".");
    EXPECT_EQ(platform::Display().cursorRow, 3);
    EXPECT_EQ(platform::Display().cursorColumn, 4);
}

// --- drawing helpers ---

TEST_F(PromptTest, ShowCentredAndDrawScreenFrame) {
    ShowCentred("HELLO", 15, 12);  // (80 - 5) \ 2 = 37
    EXPECT_EQ(platform.Text(12, 36, 7), ".HELLO.");
    EXPECT_EQ(platform.Attribute(12, 37), 15);
    EXPECT_EQ(platform::Display().cursorColumn, 37);

    DrawScreenFrame();
    // The frame takes columns 2 to 79 and rows 1 to 21. It blanks its inside in colour 7 and
    // leaves columns 1 and 80 as they were.
    EXPECT_EQ(platform.Row(1), "." + ("\xda" + std::string(76, '\xc4') + "\xbf") + ".");
    EXPECT_EQ(platform.Row(12), "." + ("\xb3" + std::string(76, ' ') + "\xb3") + ".");
    EXPECT_EQ(platform.Row(21), "." + ("\xc0" + std::string(76, '\xc4') + "\xd9") + ".");
    EXPECT_EQ(platform.Text(22, 2, 1), ".");
    EXPECT_EQ(platform.Attribute(12, 40), 7);
    EXPECT_EQ(platform.Attribute(12, 80), 0x1e);
}

TEST_F(PromptTest, ShowCentredUntilKeyGivesTheCellsBackAtTheNextKey) {
    Locate(3, 4);
    ShowCentredUntilKey("HELLO", 15, 12);
    EXPECT_EQ(platform.Text(12, 36, 7), ".HELLO.");
    // Unlike ShowCentred, which leaves the cursor at the start of its text, this one puts it back
    // where it was.
    EXPECT_EQ(platform::Display().cursorRow, 3);
    EXPECT_EQ(platform::Display().cursorColumn, 4);
    platform.Type("ab");
    EXPECT_EQ(ReadTypedKey(), 'a') << "the key is left to its reader";
    EXPECT_EQ(platform.Text(12, 36, 7), ".......");
    EXPECT_EQ(platform.Attribute(12, 37), 0x1e);

    ShowCentredUntilKey("FIRST", 15, 12);
    ShowCentredUntilKey("NEXT", 15, 12);  // the first goes when the next is shown
    // FIRST began in column 37 and NEXT begins in 38, so the dot in 37 shows that the first text
    // was removed and not just overwritten.
    EXPECT_EQ(platform.Text(12, 36, 7), "..NEXT.");
    WriteTextAt("OVER", 12, 38, 7);  // drawn over: left as it is
    // The 'b' has been waiting since "ab" was typed. A waiting key does not take the text away;
    // reading it does.
    EXPECT_EQ(ReadTypedKey(), 'b');
    EXPECT_EQ(platform.Text(12, 36, 7), "..OVER.");
}

// A key typed in a hot key's tool belongs to the tool, not to the screen it interrupted.
TEST_F(PromptTest, ShowCentredUntilKeyOutlastsTheKeysOfAHotKeysTool) {
    std::string shownInTool;
    ArmHotKey(key::F5, [this, &shownInTool] {
        // Takes the 'z' while the outer read is still in progress. If this read removed the text,
        // the next line would record dots.
        ReadTypedKey();
        shownInTool = platform.Text(12, 37, 5);
    });
    ShowCentredUntilKey("HELLO", 15, 12);
    platform.Key(key::F5);
    platform.Type("zb");
    // This one call meets F5, runs the tool, which uses up the 'z', and then returns the 'b' as
    // the first key of its own.
    EXPECT_EQ(ReadTypedKey(), 'b');
    EXPECT_EQ(shownInTool, "HELLO");
    EXPECT_EQ(platform.Text(12, 37, 5), ".....");
}

}  // namespace
}  // namespace console
