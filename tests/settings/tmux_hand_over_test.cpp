// The hand-over between the two real programs in a real terminal: from the main
// menu to remedex and back by its Quit, with the customer index kept on the way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/program_start.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

const std::string kBuild = ORVANE_BUILD_DIR;

class TmuxHandOver : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        for (const char* program : {"/q84mn", "/remedex"})
            ASSERT_TRUE(std::filesystem::exists(kBuild + program)) << program << " is not built";
        headless::PrepareDataFolder(folder_, {headless::Customer("40001", "SMITH,JOHN")});
        folder_.Write("run.sh", headless::TerminalRunScript(kBuild + "/q84mn"));
        ASSERT_TRUE(session_.Start("sh run.sh", folder_.Path()));
    }

    // Keys, then the text they lead to.
    void Expect(const std::vector<std::string>& keys, const std::string& text) {
        session_.SendKeys(keys);
        ASSERT_TRUE(session_.ScreenShows(text)) << text << "\n" << session_.Screen();
    }

    void FindSmith() {
        ASSERT_NO_FATAL_FAILURE(Expect({"M-l"}, "Read a db record by customer name."));
        ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, " Read Record Mode "));
        ASSERT_NO_FATAL_FAILURE(Expect({"-l", "SMITH"}, "SMITH"));
        ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "SMITH,JOHN"));
        ASSERT_NO_FATAL_FAILURE(Expect({"Escape"}, "To start the menu"));
    }

    // The lock of the folder goes with the process from one program to the other: a
    // program that must be alone is kept out.
    void ExpectFolderHeld() {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool alone =
                chdir(folder_.Path().c_str()) == 0 && platform::LockDataFolderAlone("q84mn");
            std::_Exit(alone ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxHandOver, ToRemedexAndBackKeepsTheIndex) {
    ASSERT_TRUE(session_.ScreenShows("Press Any Key To Continue...")) << session_.Screen();
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "Click on Happy Face"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));
    ASSERT_NO_FATAL_FAILURE(FindSmith());

    ASSERT_NO_FATAL_FAILURE(Expect({"M-u"}, "Remedex Data-base"));
    ASSERT_NO_FATAL_FAILURE(Expect({"End", "Enter"}, "Press Any Key..."));
    EXPECT_TRUE(folder_.Exists("remedexm.mkr"));
    EXPECT_EQ(folder_.Read("nameindx.dat").size(), 8u);
    ExpectFolderHeld();

    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "Quit"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Right", "Right", "Right", "Right", "Right", "Right", "Right"},
                                   "Return to Orvane"));
    // Back in the main program: its title screen goes on without a key.
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "Click on Happy Face"));
    EXPECT_FALSE(folder_.Exists("remedexm.mkr"));
    EXPECT_EQ(folder_.Read("nameindx.dat").size(), 8u);  // loaded, and kept for the others
    ExpectFolderHeld();

    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "To start the menu"));
    ASSERT_NO_FATAL_FAILURE(FindSmith());
    ASSERT_NO_FATAL_FAILURE(Expect({"M-e", "Enter"}, "(Y)es / (N)o"));
    session_.SendKeys({"Y"});
    ASSERT_TRUE(tmux::WaitFor([&] { return folder_.Exists("status"); })) << session_.Screen();
    EXPECT_EQ(folder_.Read("status"), "exit 0\n");
}

}  // namespace
