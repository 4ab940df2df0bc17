/*
 * Checks the file picker from its opening animation through the file specification to the list
 * window, and the screen field editor by itself. Keys are queued before PickFile is called, first
 * those for the specification and then those for the list, because one call uses them all. With no
 * matching file the specification is the result and no list opens; otherwise the selected name
 * comes back. After the return, or after ScriptEnded when the keys give out, the tests read the
 * screen, which keeps the last state drawn.
 */
#include "popups/file_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "platform/input.h"
#include "platform/text_display.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace popups {
namespace {

namespace key = headless::key;
using Script = std::function<void(headless::Platform&)>;
using Names = std::vector<std::string>;

constexpr char kCutMark = '\xaf';

std::string Padded(std::string name) {
    // Only ever lengthens: "b.pad" grows to 12 characters, while a name longer than that stays
    // whole, as PickFile returns it.
    name.resize(std::max<size_t>(name.size(), kListedNameWidth), ' ');
    return name;
}

// Row r (1-based) of a screen kept by the headless platform.
std::string RowOf(const std::string& screen, int row) {
    // Each row is followed by one separator, so row 12 starts at 11 * 81 = 891. Index 0 of the
    // result is column 1.
    return screen.substr((row - 1) * (platform::TextDisplay::kColumns + 1),
                         platform::TextDisplay::kColumns);
}

class FilePicker : public ::testing::Test {
  protected:
    void Files(const Names& names) {
        for (const std::string& name : names) folder.Write(name, "");
    }
    std::string Pick(const Script& script) {
        script(platform);
        return PickFile();
    }

    headless::Platform platform;
    headless::WorkFolder folder;
};

// --- The opening animation ---

TEST_F(FilePicker, OpeningDrawsElevenFramesWithAPauseEach) {
    EXPECT_EQ(Pick([](auto& p) { p.Key(key::Enter); }), "*.pad");
    ASSERT_EQ(platform.pauseScreens.size(), 11u);
    // Each frame lies three columns and one row further out than the one before. The left edge
    // goes from column 36 to 33 in the second frame and to 6 in the eleventh, the top edge from
    // row 11 to row 1.
    const std::string& first = platform.pauseScreens.front();
    EXPECT_EQ(RowOf(first, 11).substr(35, 9), "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf");
    EXPECT_EQ(RowOf(first, 12).substr(35, 9), "\xb3       \xb3");
    EXPECT_EQ(RowOf(first, 10), std::string(80, ' ')) << "one frame at a time";
    const std::string& last = platform.pauseScreens.back();
    EXPECT_EQ(RowOf(last, 1).substr(5, 69), std::string(69, '\x0b'));
    EXPECT_EQ(RowOf(last, 23).substr(5, 69), std::string(69, '\x0b'));
    EXPECT_GT(platform.Milliseconds(), 0);
    // All frames stay, in light blue.
    EXPECT_EQ(platform.Text(12, 36, 1), "\xb3");
    EXPECT_EQ(platform.Text(12, 33, 1), "\xba");  // frame 2, double lines
    EXPECT_EQ(platform.Text(12, 6, 1), "\x0b");
    EXPECT_EQ(platform.Attribute(12, 6), 9);
}

TEST_F(FilePicker, AKeyCutsTheAnimationShortAndIsKept) {
    platform.Type("LETTER");
    platform.Key(key::Enter);
    // Queued keys alone do not stop the pauses, as the Enter in the test above shows; the first
    // one has to be taken in by a pump before PickFile looks for it.
    platform::PumpInput(0, platform::WaitKind::User);  // the first key is waiting already
    EXPECT_EQ(PickFile(), "LETTER");
    EXPECT_EQ(platform.Milliseconds(), 0) << "no pause waited";
    EXPECT_EQ(platform.Text(1, 6, 1), "\x0b") << "the frames are all drawn";
}

// --- The file specification on the bottom row (no file matches: it is the result) ---

struct SpecificationCase {
    const char* name;
    Script script;
    std::string result;
};
// GoogleTest finds PrintTo through the argument's namespace, so it must stay beside the type.
// Without it a failing case would be shown as raw bytes instead of by name.
void PrintTo(const SpecificationCase& c, std::ostream* out) {
    *out << c.name;
}

class SpecificationEntry : public FilePicker,
                           public ::testing::WithParamInterface<SpecificationCase> {};

TEST_P(SpecificationEntry, GivesTheTypedSpecification) {
    // The file matches none of the specifications below, so no list opens and the specification
    // comes back without the blanks that fill up its field.
    Files({"other.txt"});
    EXPECT_EQ(Pick(GetParam().script), GetParam().result);
    EXPECT_EQ(platform.Text(25, 1, 63),
              "Now enter file spec. <Type in a new filename for fresh screen.>");
}

INSTANTIATE_TEST_SUITE_P(
    FilePicker, SpecificationEntry,
    ::testing::Values(
        SpecificationCase{"typed name", [](auto& p) { p.Type("LETTER"), p.Key(key::Enter); },
                          "LETTER"},
        SpecificationCase{"wildcards matching none",
                          [](auto& p) { p.AltKey('C'), p.Type("*.doc"), p.Key(key::Enter); },
                          "*.doc"},
        SpecificationCase{"blanked", [](auto& p) { p.AltKey('C'), p.Key(key::Enter); }, ""},
        SpecificationCase{"Backspace at the first position keeps the text",
                          [](auto& p) {
                              // Alt+R brings back the text the field started with, undoing xyz;
                              // Backspace then has nothing to its left to remove.
                              p.Type("xyz"), p.AltKey('R');
                              p.Key(key::Home), p.Key(key::Backspace);
                          },
                          "*.pad"},
        SpecificationCase{"35th position ends it",
                          [](auto& p) {
                              // The text is 26 letters and 9 digits, exactly 35, and filling the
                              // last position ends the field, so no Enter follows.
                              p.AltKey('C');
                              p.Type("abcdefghijklmnopqrstuvwxyz123456789");
                          },
                          "abcdefghijklmnopqrstuvwxyz123456789"}),
    headless::CaseName());

// --- The list window ---

struct ListCase {
    const char* name;
    const char* specification;
    Script listKeys;
    std::string result;
    std::string found;   // row 7
    std::string report;  // row 1
};
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.specification;
}

