// The real q84mn in the terminals users have beside the plain 80 x 25 colour one: a
// user who asks for no colours, and a larger window, which shows the screen centred.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace {

class TmuxTerminalKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        headless::PrepareDataFolder(folder_);
    }

    // Started with the environment lines in a window of the size, up to the main menu.
    void StartAtTheMainMenu(const std::string& environment, int columns, int rows) {
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_, environment, columns, rows));
        ASSERT_TRUE(Shows("Press Any Key To Continue...")) << session_.Screen();
        session_.SendKeys({"Enter"});  // title screen
        ASSERT_TRUE(Shows("Click on Happy Face Icon")) << session_.Screen();
        session_.SendKeys({"Enter"});  // welcome screen
        ASSERT_TRUE(Shows("To start the menu")) << session_.Screen();
    }

    bool Shows(const std::string& text) { return session_.ScreenShows(text); }
    std::string Row(int row, bool escapes = false) {
        return tmux::Line(session_.Screen(escapes), row);
    }
    // The window's column (1..) at which the text begins on the row, 0 when it is not there.
    int ColumnOf(int row, const std::string& text) {
        const std::string line = Row(row);
        const size_t at = line.find(text);
        if (at == std::string::npos) return 0;
        int column = 1;
        for (size_t i = 0; i < at; ++i) column += (line[i] & 0xc0) != 0x80;  // UTF-8 starts
        return column;
    }
    // A click of the left button on the cell of the window, as the terminal reports it.
    void Click(int row, int column) {
        const std::string at = ";" + std::to_string(column) + ";" + std::to_string(row);
        session_.SendBytes("\x1b[<0" + at + "M");
        session_.SendBytes("\x1b[<0" + at + "m");
    }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

// The attributes tmux sets right before the text on a captured row: the parameters of
// the escape sequences between it and the text before it.
std::set<std::string> AttributesBefore(const std::string& row, const std::string& text) {
    const size_t at = row.find(text);
    if (at == std::string::npos) return {"not found"};
    std::set<std::string> attributes;
    const std::regex last("\x1b\\[([0-9;]*)m$");
    std::string before = row.substr(0, at);
    for (std::smatch escape; std::regex_search(before, escape, last);) {
        std::istringstream parameters(escape[1].str());
        for (std::string parameter; std::getline(parameters, parameter, ';');)
            attributes.insert(parameter);
        before.resize(before.size() - escape[0].length());
    }
    return attributes;
}

TEST_F(TmuxTerminalKinds, NoColourGivesTheMonochromeSchemeInBrightAndReverse) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu("export NO_COLOR=1\n", 80, 25));
    session_.SendKeys({"M-i"});
    ASSERT_TRUE(Shows("Read/Edit Invoices")) << session_.Screen();

    // Not one colour on the whole screen: only the defaults (39, 49) stand in tmux's
    // escapes, no foreground or background of the palette.
    const std::string screen = session_.Screen(true);
    const std::regex colour("\x1b\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m");
    EXPECT_FALSE(std::regex_search(screen, colour)) << screen;

    // The monochrome menu colours: the bar 112 in reverse, the open title and the
    // highlighted item 15 bright, the other items 112 in reverse again.
    const std::string bar = Row(1, true);
    EXPECT_TRUE(AttributesBefore(bar, " ☺  Look-up").contains("7")) << bar;
    EXPECT_TRUE(AttributesBefore(bar, " Invoice ").contains("1")) << bar;
    const std::set<std::string> chosen = AttributesBefore(Row(3, true), " Read/Edit Invoices");
    EXPECT_TRUE(chosen.contains("1") && !chosen.contains("7")) << Row(3, true);
    EXPECT_TRUE(AttributesBefore(Row(4, true), "│ Create Invoice").contains("7")) << Row(4, true);
}

TEST_F(TmuxTerminalKinds, ALargerWindowShowsTheScreenCentred) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheMainMenu("", 100, 40));
    // 40 - 25 = 15 rows: 7 above the screen; 100 - 80 = 20 columns: 10 left of it.
    EXPECT_EQ(ColumnOf(8, " ☺  Look-up  Create"), 11) << session_.Screen();
    EXPECT_EQ(ColumnOf(9, "╒═══"), 11) << session_.Screen();  // row 2, column 1 of the screen
    EXPECT_EQ(ColumnOf(31, " Then use <crsr keys>"), 14) << session_.Screen();
    EXPECT_EQ(Row(7).find_first_not_of(' '), std::string::npos) << session_.Screen();
    EXPECT_EQ(Row(33).find_first_not_of(' '), std::string::npos) << session_.Screen();

    // The mouse counts in the screen's cells: a click on the Util title of row 8.
    Click(8, ColumnOf(8, "Util"));
    ASSERT_TRUE(Shows("Remedex Data-base")) << session_.Screen();

    // Smaller than the screen only the request; larger again, the screen centred anew.
    session_.Tmux({"resize-window", "-t", "main", "-x", "70", "-y", "24"});
    EXPECT_TRUE(Shows("Please enlarge the window to 80 x 25 (now 70 x 24).")) << session_.Screen();
    session_.Tmux({"resize-window", "-t", "main", "-x", "90", "-y", "27"});
    EXPECT_TRUE(tmux::WaitFor([&] { return ColumnOf(2, " ☺  Look-up") == 6; }))
        << session_.Screen();
    EXPECT_EQ(ColumnOf(3, "╒"), 6) << session_.Screen();
    EXPECT_NE(session_.Screen().find("Remedex Data-base"), std::string::npos) << session_.Screen();
}

}  // namespace
