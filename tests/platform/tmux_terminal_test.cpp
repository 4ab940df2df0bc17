// The real terminal end to end: the console demo in a tmux pane of 80 x 25, driven
// with tmux send-keys and read back with capture-pane. Polls with short real sleeps,
// as a real terminal needs; no result depends on how long anything took.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(ORVANE_BUILD_DIR) + "/console_demo";

// Runs the demo (its pid in "pid") between two records of the terminal's modes.
constexpr const char* kRunDemo = R"(export TERM=xterm-256color LANG=C.UTF-8
unset LC_ALL
stty -a > before
sh -c 'echo $$ > pid; exec "$0"' "$DEMO"
stty -a > after.tmp
mv after.tmp after
exec sleep 60
)";

class TmuxTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(fs::exists(kDemo)) << kDemo << " is not built";
    }

    std::string Screen(bool escapes = false) { return session_.Screen(escapes); }
    bool ScreenShows(const std::string& text) { return session_.ScreenShows(text); }
    // The demo in a pane of 80 x 25, once it has drawn its frame.
    void StartDemo() {
        folder_.Write("run.sh", "DEMO='" + kDemo + "'\n" + kRunDemo);
        ASSERT_TRUE(session_.Start("sh run.sh", folder_.Path()));
        ASSERT_TRUE(ScreenShows("╔════")) << Screen();
    }
    // After the demo has ended: the terminal as it was found.
    void ExpectTerminalGivenBack() {
        ASSERT_TRUE(tmux::WaitFor([&] { return folder_.Exists("after"); }));
        EXPECT_EQ(folder_.Read("after"), folder_.Read("before"));
        EXPECT_NE(folder_.Read("after").find(" icanon "), std::string::npos);
        EXPECT_EQ(session_.Format(
                      "#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{cursor_flag}"),
                  "0 0 0 1");
    }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxTerminal, DrawsReadsKeysAndGivesTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    // The frame in box characters, the title in yellow on blue.
    EXPECT_NE(Screen().find("╚════"), std::string::npos);
    EXPECT_NE(tmux::Line(Screen(), 6).find("Boxes ┌─┐ ╔═╗  shades ░▒▓█  text é£½ ☺"),
              std::string::npos)
        << Screen();
    const std::string title = tmux::Line(Screen(true), 4);
    const size_t at = title.find(" Orvane console demo ");
    ASSERT_NE(at, std::string::npos) << title;
    const std::string before = title.substr(0, at);
    const size_t colour = before.rfind("\x1b[93m");
    EXPECT_NE(colour, std::string::npos) << title;  // bright yellow
    EXPECT_NE(before.find("\x1b[44m", colour == std::string::npos ? 0 : colour),
              std::string::npos)
        << title;  // blue
    EXPECT_EQ(session_.Format("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag}"), "1 1 1");

    // Keys as the terminal sends them, the lone Esc with no key behind it.
    const struct {
        std::vector<std::string> keys;
        const char* shown;
    } keys[] = {
        {{"Up"}, "Last key: -72 (1 keys)"},       {{"F10"}, "Last key: -68 (2 keys)"},
        {{"Escape"}, "Last key: 27 (3 keys)"},    {{"M-x"}, "Last key: -45 alt (4 keys)"},
        {{"C-Right"}, "Last key: -116 (5 keys)"}, {{"BSpace"}, "Last key: 8 (6 keys)"},
        {{"-l", "é"}, "Last key: 130 (7 keys)"},
    };
    for (const auto& k : keys) {
        session_.SendKeys(k.keys);
        EXPECT_TRUE(ScreenShows(k.shown)) << k.shown << "\n" << tmux::Line(Screen(), 14);
    }

    // A click of the left button, as the terminal reports it.
    for (const char* report : {"\x1b[<0;20;5M", "\x1b[<0;20;5m"}) session_.SendBytes(report);
    EXPECT_TRUE(ScreenShows("Mouse: buttons 0 at row 5 column 20, presses 1"))
        << tmux::Line(Screen(), 15);

    // Too small a window: only the request, until it is large enough again.
    session_.Tmux({"resize-window", "-t", "main", "-x", "60", "-y", "20"});
    EXPECT_TRUE(ScreenShows("Please enlarge the window to 80 x 25 (now 60 x 20).")) << Screen();
    session_.Tmux({"resize-window", "-t", "main", "-x", "80", "-y", "25"});
    EXPECT_TRUE(ScreenShows("╔════")) << Screen();
    EXPECT_NE(Screen().find("Last key: 130 (7 keys)"), std::string::npos) << Screen();

    // SIGTERM: the terminal is given back as it was found.
    ASSERT_TRUE(tmux::WaitFor([&] { return !folder_.Read("pid").empty(); }));
    const pid_t demo = std::atoi(folder_.Read("pid").c_str());
    ASSERT_GT(demo, 0);
    ASSERT_EQ(kill(demo, SIGTERM), 0);
    ExpectTerminalGivenBack();
}

TEST_F(TmuxTerminal, NormalEndGivesTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    session_.SendKeys({"Q"});
    ExpectTerminalGivenBack();
}

}  // namespace
