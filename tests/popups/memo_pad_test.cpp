/*
 * Plays scripted keys into MemoPad() on a headless platform and checks the note files, the screen
 * and the state it leaves behind. Run first queues the script and then calls the pad, which takes
 * the keys until it returns or asks for one more than there are. Saved files are compared with
 * NoteFile, and the screen at the time of saving comes from the platform's record of pauses. Files
 * are written through the work folder but also named by bare relative names, which must lead to
 * the same place. ReadNoteFile is also tested directly, for the limits of what a note may hold.
 */
#include "popups/memo_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "platform/text_display.h"
#include "support/case_names.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace popups {
namespace {

namespace key = headless::key;
using Script = std::function<void(headless::Platform&)>;
using Names = std::vector<std::string>;

// The text of a saved note: the lines given, then empty ones up to line 200.
std::string NoteFile(const Names& lines) {
    std::string text;
    // Always gives kNoteLines lines, since the pad saves its empty lines too: "First line" and
    // "Second line." make 12 + 14 bytes, and 198 empty lines add 396, 422 in all. Lines given
    // beyond kNoteLines are left out.
    for (int line = 0; line < kNoteLines; ++line)
        text += (line < static_cast<int>(lines.size()) ? lines[line] : "") + "\r\n";
    return text;
}

// Unlike NoteFile this does not fill up or cut, so it can build files over the limit: Lines(300,
// "line") is 300 lines of 6 bytes.
std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

// Rows count from 1 and are followed by one separator each, so row 25 starts at 24 * 81 = 1944. On
// an empty screen any row after the first makes substr throw, which fails the test.
std::string RowOf(const std::string& screen, int row) {
    return screen.substr((row - 1) * (platform::TextDisplay::kColumns + 1),
                         platform::TextDisplay::kColumns);
}

class MemoPadTest : public ::testing::Test {
  protected:
    // Without a mouse the editor reads one key per call, as the script has them.
    void SetUp() override { platform.SetMouse(false); }

    // Runs the memo pad on the script; false when the script ran out inside it.
    bool Run(const Script& script) {
        // The script only queues keys; nothing reads them until MemoPad runs. A script that ends
        // too early leaves the screen as it was at the unanswered question, and the tests of
        // notices use this to look at it.
        script(platform);
        try {
            MemoPad();
            return true;
        } catch (const headless::ScriptEnded&) {
            return false;
        }
    }