class ListWindow : public FilePicker, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListWindow, ReturnsTheSelectedName) {
    Files({"f01.pad", "f02.pad", "f03.pad", "f04.pad", "f05.pad", "f06.pad", "f07.pad", "f08.pad",
           "f09.pad", "f10.pad", "g.pad", "h.pad", "notes.txt", "readme"});
    const ListCase& c = GetParam();
    // Alt+C empties the field, which starts as "*.pad"; typing alone would only overwrite it from
    // the left. These keys have to be queued before Pick adds those for the list.
    platform.AltKey('C');
    platform.Type(c.specification);
    platform.Key(key::Enter);
    // A name from the list is filled up with blanks to the listed width, unlike a specification
    // that is returned as typed.
    EXPECT_EQ(Pick(c.listKeys), Padded(c.result));
    EXPECT_EQ(platform.Text(7, 7, c.found.size()), c.found);
    EXPECT_EQ(platform.Text(1, 1, c.report.size()), c.report);
    EXPECT_EQ(platform.Text(19, 7, 11 + c.result.size()), "Filename : " + c.result);
}

INSTANTIATE_TEST_SUITE_P(
    FilePicker, ListWindow,
    ::testing::Values(
        ListCase{"question mark stands for one character", "?.pad",
                 [](auto& p) { p.Key(key::Down), p.Key(key::Enter); }, "h.pad", "2 file(s) found",
                 "File # 2 was selected: h.pad"},
        ListCase{"any name with the extension", "*.txt", [](auto& p) { p.Key(key::Enter); },
                 "notes.txt", "1 file(s) found", "File # 1 was selected: notes.txt"},
        ListCase{"any extension or none", "readme.*", [](auto& p) { p.Key(key::Enter); }, "readme",
                 "1 file(s) found", "File # 1 was selected: readme"},
        // Right with fewer than seven names left goes to the last; Esc keeps it.
        ListCase{"Right goes to the last name, Esc keeps it", "f*.pad",
                 [](auto& p) { p.Key(key::Right), p.Key(key::Right), p.Key(key::Esc); }, "f10.pad",
                 "10 file(s) found", "Escape was pressed"},
        ListCase{"Left and Up stop at the first name", "f*.pad",
                 [](auto& p) {
                     // Right goes one column of seven names on, from f01 to f08, and Left goes
                     // back; the second Left and the Up have nowhere left to go.
                     p.Key(key::Right), p.Key(key::Left), p.Key(key::Left), p.Key(key::Up);
                     p.Key(key::Enter);
                 },
                 "f01.pad", "10 file(s) found", "File # 1 was selected: f01.pad"},
        ListCase{"a control key ends it", "f*.pad",
                 [](auto& p) { p.Key(key::Down), p.Key(key::Tab); }, "f02.pad", "10 file(s) found",
                 "Control Key # 9 was pressed"},
        ListCase{"an extended key ends it", "f*.pad",
                 [](auto& p) { p.Key(key::Down), p.Key(key::PgDn); }, "f02.pad", "10 file(s) found",
                 "Keyboard Scan Code # 81 was pressed"}),
    headless::CaseName());

