/*
 * Checks the screen image format from both ends and the screens shown at start-up. A text source
 * in the work folder goes through the build's image tool, and the result is loaded and read back
 * cell by cell from a headless display. Other tests hand-craft image bytes, or queue keys before
 * calling a screen function, because a wait with an empty queue throws ScriptEnded. File names are
 * relative, so the work folder has to be the working directory of both the tests and the tool they
 * run.
 */
#include "shell/screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "shell/installed_files.h"
#include "shop/main_loop.h"
#include "support/headless.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so files and queued keys do not pass from one
// test to the next. State kept behind free functions, such as the console's, does, and needs a
// reset by hand.
class Screens : public ::testing::Test {
  protected:
    headless::Platform platform;
    headless::WorkFolder folder;
};

// Runs the image tool of the build on a source in the work folder.
int BuildImage(const std::string& source, const std::string& image) {
    // Single quotes keep blanks in the build path from splitting the command. The tool's
    // complaints are discarded, since the bad-source test provokes them on purpose.
    const std::string command = std::string("'") + ORVANE_BUILD_DIR + "/image_tool' '" + source +
                                "' '" + image + "' 2>/dev/null";
    // The result is the status as std::system gives it, not a plain exit code, so callers compare
    // it with 0 and nothing else.
    return std::system(command.c_str());
}

// Builds the seven bytes expected ahead of the cells, the length last with its low byte first:
// 4000 is 0x0FA0, stored as A0 0F.
std::string Header(int length) {
    // A braced list of characters keeps the zero bytes; a plain string literal would end at the
    // first one.
    return std::string{'\xfd',
                       '\x00',
                       '\xb8',
                       '\x00',
                       '\x00',
                       static_cast<char>(length & 255),
                       static_cast<char>(length >> 8)};
}

TEST_F(Screens, ImageToolRoundTrip) {
    // Each text line starts with a bar, and the colour lines pair with the text by position: in
    // the third row two dots skip the blanks and six Ys cover the six letters of the name.
    folder.Write("picture.txt",
                 "# a small picture\n"
                 "colour . 7 on 0\n"
                 "colour Y 14 on 1\n"
                 "colour b 26 on 4\n"
                 "screen\n"
                 "|╔═╗ ░▒▓ █ ☺ é\n"
                 "|\n"
                 "|  Orvane\n"
                 "colours\n"
                 "|YYYb\n"
                 "|\n"
                 "|..YYYYYY\n");
    ASSERT_EQ(BuildImage("picture.txt", "picture.bsv"), 0);
    const std::string image = folder.Read("picture.bsv");
    // 25 rows of 80 cells at two bytes each make 4000, plus the 7 header bytes.
    ASSERT_EQ(image.size(), 4007u);
    EXPECT_EQ(image.substr(0, 7), Header(4000));

    ASSERT_TRUE(LoadScreenImage("picture.bsv"));
    // The 13 characters of the first text line as single bytes of code page 437, though several
    // take two or three bytes in the UTF-8 source.
    const std::string expected = "\xc9\xcd\xbb \xb0\xb1\xb2 \xdb \x01 \x82";
    EXPECT_EQ(platform.Text(1, 1, 13), expected);
    // Foreground plus 16 times background: 14 on 1 gives 0x1e.
    EXPECT_EQ(platform.Attribute(1, 1), 0x1e);
    // 26 is 16 + 10: the 16 becomes the blink bit 0x80, 10 stays as the foreground, and background
    // 4 gives 0x40.
    EXPECT_EQ(platform.Attribute(1, 4), 0x80 | 0x40 | 10) << "26 is blinking light green";
    EXPECT_EQ(platform.Attribute(1, 5), 7) << "missing cells take the first legend entry";
    EXPECT_EQ(platform.Text(3, 3, 6), "Orvane");
    EXPECT_EQ(platform.Attribute(3, 3), 0x1e);
    // Rows the source does not mention are still written, as blanks in the first legend colour.
    EXPECT_EQ(platform.Row(25), std::string(80, ' '));
    EXPECT_EQ(platform.Attribute(25, 80), 7);
}

TEST_F(Screens, ImageToolRefusesBadSources) {
    const std::string sources[] = {
        "colour . 7 on 0\nscreen\n|\xe2\x82\xac\n",  // the euro sign is not in code page 437
        "colour . 7 on 0\ncolours\n|.x\n",           // not a legend key
        "colour . 7 on 8\n",                         // background out of range
        "screen\n|abc\n",                            // no legend
        "colour . 7 on 0\nscreen\n|" + std::string(81, 'a'),  // too wide
    };
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        folder.Write("bad.txt", source);
        EXPECT_NE(BuildImage("bad.txt", "bad.bsv"), 0);
        // A refused source must leave no output behind. All rounds share one image name, so a file
        // left by one would also fail the later ones.
        EXPECT_FALSE(folder.Exists("bad.bsv"));
    }
}