    Names FolderFiles() const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (!headless::IsFolderBookkeeping(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted for comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The screen shown during the second after " SAVED...".
    std::string SavedScreen() const {
        // The last pause is the one taken; without any pause the result is empty, not an error.
        return platform.pauseScreens.empty() ? std::string() : platform.pauseScreens.back();
    }

    // Shares its name with the namespace. "platform::" still finds the namespace, because a name
    // before "::" is not looked up among variables, while "platform." is this member.
    headless::Platform platform;
    headless::WorkFolder folder;
};

// --- Names ---

struct NameCase {
    const char* name;
    // Created empty before the pad starts.
    Names files;
    Script pick;        // the file specification, and the list when files match
    Script saveKeys;    // at the save prompt
    std::string shown;  // the save prompt's field as it ends
    // The file that must hold the note, which may be one of those in files.
    std::string savedAs;
};
// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveName : public MemoPadTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveName, FollowsTheNameRules) {
    const NameCase& c = GetParam();
    for (const std::string& file : c.files) folder.Write(file, "");
    // The order follows the pad's own steps: a file is chosen, text is typed, Esc leaves the
    // editor for the save prompt, and saveKeys answers it.
    ASSERT_TRUE(Run([&](auto& p) {
        c.pick(p);
        p.Type("Note text");
        p.Key(key::Esc);
        c.saveKeys(p);
    }));
    EXPECT_EQ(folder.Read(c.savedAs), NoteFile({"Note text"}));
    Names expected = c.files;
    // Saving over a file that was there must not add a second one, so its name is added only when
    // it is new.
    if (std::find(expected.begin(), expected.end(), c.savedAs) == expected.end())
        expected.push_back(c.savedAs);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderFiles(), expected) << "no other file written";
    const std::string saved = RowOf(SavedScreen(), 25);
    // Row 25 holds the 43 characters of the prompt, the field of eight in columns 48 to 55, and
    // the message from column 56. For "LETTER.pad" the message is 9 + 10 = 19 characters long.
    EXPECT_EQ(saved.substr(0, 43), "Type in fileName to Save or <Esc> to abort.");
    EXPECT_EQ(saved.substr(47, 8), c.shown);
    EXPECT_EQ(saved.substr(55, 9 + c.savedAs.size()), " SAVED..." + c.savedAs);
}

// The field keeps eight characters, so "LONGERNAME" becomes "LONGERNA". An extension typed by the
// user gives way to ".pad", a folder is dropped from the name, and an empty field or a lone "*"
// means Memopad.pad. "memo.txt" is typed without Enter because its eighth character fills the
// field and ends the entry. In the last case the file keeps the spelling it has on disk.
INSTANTIATE_TEST_SUITE_P(
    MemoPad, SaveName,
    ::testing::Values(
        NameCase{"nothing typed",
                 {},
                 [](auto& p) { p.Key(key::Enter); },
                 [](auto& p) { p.Key(key::Enter); },
                 "*       ",
                 "Memopad.pad"},
        NameCase{"blanked at the prompt",
                 {},
                 [](auto& p) { p.Key(key::Enter); },
                 [](auto& p) { p.AltKey('C'), p.Key(key::Enter); },
                 "        ",
                 "Memopad.pad"},
        NameCase{"another extension",
                 {},
                 [](auto& p) { p.AltKey('C'), p.Type("LETTER.TXT"), p.Key(key::Enter); },
                 [](auto& p) { p.Key(key::Enter); },
                 "LETTER  ",
                 "LETTER.pad"},
        NameCase{"long name cut to eight",
                 {},
                 [](auto& p) { p.AltKey('C'), p.Type("LONGERNAME"), p.Key(key::Enter); },
                 [](auto& p) { p.Key(key::Enter); },
                 "LONGERNA",
                 "LONGERNA.pad"},
        NameCase{"typed at the prompt with an extension",
                 {},
                 [](auto& p) { p.Key(key::Enter); },
                 [](auto& p) { p.Type("memo.txt"); },
                 "memo.txt",
                 "memo.pad"},
        NameCase{"long file name picked",
                 {"a-very-long-linux-note-name.pad"},
                 [](auto& p) { p.Key(key::Enter), p.Key(key::Enter); },
                 [](auto& p) { p.Key(key::Enter); },
                 "a-very-l",
                 "a-very-l.pad"},
        NameCase{"a folder typed at the prompt stays out of the path",
                 {},
                 [](auto& p) { p.Key(key::Enter); },
                 [](auto& p) { p.AltKey('C'), p.Type("/tmp/zq"), p.Key(key::Enter); },
                 "/tmp/zq ",
                 "zq.pad"},
        NameCase{"same name in other case is the same file",
                 {"NOTES.PAD"},
                 [](auto& p) { p.Key(key::Enter), p.Key(key::Enter); },
                 [](auto& p) { p.Key(key::Enter); },
                 "NOTES   ",
                 "NOTES.PAD"}),
    headless::CaseName());

// --- Opening notes ---

TEST_F(MemoPadTest, ReopenedNoteShowsTheSameText) {
    ASSERT_TRUE(Run([](auto& p) {
        p.Key(key::Enter);
        p.Type("First line");
        p.Key(key::Enter);
        p.Type("Second line.");
        p.Key(key::Esc);
        p.Key(key::Enter);
    }));
    const std::string saved = NoteFile({"First line", "Second line."});
    ASSERT_EQ(folder.Read("Memopad.pad"), saved);

    // Drops the pauses of the first run, so that SavedScreen can only show the second.
    platform.pauseScreens.clear();
    ASSERT_TRUE(Run([](auto& p) {
        p.Key(key::Enter), p.Key(key::Enter);  // the list, with Memopad.pad in it
        p.Key(key::Esc), p.Key(key::Enter);
    }));
    EXPECT_EQ(folder.Read("Memopad.pad"), saved);
    const std::string screen = SavedScreen();
    EXPECT_EQ(RowOf(screen, 5).substr(4, 12), "First line  ");
    EXPECT_EQ(RowOf(screen, 6).substr(4, 12), "Second line.");
    EXPECT_EQ(RowOf(screen, 7).substr(4, 70), std::string(70, ' '));
    // The pad: the pattern, the double frame round the window.
    EXPECT_EQ(RowOf(screen, 1), std::string(80, '\xfe'));
    // In code page 437 these are the pattern's square, the upper left corner and a double bar. The
    // corners lie in columns 4 and 75 and rows 4 and 19, which leaves 70 columns and 14 rows for
    // text.
    EXPECT_EQ(RowOf(screen, 4).substr(2, 3), "\xfe\xc9\xcd");
    EXPECT_EQ(RowOf(screen, 19).substr(73, 3), "\xcd\xbc\xfe");
}

TEST_F(MemoPadTest, LongFileNameOpensTheFileChosen) {
    // Both names have the same first eight characters, so a pad that cut the name before opening
    // could not tell them apart. The cut may come only when the name is proposed for saving.
    folder.Write("a-very-long-linux-note-name.pad", "Long name note\r\n");
    folder.Write("a-very-long-linux-note-other.pad", "Other note\r\n");
    ASSERT_TRUE(Run([](auto& p) {
        p.Key(key::Enter), p.Key(key::Down), p.Key(key::Enter);
        p.Key(key::Esc), p.Key(key::Enter);
    }));
    EXPECT_EQ(folder.Read("a-very-l.pad"), NoteFile({"Other note"}));
}

// Odd files are read without harm, as far as the pad holds them.
struct FileCase {
    const char* name;
    std::string content;
    Names lines;  // lines 1.. read
};
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class OddNoteFile : public MemoPadTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(OddNoteFile, IsReadAsFarAsThePadHoldsIt) {
    folder.Write("odd.pad", GetParam().content);
    // Line n of the note is note[n], so one element more than kNoteLines is needed; index 0 is not
    // checked here.
    std::vector<std::string> note(kNoteLines + 1);
    ASSERT_EQ(ReadNoteFile("odd.pad", note), NoteRead::Read);
    const Names& lines = GetParam().lines;
    EXPECT_EQ(Names(note.begin() + 1, note.begin() + 1 + lines.size()), lines);
    // With exactly 200 lines the next index would be 201, past the end of the vector.
    if (lines.size() < kNoteLines) {
        EXPECT_EQ(note[lines.size() + 1], "");
    }
}

// Strings with a NUL need their length given, or they would stop at it: the content below is 5 + 2
// + 1 + 2 = 10 bytes. A lone CR, a lone LF and the pair each end one line, and a last line without
// an end still counts.
INSTANTIATE_TEST_SUITE_P(
    MemoPad, OddNoteFile,
    ::testing::Values(FileCase{"line of 255 characters",
                               std::string(255, 'x') + "\r\nnext\r\n",
                               {std::string(255, 'x'), "next"}},
                      FileCase{"NUL bytes",
                               std::string("ab\0cd\r\n\0\r\n", 10),
                               {std::string("ab\0cd", 5), {'\0'}}},
                      FileCase{"no line end", "just text", {"just text"}},
                      FileCase{"lone CR and LF", "one\ntwo\rthree\r\n", {"one", "two", "three"}},
                      FileCase{"exactly 200 lines", Lines(200, "line"), Names(200, "line")}),
    headless::CaseName());

// What does not fit the pad is not opened, so a save cannot drop any of it.
TEST_F(MemoPadTest, MoreThan200LinesOrALineOver255AreTooLarge) {
    folder.Write("big.pad", Lines(300, "line"));
    // 256 is one more than a line may hold. The short line before it shows that lines after the
    // first are measured too.
    folder.Write("wide.pad", "short\r\n" + std::string(256, 'x') + "\r\n");
    std::vector<std::string> note(kNoteLines + 1);
    EXPECT_EQ(ReadNoteFile("big.pad", note), NoteRead::TooLarge);
    EXPECT_EQ(ReadNoteFile("wide.pad", note), NoteRead::TooLarge);
    // A missing file has a result of its own and is not taken for an empty note.
    EXPECT_EQ(ReadNoteFile("missing.pad", note), NoteRead::Unreadable);
}

TEST_F(MemoPadTest, OddFileIsEditedAndSavedWhole) {
    // Three lines: 255 x's, five characters with a NUL in the middle, ended by a lone CR, and a
    // last one without an end. The length 7 counts the CR and LF in front of "ab".
    folder.Write("odd.pad", std::string(255, 'x') + std::string("\r\nab\0cd", 7) + "\rno end");
    ASSERT_TRUE(Run([](auto& p) {
        p.Key(key::Enter), p.Key(key::Enter);
        p.Key(key::Esc), p.Key(key::Enter);
    }));
    const std::string saved = folder.Read("odd.pad");
    // The three lines read are filled up to the full pad when saved, each with a single LF.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), kNoteLines);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 'x'), 255);
    EXPECT_NE(saved.find(std::string("ab\0cd", 5)), std::string::npos);
    EXPECT_NE(saved.find("no end"), std::string::npos);
}

TEST_F(MemoPadTest, FileTooLargeIsToldAndNotOpened) {
    const std::string big = Lines(300, "line");
    folder.Write("big.pad", big);
    // The script stops at the notice, so Run returns false and the notice is still on the screen
    // for the checks.
    EXPECT_FALSE(Run([](auto& p) { p.Key(key::Enter), p.Key(key::Enter); }));
    EXPECT_EQ(platform.Text(12, 26, 27), "FILE TOO LARGE FOR MEMO-PAD");
    EXPECT_EQ(platform.Text(25, 48, 30), " Press Any Key To Continue... ");
    EXPECT_EQ(platform.tunes, std::vector<int>{1});

    // The extra key answers the notice, after which the pad ends by itself. Comparing the whole
    // content and the list of files shows that nothing was written.
    ASSERT_TRUE(Run([](auto& p) { p.Key(key::Enter), p.Key(key::Enter), p.Key(' '); }));
    EXPECT_EQ(folder.Read("big.pad"), big);
    EXPECT_EQ(FolderFiles(), Names{"big.pad"});
}

// --- Saving where it cannot be saved ---

TEST_F(MemoPadTest, UnwritableFileIsToldAndAnotherNameTaken) {
    // A folder of that name makes the open for writing fail whatever rights the user has, which
    // file permissions would not do for root.
    std::filesystem::create_directory("Memopad.pad");  // in the way of the note file
    EXPECT_FALSE(Run(
        [](auto& p) { p.Key(key::Enter), p.Type("Keep me"), p.Key(key::Esc), p.Key(key::Enter); }));
    EXPECT_EQ(platform.Text(25, 1, 26), "COULD NOT SAVE Memopad.pad");
    EXPECT_EQ(platform.tunes, std::vector<int>{1});

    // The text is typed again because the first run was broken off by the exception and its note
    // is gone. After the notice the save prompt returns with the text kept, and takes another
    // name.
    ASSERT_TRUE(Run([](auto& p) {
        p.Key(key::Enter), p.Type("Keep me"), p.Key(key::Esc), p.Key(key::Enter);
        p.Key(' ');  // the notice
        p.Type("Other"), p.Key(key::Enter);
    }));
    EXPECT_EQ(folder.Read("Other.pad"), NoteFile({"Keep me"}));
    EXPECT_EQ(RowOf(SavedScreen(), 25).substr(55, 18), " SAVED...Other.pad");
}

// --- The screen it covers ---

struct CoverCase {
    const char* name;
    Script script;
};
void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

class CoveredScreen : public MemoPadTest, public ::testing::WithParamInterface<CoverCase> {
  protected:
    // The base SetUp must still be called, as it switches the mouse off. The files serve the
    // different ways out: a.pad can be opened, big.pad is one line over the limit, and the folder
    // Memopad.pad blocks a save under the default name.
    void SetUp() override {
        MemoPadTest::SetUp();
        folder.Write("a.pad", "A note\r\n");
        folder.Write("big.pad", Lines(201, ""));
        std::filesystem::create_directory("Memopad.pad");
    }
};

TEST_P(CoveredScreen, IsLeftExactlyAsFound) {
    platform::TextDisplay& display = platform::Display();
    // Gives neighbouring cells different contents, so that a cell put back in the wrong place
    // shows. The casts keep the low eight bits: cell 100 gets character 700 - 512 = 188 and
    // attribute 1305 - 1280 = 25.
    for (int i = 0; i < static_cast<int>(display.cells.size()); ++i)
        display.cells[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13 + 5)};
    console::Locate(7, 33);
    console::ShowCursor(true);
    console::BlockCursor(true);
    console::SetColour(14, 1);
    console::EscFlag() = 0;
    // A copy, since display refers to the screen the pad is about to draw on.
    const platform::TextDisplay before = display;

