// The hot keys in the real q84mn in a real terminal: F5, F8 and F1 over the open
// main menu, each used and left, and the terminal shows exactly the menu it showed
// before. The help page comes from the copy beside the program, not the data folder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

#include "shell/hot_key_support.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace {

constexpr int kClockRow = 22;

// The cells of a capture with escapes, one line of text per screen row: each cell as
// its colour parameters and character.
std::string ShownCells(const std::string& capture) {
    std::string fg = "39", bg = "49", flags, cells;
    bool reverse = false;
    int row = 1;
    for (size_t i = 0; i < capture.size();) {
        if (capture.compare(i, 2, "\x1b[") == 0) {
            const size_t end = capture.find('m', i);
            std::istringstream parameters(capture.substr(i + 2, end - i - 2));
            for (std::string p; std::getline(parameters, p, ';');) {
                const int n = p.empty() ? 0 : std::stoi(p);
                if (n == 0) {
                    fg = "39", bg = "49", flags.clear(), reverse = false;
                } else if (n == 38 || n == 48) {
                    std::string mode, colour;
                    std::getline(parameters, mode, ';');
                    std::getline(parameters, colour, ';');
                    (n == 38 ? fg : bg) = p + ":" + colour;
                } else if ((n >= 30 && n <= 39) || (n >= 90 && n <= 97)) {
                    fg = p;
                } else if ((n >= 40 && n <= 49) || (n >= 100 && n <= 107)) {
                    bg = p;
                } else if (n == 7 || n == 27) {
                    reverse = n == 7;
                } else {
                    flags += p + ",";
                }
            }
            i = end + 1;
            continue;
        }
        if (capture[i] == '\n') {
            cells += "\n";
            ++row;
            ++i;
            continue;
        }
        size_t length = 1;
        while (i + length < capture.size() && (capture[i + length] & 0xC0) == 0x80) ++length;
        const std::string character = capture.substr(i, length);
        std::string shown = character == " " && !reverse ? bg : fg + "/" + bg + "/" + flags;
        if (row == kClockRow && std::isdigit(static_cast<unsigned char>(character[0])))
            shown += "#";
        else
            shown += character;
        cells += (reverse ? "r" : "") + shown + " ";
        i += length;
    }
    return cells;
}

class TmuxPopups : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        shell_test::PrepareDataFolder(folder_);
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_));
    }

    bool Shows(const std::string& text) { return session_.ScreenShows(text); }

    // Every cell as it shows: its character and colours, but no foreground for a
    // blank (the terminal may draw it in any), and the cursor when it is shown. The
    // digits of the menu's clock row are left out, as the clock goes on meanwhile.
    std::string State() {
        std::string state = ShownCells(session_.Screen(true));
        if (session_.Format("#{cursor_flag}") == "1")
            state += session_.Format("cursor #{cursor_x},#{cursor_y}");
        return state;
    }
    // The state once two captures in a row agree.
    std::string SteadyState() {
        std::string state = State();
        tmux::WaitFor([&] {
            const std::string again = State();
            const bool steady = again == state;
            state = again;
            return steady;
        });
        return state;
    }
    bool ComesBack(const std::string& before) {
        return tmux::WaitFor([&] { return State() == before; });
    }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxPopups, CalculatorMemoPadAndHelpLeaveTheMenuAsItWas) {
    ASSERT_TRUE(Shows("Press Any Key To Continue...")) << session_.Screen();
    session_.SendKeys({"Enter"});  // title screen
    ASSERT_TRUE(Shows("Click on Happy Face Icon")) << session_.Screen();
    session_.SendKeys({"Enter"});  // welcome screen
    ASSERT_TRUE(Shows("To start the menu")) << session_.Screen();
    session_.SendKeys({"Right", "Right", "Right", "Right", "Right", "Right", "Right"});
    ASSERT_TRUE(Shows("Remedex Data-base")) << session_.Screen();
    const std::string before = SteadyState();

    session_.SendKeys({"F5"});
    ASSERT_TRUE(Shows("╡ Calculator ╞")) << session_.Screen();
    session_.SendKeys({"-l", "12.5+7.25"});
    session_.SendKeys({"Enter"});
    ASSERT_TRUE(Shows("=         19.75")) << session_.Screen();
    ASSERT_TRUE(Shows("(A)nother / (Q)uit")) << session_.Screen();
    session_.SendKeys({"Escape"});
    EXPECT_TRUE(ComesBack(before)) << session_.Screen();

    session_.SendKeys({"F8"});
    ASSERT_TRUE(Shows("Now enter file spec.")) << session_.Screen();
    session_.SendKeys({"Enter"});
    ASSERT_TRUE(Shows("ESC - Quit")) << session_.Screen();
    session_.SendKeys({"-l", "Call Mr. Smith about the amplifier"});
    ASSERT_TRUE(Shows("Call Mr. Smith about the amplifier")) << session_.Screen();
    session_.SendKeys({"Escape"});
    ASSERT_TRUE(Shows("Type in fileName to Save or <Esc> to abort.")) << session_.Screen();
    session_.SendKeys({"Enter"});
    EXPECT_TRUE(ComesBack(before)) << session_.Screen();
    EXPECT_EQ(folder_.Read("Memopad.pad").substr(0, 36), "Call Mr. Smith about the amplifier\r\n");

    session_.SendKeys({"F1"});
    ASSERT_TRUE(Shows("HELP: UTIL")) << session_.Screen();
    EXPECT_TRUE(Shows("Remedex Data-base  The repair-tips data-base")) << session_.Screen();
    session_.SendKeys({"Enter"});
    EXPECT_TRUE(ComesBack(before)) << session_.Screen();
    EXPECT_TRUE(folder_.Exists("screen"));
}

}  // namespace