TEST_F(FilePicker, ListScrollsByOneColumnPastTheLastPlace) {
    // Numbers from 101 to 140 all have three digits, so order by name is order by number. Five
    // columns of seven hold n101 to n135; the 35th Down reaches n136 and moves the list by one
    // column. That puts n108 at the top left, n136 on row 10 of the last column and n140 on row
    // 14, with rows 15 and 16 empty.
    for (int i = 1; i <= 40; ++i) folder.Write("n" + std::to_string(100 + i) + ".pad", "");
    const std::string result = Pick([](auto& p) {
        p.Key(key::Enter);
        for (int i = 0; i < 35; ++i) p.Key(key::Down);
        p.Key(key::Enter);
    });
    EXPECT_EQ(result, Padded("n136.pad"));
    EXPECT_EQ(platform.Text(10, 8, 12), Padded("n108.pad")) << "names 8-40 shown";
    EXPECT_EQ(platform.Text(14, 64, 12), Padded("n140.pad"));
    EXPECT_EQ(platform.Text(15, 64, 12), std::string(12, ' '));
    EXPECT_EQ(platform.Text(16, 64, 12), std::string(12, ' '));
    EXPECT_EQ(platform.Attribute(15, 64), 112);
    EXPECT_EQ(platform.Text(10, 64, 12), Padded("n136.pad"));
    EXPECT_EQ(platform.Attribute(10, 64), 23) << "the selected name";
    EXPECT_EQ(platform.Attribute(11, 64), 112);
    EXPECT_EQ(platform.Text(9, 6, 3), "\xda\xc4\xc4");
    EXPECT_EQ(platform.Text(17, 77, 1), "\xd9");
    EXPECT_EQ(platform.Attribute(9, 6), 118);
    EXPECT_EQ(platform.Text(24, 5, 49), "Use cursor keys to select file then press <ENTER>");
}

TEST_F(FilePicker, LongNamesAreShownCutAndReturnedWhole) {
    const std::string longName = "a-very-long-linux-note-name.pad";
    Files({longName, "b.pad"});
    platform.Key(key::Enter);
    // No key is left for the list, so the exception leaves it on the screen. Eleven characters and
    // the mark fill the 12 cells there, while row 19 has the name in full.
    EXPECT_THROW(PickFile(), headless::ScriptEnded);  // stopped in the list
    EXPECT_EQ(platform.Text(10, 8, 12), std::string("a-very-long") + kCutMark);
    EXPECT_EQ(platform.Text(11, 8, 12), Padded("b.pad"));
    EXPECT_EQ(platform.Text(19, 18, longName.size() + 1), longName + " ");

    EXPECT_EQ(Pick([](auto& p) { p.Key(key::Enter), p.Key(key::Enter); }), longName);
    EXPECT_EQ(Pick([](auto& p) { p.Key(key::Enter), p.Key(key::Down), p.Key(key::Enter); }),
              Padded("b.pad"));
    EXPECT_EQ(platform.Text(19, 18, 13), "b.pad        ") << "the long name is gone";
}

// --- EditScreenField on its own ---

struct FieldCase {
    const char* name;
    std::string text;
    bool numbersOnly, upperCase;
    Script script;
    std::string result;
    // used is the position of the last character that is not blank, 4 for "12E-  ", wherever the
    // cursor ended; exitKey is the key that ended the field.
    int used, exitKey;
};
void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenField : public FilePicker, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ScreenField, EditsInPlace) {
    const FieldCase& c = GetParam();
    c.script(platform);
    std::string text = c.text;
    int used = -1, exitKey = 0;
    // The length of text on entry is the width of the field. Colour 7 is the one the cells have to
    // show after the return.
    EditScreenField(text, used, exitKey, c.numbersOnly, c.upperCase, 7, 112, 3, 10);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(exitKey, c.exitKey);
    EXPECT_EQ(platform.Text(3, 10, c.result.size()), c.result);
    EXPECT_EQ(platform.Attribute(3, 10), 7);
}