    // Each script must bring the pad to its end; a run broken off inside would leave the pad's
    // window on the screen.
    ASSERT_TRUE(Run(GetParam().script));
    // Compared as one bool, so a failure prints the screen instead of every cell.
    EXPECT_TRUE(display.cells == before.cells) << platform.Screen();
    EXPECT_EQ(display.cursorRow, 7);
    EXPECT_EQ(display.cursorColumn, 33);
    EXPECT_TRUE(display.cursorVisible);
    EXPECT_TRUE(display.blockCursor);
    EXPECT_EQ(console::CurrentColour(), console::MakeAttribute(14, 1));
    EXPECT_EQ(console::EscFlag(), 0) << "the Esc at the save prompt is the pad's own";
}

// One case for each way of leaving the pad, since each has to put back the same screen, cursor,
// colour and Esc flag.
INSTANTIATE_TEST_SUITE_P(MemoPad, CoveredScreen,
                         ::testing::Values(CoverCase{"saved",
                                                     [](auto& p) {
                                                         p.AltKey('C'), p.Type("new"),
                                                             p.Key(key::Enter), p.Type("x");
                                                         p.Key(key::Esc), p.Key(key::Enter);
                                                     }},
                                           CoverCase{"Esc at the save prompt",
                                                     [](auto& p) {
                                                         p.Key(key::Enter), p.Key(key::Enter);
                                                         p.Type("x"), p.Key(key::Esc),
                                                             p.Key(key::Esc);
                                                     }},
                                           CoverCase{"Esc in the list",
                                                     [](auto& p) {
                                                         p.Key(key::Enter), p.Key(key::Esc);
                                                         p.Key(key::Esc), p.Key(key::Esc);
                                                     }},
                                           CoverCase{"file too large",
                                                     [](auto& p) {
                                                         // Down moves past a.pad to big.pad, and the space
                                                         // answers the notice.
                                                         p.Key(key::Enter), p.Key(key::Down),
                                                             p.Key(key::Enter), p.Key(' ');
                                                     }},
                                           CoverCase{"not saved, given up",
                                                     [](auto& p) {
                                                         // Alt+C empties the field, so no file is opened.
                                                         // Enter at the save prompt then runs into the folder
                                                         // Memopad.pad, the space answers the notice, and Esc
                                                         // gives up at the prompt that follows.
                                                         p.AltKey('C'), p.Key(key::Enter);
                                                         p.Key(key::Esc), p.Key(key::Enter),
                                                             p.Key(' '), p.Key(key::Esc);
                                                     }}),
                         headless::CaseName());

}  // namespace
}  // namespace popups