TEST_F(Screens, ShortOrDamagedImages) {
    // The header promises 4000 bytes but three follow: 'A' with attribute 'b', then 'C' with none.
    folder.Write("short.bsv", Header(4000) + "AbC");  // two cells and a half
    // A colour set beforehand shows whether the load touches the attribute of the cell that has no
    // attribute byte.
    platform::Display().At(1, 2).attribute = 0x33;
    ASSERT_TRUE(LoadScreenImage("short.bsv"));
    EXPECT_EQ(platform.Text(1, 1, 3), "AC ");
    EXPECT_EQ(platform.Attribute(1, 1), 'b');
    EXPECT_EQ(platform.Attribute(1, 2), 0x33) << "the half cell keeps its colour";

    // A copy of the whole display, taken so that the refused loads below can be shown to change no
    // cell.
    const platform::TextDisplay before = platform::Display();
    // Full length with just the first byte wrong, so the refusal cannot come from the size.
    folder.Write("wrong.bsv", "\xfe" + Header(4000).substr(1) + std::string(4000, 'X'));
    // The explicit length 3 keeps the zero byte; the file then ends inside the header.
    folder.Write("stub.bsv", std::string("\xfd\x00\xb8", 3));
    EXPECT_FALSE(LoadScreenImage("wrong.bsv"));
    EXPECT_FALSE(LoadScreenImage("stub.bsv"));
    EXPECT_FALSE(LoadScreenImage("missing.bsv"));
    EXPECT_FALSE(LoadScreenImage(""));
    EXPECT_EQ(platform::Display().cells, before.cells);

    // The whole text memory, as the F1 save file holds it: one screen of it shows.
    folder.Write("screen", Header(16384) + std::string(16384, 'Z'));
    EXPECT_TRUE(LoadScreenImage("screen"));
    // The last cell takes bytes 3998 and 3999 of the data; the remaining 12384 bytes have no place
    // on the screen.
    EXPECT_EQ(platform.Text(25, 80, 1), "Z");
}

TEST_F(Screens, BuiltTitleImageShowsTheName) {
    fs::copy_file(std::string(ORVANE_BUILD_DIR) + "/orvane.bsv", "orvane.bsv");
    // Queued first, because the title screen waits for a key before it returns.
    platform.Key('x');
    ShowTitleScreen();
    EXPECT_NE(platform.Screen().find("S E R V I C E"), std::string::npos) << platform.Screen();
    EXPECT_EQ(platform.Text(20, 19, 40), "    Loading index data...PLEASE WAIT... ");
    EXPECT_EQ(platform.Attribute(20, 19), 0x80 | 10) << "26 is blinking light green on black";
    EXPECT_EQ(console::KeysWaiting(), 0) << "the title waited for the key";
}

TEST_F(Screens, TitleScreenChoosesTheColoursForTheVideoMode) {
    // With this marker file present the title screen does not wait, so no key is needed. The call
    // removes the marker, which is why it is written again below.
    folder.Write("remedexm.mkr", "");
    ShowTitleScreen();
    EXPECT_EQ(TitleColours().barBackground, 9);
    EXPECT_EQ(TitleColours().headingBackground, 1);

    platform.SetColours(false);
    console::ResetConsole();  // detect the display again
    folder.Write("remedexm.mkr", "");
    ShowTitleScreen();
    EXPECT_EQ(TitleColours().barBackground, 0);
    EXPECT_EQ(TitleColours().headingForeground, 0);
    EXPECT_EQ(TitleColours().headingBackground, 7);
    EXPECT_EQ(TitleColours().postingTextColour, 7);
    // The detected display outlives the fixture, so it is dropped here, or later tests would start
    // with this one's colours.
    console::ResetConsole();
}

TEST_F(Screens, TitleScreenWithoutAnImageShowsAPlainTitle) {
    EXPECT_THROW(ShowTitleScreen(), headless::ScriptEnded) << "waits for a key";
    // find counts from 0, so 36 means the name starts in column 37.
    EXPECT_EQ(platform.Row(12).find("Orvane"), 36u) << platform.Screen();
}

TEST_F(Screens, RestartThroughTheRepairTipsProgramSkipsTheKeyWait) {
    folder.Write("remedexm.mkr", "");
    ShowTitleScreen();  // no key queued: a wait would end the script
    EXPECT_FALSE(folder.Exists("remedexm.mkr"));
    // Column 23 is past the four blanks that start the message at column 19.
    EXPECT_EQ(platform.Text(20, 23, 16), "Loading index da");
    EXPECT_THROW(ShowTitleScreen(), headless::ScriptEnded) << "the next start waits again";
}

TEST_F(Screens, InstalledCopyBesideTheProgram) {
    // This file lies outside the work folder, so the fixture does not clean it up and the test
    // removes it itself.
    const fs::path beside = fs::path(ProgramFolder()) / "orvane-installed-test.bsv";
    { std::ofstream(beside) << "x"; }
    // A copy beside the program comes back with its folder, one in the working directory as the
    // bare name.
    EXPECT_EQ(FindInstalledFile("orvane-installed-test.bsv"), beside.string());
    folder.Write("orvane-installed-test.bsv", "y");
    EXPECT_EQ(FindInstalledFile("orvane-installed-test.bsv"), "orvane-installed-test.bsv")
        << "the working directory's copy wins";
    fs::remove(beside);
    // A file found in neither place gives an empty string, not an error.
    EXPECT_EQ(FindInstalledFile("orvane-not-there.bsv"), "");
}

TEST_F(Screens, WelcomeScreenListsTheHotKeys) {
    platform.Key(headless::key::Enter);
    ShowWelcomeScreen();
    EXPECT_EQ(platform.Row(2), std::string(80, ' '));
    EXPECT_EQ(platform.Text(3, 1, 44), "For Pop-up Memo-Pad, Press <F8> at any time.");
    EXPECT_EQ(platform.Text(6, 1, 49), "For Menu Sensitive Help,  press <F1> at any time.");
    EXPECT_EQ(platform.Text(9, 1, 78),
              "simply by clicking on the invoice summaries provided on each data-base look-up");
    EXPECT_EQ(platform.Text(15, 1, 57),
              "Click on Happy Face Icon on Main Menu to see this screen.");
    // The queued Enter was used up, so the screen did wait for it.
    EXPECT_EQ(console::KeysWaiting(), 0);
}

}  // namespace
}  // namespace shell