// Besides Enter, Esc and Tab, a character typed in the last cell ends the field: after End on a
// full "abc", Z replaces the c and is itself the exit key. Right in the last cell and Left in the
// first end it too. Upper case also changes text that was there before, so c typed over "ab" gives
// "CB".
INSTANTIATE_TEST_SUITE_P(
    FilePicker, ScreenField,
    ::testing::Values(
        FieldCase{"numbers only", "      ", true, false,
                  [](auto& p) { p.Type("1a2E-"), p.Key(key::Enter); }, "12E-  ", 4, key::Enter},
        FieldCase{"upper case", "ab    ", false, true,
                  [](auto& p) { p.Type("c"), p.Key(key::Esc); }, "CB    ", 2, key::Esc},
        FieldCase{"insert mode", "abc   ", false, false,
                  [](auto& p) { p.Key(key::Ins), p.Type("XY"), p.Key(key::Tab); }, "XYabc ", 5,
                  key::Tab},
        FieldCase{"insert loses the last cell", "abcdef", false, false,
                  [](auto& p) { p.Key(key::Ins), p.Type("X"), p.Key(key::Enter); }, "Xabcde", 6,
                  key::Enter},
        FieldCase{"End then Backspace", "abc   ", false, false,
                  [](auto& p) { p.Key(key::End), p.Key(key::Backspace), p.Key(key::Enter); },
                  "ab    ", 2, key::Enter},
        FieldCase{"End on a full field stays on the last cell", "abc", false, false,
                  [](auto& p) { p.Key(key::End), p.Type("Z"); }, "abZ", 3, 'Z'},
        FieldCase{"Del", "abc", false, false,
                  [](auto& p) { p.Key(key::Right), p.Key(key::Del), p.Key(key::Enter); }, "ac ", 2,
                  key::Enter},
        FieldCase{"Right at the right edge", "abc", false, false,
                  [](auto& p) { p.Key(key::Right), p.Key(key::Right), p.Key(key::Right); }, "abc",
                  3, key::Right},
        FieldCase{"Left at the left edge", "abc", false, false,
                  [](auto& p) { p.Key(key::Home), p.Key(key::Left); }, "abc", 3, key::Left},
        FieldCase{"Alt+C then Alt+R", "abc", false, false,
                  [](auto& p) { p.AltKey('C'), p.AltKey('R'), p.Key(key::Enter); }, "abc", 3,
                  key::Enter},
        FieldCase{"another extended key ends it", "abc", false, false,
                  [](auto& p) { p.Key(key::F7); }, "abc", 3, key::F7}),
    headless::CaseName());

TEST_F(FilePicker, EmptyFieldReturnsAtOnce) {
    // Empty text means a field of no width. The call must leave both numbers at -1 and read no
    // key, since none is queued and a read would throw.
    std::string text;
    int used = -1, exitKey = -1;
    EditScreenField(text, used, exitKey, false, false, 7, 112, 3, 10);
    EXPECT_EQ(used, -1);
    EXPECT_EQ(exitKey, -1);
    EXPECT_EQ(platform.Text(3, 10, 1), " ");
}

TEST_F(FilePicker, FieldWiderThanTheRowScrollsWithinItsCells) {
    std::string text(35, ' ');
    int used = 0, exitKey = 0;
    // From column 65 the row has room for 16 of the 35 positions. Twenty letters put the cursor at
    // position 21, so positions 6 to 21 are shown, f to t and a blank.
    platform.Type("abcdefghijklmnopqrst");
    EXPECT_THROW(EditScreenField(text, used, exitKey, false, false, 7, 112, 25, 65),
                 headless::ScriptEnded);
    EXPECT_EQ(platform.Text(25, 65, 16), "fghijklmnopqrst ");
    EXPECT_EQ(platform::Display().cursorColumn, 80);

    // The same letters are typed again from the first position, so the result does not depend on
    // what the call that was broken off left in text.
    platform.Type("abcdefghijklmnopqrst");
    platform.Key(key::Home);
    platform.Key(key::Enter);
    EditScreenField(text, used, exitKey, false, false, 7, 112, 25, 65);
    EXPECT_EQ(text, "abcdefghijklmnopqrst" + std::string(15, ' '));
    EXPECT_EQ(used, 20);
    EXPECT_EQ(platform.Text(25, 65, 16), "abcdefghijklmnop") << "shows its start again";
}

TEST_F(FilePicker, BlockCursorStartsInInsertModeAndIsPutBack) {
    console::ShowCursor(false);
    console::BlockCursor(true);
    // The blank at the end takes up the shift, so inserting X loses nothing; overwriting would
    // give "Xbc " instead.
    std::string text = "abc ";
    int used = 0, exitKey = 0;
    platform.Type("X");
    platform.Key(key::Enter);
    EditScreenField(text, used, exitKey, false, false, 7, 112, 3, 10);
    EXPECT_EQ(text, "Xabc");
    EXPECT_FALSE(platform::Display().cursorVisible);
    EXPECT_TRUE(platform::Display().blockCursor);
}

}  // namespace
}  // namespace popups
