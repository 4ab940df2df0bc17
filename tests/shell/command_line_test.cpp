// The real q84mn outside a terminal and in terminals it cannot use: its command line,
// and a second q84mn started on a data folder that one already runs on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "shell/usage.h"
#include "support/command_line_cases.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

const std::string kProgram = std::string(ORVANE_BUILD_DIR) + "/q84mn";

class Q84mnCommandLine : public testing::TestWithParam<command_line::Case> {};

TEST_P(Q84mnCommandLine, AnsweredOrRefusedOutsideATerminal) {
    command_line::ExpectCase(kProgram, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, Q84mnCommandLine,
                         testing::ValuesIn(command_line::Cases("q84mn", shell::kUsage)),
                         command_line::CaseName);

class Q84mnTerminal : public testing::TestWithParam<command_line::TerminalCase> {};

TEST_P(Q84mnTerminal, RefusedWhereItCannotDrawItsScreen) {
    command_line::ExpectTerminalRefused(kProgram, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, Q84mnTerminal, testing::ValuesIn(command_line::TerminalCases()),
                         command_line::TerminalCaseName);

int ExitCode(const tmux::Result& result) {
    return WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1;
}

// Several counters share the folder: a second q84mn beside the first gets as far as
// asking for a terminal, and the first goes on undisturbed.
TEST(DataFolderLock, SecondQ84mnStartsBesideTheFirst) {
    if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    headless::WorkFolder folder;
    headless::PrepareDataFolder(folder);
    folder.Write("run.sh", headless::TerminalRunScript(kProgram));
    tmux::Session first;
    ASSERT_TRUE(first.Start("sh run.sh", folder.Path()));
    ASSERT_TRUE(first.ScreenShows("Press Any Key To Continue...")) << first.Screen();

    const tmux::Result second = tmux::RunWithoutTerminal({kProgram});
    EXPECT_EQ(ExitCode(second), 2);
    EXPECT_EQ(second.errors, command_line::NeedsATerminal("q84mn"));
    first.SendKeys({"Enter"});
    EXPECT_TRUE(first.ScreenShows("Click on Happy Face Icon")) << first.Screen();
}

}  // namespace
