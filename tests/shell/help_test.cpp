/*
 * Checks the F1 help on a headless platform: which page a menu position selects, what appears when
 * a page or the screen file is unusable, and that leaving gives the old screen back. The fixture's
 * tests share one path. StartScreen fills the display, starts a program that waits for input and
 * keeps a snapshot; F1 puts the help over that wait; Enter ends it, and the display is compared
 * with the snapshot. Help pages and the saved screen are files in the work folder, so a test
 * arranges its files before it presses F1.
 */
#include "shell/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "platform/text_display.h"
#include "shell/hot_key_support.h"
#include "shell/hot_keys.h"
#include "shop/main_loop.h"
#include "support/headless.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using headless::key::Enter;
using headless::key::F1;
using shell_test::CellsUnlikeImage;
using shell_test::FirstDifference;

constexpr int kNoticeColour = 0x4F;

class Help : public ::testing::Test {
  protected:
    // Declared before the platform, so it is destroyed after it.
    headless::WorkFolder folder;
    headless::Platform platform;
    // Taken once the program waits, so it holds what the help must give back.
    platform::TextDisplay before;

    // A screen of every character and colour, waiting for a key with the hot keys
    // armed and the main menu on the column and row given.
    bool StartScreen(int column, int row) {
        // A test may start several screens in turn, so no menu state may carry over from the last
        // one.
        MainLoop() = MainLoopState{};
        MainLoop().menuColumn = column;
        MainLoop().menuRow = row;
        platform::TextDisplay& display = platform::Display();
        // Both bytes wrap at 256: cell 40 gets character 40 and attribute 283 - 256 = 27. As 7 is
        // odd, any 256 cells in a row hold every attribute value once.
        for (size_t i = 0; i < display.cells.size(); ++i)
            display.cells[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7 + 3)};
        display.cursorRow = 7;
        display.cursorColumn = 33;
        display.cursorVisible = true;
        display.blockCursor = true;
        platform.Start([] {
            ArmHotKeys();
            int row = 0, column = 0;
            console::WaitKeyOrClick(row, column);
            return 0;
        });
        if (!platform.WaitIdle()) return false;
        before = platform::Display();
        return true;
    }
    // A failed ASSERT here returns from this helper only; the calling test runs on with the
    // failure recorded.
    void PressF1() {
        platform.Key(F1);
        ASSERT_TRUE(platform.WaitIdle());
    }
    // Enter ends the help; the screen and the cursor are as they were.
    void LeaveHelp() {
        platform.Key(Enter);
        ASSERT_TRUE(platform.WaitIdle()) << "the interrupted wait goes on";
        EXPECT_EQ(FirstDifference(before, platform::Display()), "");
        // Ends this run so that a looping test can call StartScreen again on the same platform.
        platform.Stop();
    }
    // What went wrong with F1 over a waiting screen when the screen cannot be saved;
    // empty when nothing did.
    std::string F1InReadOnlyFolder() {
        // Runs in a child process, where a failed gtest check would not reach the parent's
        // results, so the first step that goes wrong is returned as text.
        if (!StartScreen(7, 1)) return "the screen did not wait";
        platform.Key(F1);
        if (!platform.WaitIdle()) return "the help did not wait";
        if (!RowShows(1, "HELP: UTIL")) return "no help page: " + platform.Row(1);
        if (!RowShows(24, "could not be saved")) return "no notice: " + platform.Row(24);
        platform.Key(Enter);
        if (!platform.WaitIdle()) return "the wait did not go on";
        return FirstDifference(before, platform::Display());
    }
    bool RowShows(int row, const std::string& text) const {
        return platform.Row(row).find(text) != std::string::npos;
    }
};

