// The real q84mn in a real terminal: a screen colour and a tax rate changed from the
// Util menu, seen in the terminal's colours and on a new record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace {

// Colour 30: yellow (14) on blue (1).
const std::string kYellowOnBlue = "\x1b[93m\x1b[44m";

class TmuxSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        headless::PrepareDataFolder(folder_);
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_));
    }

    // Keys, then the text they lead to.
    void Expect(const std::vector<std::string>& keys, const std::string& text) {
        session_.SendKeys(keys);
        ASSERT_TRUE(session_.ScreenShows(text)) << text << "\n" << session_.Screen();
    }

    // Whether the main screen's shade is drawn in the colour the escapes give.
    bool FillIn(const std::string& colourEscapes) {
        return session_.Screen(true).find(colourEscapes + "░") != std::string::npos;
    }

    // Util row 1.. opened from the main menu.
    void UtilRow(int row, const std::string& shows) {
        std::vector<std::string> keys = {"M-u"};
        for (int r = 1; r < row; ++r) keys.push_back("Down");
        keys.push_back("Enter");
        ASSERT_NO_FATAL_FAILURE(Expect(keys, shows));
    }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxSettings, ColourAndTaxRateTakeEffectAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Expect({}, "Press Any Key To Continue..."));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "Click on Happy Face Icon"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));

    ASSERT_FALSE(FillIn(kYellowOnBlue)) << "the default colour, 9, is light blue on black";
    UtilRow(9, "'d' for default colors");
    ASSERT_NO_FATAL_FAILURE(Expect({"-l", "30"}, "30"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));
    EXPECT_TRUE(FillIn(kYellowOnBlue)) << session_.Screen(true);
    EXPECT_EQ(folder_.Read("colordef.dat"), "\"30\"\r\n");

    UtilRow(10, "Enter default tax rate.");
    ASSERT_NO_FATAL_FAILURE(Expect({"-l", ".075"}, ".075"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));
    ASSERT_NO_FATAL_FAILURE(Expect({"M-c", "Enter"}, "TAX RATE:   .075"));
    EXPECT_EQ(folder_.Read("taxdef.dat"), "\".075\"\r\n");
}

}  // namespace
