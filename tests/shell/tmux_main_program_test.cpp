// The real q84mn in a real terminal: start-up, the menu by Alt+letter, arrows and a
// mouse click, and the exit with its files; a save past the file-size limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace {

class TmuxMainProgram : public ::testing::Test {
  protected:
    // The skip leaves SetUp before the folder is filled or the program is started, and the test
    // body does not run either. The settings files have to be there before the start, because
    // start-up reads them.
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        headless::PrepareDataFolder(folder_);
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_));
    }

    bool Shows(const std::string& text) { return session_.ScreenShows(text); }
    std::string Row(int row) { return tmux::Line(session_.Screen(), row); }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxMainProgram, MenuByKeysAndMouseThenExit) {
    // Each screen is confirmed by its text before the next key goes out, so a missing screen stops
    // the test here and not at some later, unrelated step.
    ASSERT_TRUE(Shows("Press Any Key To Continue...")) << session_.Screen();
    session_.SendKeys({"Enter"});  // title screen
    ASSERT_TRUE(Shows("Click on Happy Face Icon")) << session_.Screen();
    session_.SendKeys({"Enter"});  // welcome screen
    ASSERT_TRUE(Shows("To start the menu")) << session_.Screen();
    EXPECT_NE(Row(1).find("☺  Look-up  Create  Search  sOrt  Invoice"), std::string::npos)
        << Row(1);

    session_.SendKeys({"M-i"});
    ASSERT_TRUE(Shows("Read/Edit Invoices")) << session_.Screen();
    session_.SendKeys({"Right"});
    ASSERT_TRUE(Shows("Credit or debit current invoice.")) << session_.Screen();
    // The new menu has already been seen, so one look is enough to show that the old one is gone.
    EXPECT_EQ(session_.Screen().find("Read/Edit Invoices"), std::string::npos);

    // A click on the Util title: press and release as the terminal reports them.
    const int column = static_cast<int>(Row(1).find("Util")) + 1;
    // A missing title gives npos, which becomes -1 in the cast and 0 after the addition, so this
    // stops a click built from a failed search.
    ASSERT_GT(column, 0);
    const std::string at = ";" + std::to_string(column) + ";1";
    // In the SGR mouse report 0 is the left button, then come column and row; a final M is the
    // press and a final m the release. Column 50 gives ESC[<0;50;1M.
    session_.SendBytes("\x1b[<0" + at + "M");
    session_.SendBytes("\x1b[<0" + at + "m");
    ASSERT_TRUE(Shows("Remedex Data-base")) << session_.Screen();

    session_.SendKeys({"M-e"});  // Alt and the hot letter of Exit
    ASSERT_TRUE(Shows("PRESS <ENTER> TO EXIT AND CLOSE FILES")) << session_.Screen();
    session_.SendKeys({"Enter"});
    ASSERT_TRUE(Shows("(Y)es / (N)o")) << session_.Screen();
    session_.SendKeys({"Y"});
    // The shell creates "status" only after the program has returned, so the data files checked
    // below are no longer being written.
    ASSERT_TRUE(tmux::WaitFor([&] { return folder_.Exists("status"); })) << session_.Screen();
    EXPECT_EQ(folder_.Read("status"), "exit 0\n");
    EXPECT_TRUE(folder_.Exists("nameindx.dat"));
    EXPECT_EQ(folder_.Read("toprec.dta"), "\"0\"\r\n\"0\"\r\n");
    // Alternate screen left, mouse reporting off, cursor visible. The script's closing sleep keeps
    // the pane alive for this question.
    EXPECT_EQ(session_.Format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");
    EXPECT_TRUE(session_.ScreenShows("You may now turn system off or enter Dos commands."))
        << "the exit message stays in the shell: " << session_.Screen();
}

// Under a file-size limit of 512 bytes (ulimit -f counts blocks of 512 bytes) on a
// folder of 80 records: the program starts, as start-up only reads, but a new record
// (at byte 61,440 of "record.dta") and the index of 640 bytes cannot be saved.
class TmuxFileSizeLimit : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        for (int n = 1; n <= kRecords; ++n)
            records_.push_back(headless::Customer(std::to_string(30000 + n), "CUSTOMER,NUMBER"));
        headless::PrepareDataFolder(folder_, records_);
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_, "ulimit -f 1\n"));
    }

    // Keys, then the text they lead to.
    void Expect(const std::vector<std::string>& keys, const std::string& text) {
        session_.SendKeys(keys);
        ASSERT_TRUE(session_.ScreenShows(text)) << text << "\n" << session_.Screen();
    }

    static constexpr int kRecords = 80;
    std::vector<std::string> records_;
    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxFileSizeLimit, ASaveThatCannotBeMadeIsToldAndTheProgramGoesOn) {
    ASSERT_TRUE(session_.ScreenShows("Press Any Key To Continue...")) << session_.Screen();
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "Click on Happy Face Icon"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));

    // The new record's number is taken, with the index grown to it, before the form
    // shows it: past the limit, that save is refused.
    ASSERT_NO_FATAL_FAILURE(Expect({"M-c"}, "Write a customer data-base record."));
    ASSERT_NO_FATAL_FAILURE(
        Expect({"Enter"}, "RECORD COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));
    std::string file;
    for (const std::string& record : records_) file += record;
    EXPECT_EQ(folder_.Read("record.dta"), file);
    EXPECT_EQ(folder_.Read("toprec.dta"), "\"80\"\r\n\"0\"\r\n");

    // Exit stays, twice: nothing of the run is lost while the index cannot be saved.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_NO_FATAL_FAILURE(Expect({"M-e", "Enter"}, "(Y)es / (N)o"));
        ASSERT_NO_FATAL_FAILURE(
            Expect({"Y"}, "nameindx.dat could not be saved - the program did not end."));
        ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));
    }
    EXPECT_FALSE(folder_.Exists("nameindx.dat"));
    EXPECT_FALSE(folder_.Exists("nameindx.dat.tmp"));
    EXPECT_FALSE(folder_.Exists("status")) << folder_.Read("status");
    EXPECT_EQ(session_.Format("#{alternate_on}"), "1") << "the program still holds its screen";
}

}  // namespace