TEST(HelpNumber, IsTheMenuColumnButCreateWithNoRowIsTheStartPage) {
    // Row 0 matters for column 2 only: 2,0 gives page 0, while 7,0 still gives page 7.
    const struct {
        int column, row, page;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}, {2, 1, 2}, {7, 0, 7}, {7, 11, 7}, {10, 1, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(HelpNumber(c.column, c.row), c.page) << c.column << "," << c.row;
}

TEST_F(Help, F1ShowsThePageOfTheMenuColumnOverAnyWait) {
    shell_test::InstallHelpPages(folder);
    const struct {
        int column, row, page;
        const char* title;
    } cases[] = {{7, 3, 7, "HELP: UTIL"}, {2, 0, 0, "ORVANE HELP"}, {5, 2, 5, "HELP: INVOICE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(StartScreen(c.column, c.row));
        PressF1();
        // The count leaves out the key prompt on row 25, which is checked by itself below. An
        // image too short to compare gives -1 and fails here too.
        EXPECT_EQ(CellsUnlikeImage(core::ReadWholeFile(HelpPageName(c.page))), 0)
            << platform.Screen();
        EXPECT_TRUE(RowShows(1, c.title)) << platform.Row(1);
        EXPECT_EQ(platform.Text(25, 48, 30), " Press Any Key To Continue... ");
        EXPECT_EQ(platform.Row(24), std::string(80, ' ')) << "no notice";
        EXPECT_FALSE(platform::Display().cursorVisible);
        LeaveHelp();
    }
}

TEST_F(Help, ScreenFileHoldsTheWholeTextMemory) {
    shell_test::InstallHelpPages(folder);
    ASSERT_TRUE(StartScreen(7, 1));
    PressF1();
    const std::string image = folder.Read(kScreenSaveFile);
    ASSERT_EQ(image.size(), 7u + 16384);
    // The explicit length 7 keeps the zero bytes, which would otherwise end the string after its
    // first byte. The last two bytes, low byte first, are 0x4000 = 16384, the size of the data
    // that follows.
    EXPECT_EQ(image.substr(0, 7), std::string("\xfd\x00\xb8\x00\x00\x00\x40", 7));
    for (size_t i = 0; i < before.cells.size(); ++i) {
        // Cell i lies at 7 + 2 * i, character first: cell 1 is bytes 9 and 10.
        ASSERT_EQ(static_cast<uint8_t>(image[7 + 2 * i]), before.cells[i].character) << i;
        ASSERT_EQ(static_cast<uint8_t>(image[8 + 2 * i]), before.cells[i].attribute) << i;
    }
    // The 2000 visible cells take 4000 bytes; the memory after them must be saved as spaces with
    // attribute 7.
    EXPECT_EQ(image.substr(7 + 4000, 4), std::string(" \x07 \x07")) << "blank memory beyond";
    LeaveHelp();
}

TEST_F(Help, MissingOrDamagedPageShowsANoticeInstead) {
    const std::string page = core::ReadWholeFile(shell_test::BuiltHelpPage(7));
    // 7 header bytes and 2000 cells of two bytes; the damaged variants below are cut from this
    // size.
    ASSERT_EQ(page.size(), 4007u);
    // The last case has a header that agrees with its data, 16 bytes, but that is 8 cells and no
    // full screen. The case of 4007 x bytes has the right size and fails on content alone.
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        const char* notice;
    } cases[] = {
        {"missing", false, "", "Help page help7.hlp is not installed."},
        {"cut short", true, page.substr(0, 3000), "Help page help7.hlp is damaged"},
        {"longer than its header says", true, page + "extra", "Help page help7.hlp is damaged"},
        {"no screen image", true, std::string(4007, 'x'), "Help page help7.hlp is damaged"},
        {"less than one screen", true,
         page.substr(0, 5) + std::string("\x10\x00", 2) + page.substr(7, 16),
         "Help page help7.hlp is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote; removing a file that is not there is no error.
        fs::remove("help7.hlp");
        if (c.present) folder.Write("help7.hlp", c.bytes);
        ASSERT_TRUE(StartScreen(7, 1));
        PressF1();
        const size_t at = platform.Row(12).find(c.notice);
        ASSERT_NE(at, std::string::npos) << platform.Screen();
        // The find position counts from 0 and screen columns from 1, hence the + 1.
        EXPECT_EQ(platform.Attribute(12, static_cast<int>(at) + 1), kNoticeColour);
        // Stops at 24 because row 25 is not expected to be blank.
        for (int row = 1; row <= 24; ++row) {
            if (row == 12) continue;
            EXPECT_EQ(platform.Row(row), std::string(80, ' ')) << "row " << row;
        }
        LeaveHelp();
    }
}

TEST_F(Help, ScreenThatCannotBeWrittenIsKeptInMemory) {
    shell_test::InstallHelpPages(folder);
    fs::create_directory(kScreenSaveFile);  // no file can be written under that name
    ASSERT_TRUE(StartScreen(7, 1));
    PressF1();
    // Row 24 is skipped because the notice covers the page there.
    EXPECT_EQ(CellsUnlikeImage(core::ReadWholeFile("help7.hlp"), {24}), 0);
    EXPECT_TRUE(RowShows(24, "The screen could not be saved to the file \"screen\""))
        << platform.Row(24);
    LeaveHelp();
}

// Root may write into any folder, so the check runs in a child process as the user
// nobody; its exit code tells the result.
TEST_F(Help, ReadOnlyFolderStillGivesTheScreenBack) {
    constexpr uid_t kNobody = 65534;
    shell_test::InstallHelpPages(folder);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    // Exit code 2 means the user could not be changed, 1 that a step failed, with its text on
    // stderr. The probe write makes sure the folder really refuses files, without which the check
    // would prove nothing. _Exit runs no destructors, so the child leaves the parent's folder
    // alone.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(kNobody) != 0) std::_Exit(2);
            std::string problem =
                core::ReplaceFile("probe", "x") ? "the folder is writable" : F1InReadOnlyFolder();
            std::fputs(problem.c_str(), stderr);
            std::_Exit(problem.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Entries of a folder can be deleted only while it is writable.
    chmod(folder.Path().c_str(), 0755);
}

TEST_F(Help, ScreenFileLostWhileTheHelpShowsComesBackFromMemory) {
    shell_test::InstallHelpPages(folder);
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "overwritten");
        ASSERT_TRUE(StartScreen(7, 1));
        PressF1();
        if (removed) {
            fs::remove(kScreenSaveFile);
        } else {
            // The header announces 0x0FA0 = 4000 bytes but only 100 follow, so the screen cannot
            // come from this file.
            folder.Write(kScreenSaveFile,
                         std::string("\xfd\x00\xb8\x00\x00\xa0\x0f", 7) + std::string(100, 'Z'));
        }
        LeaveHelp();
    }
}

}  // namespace
}  // namespace shell
