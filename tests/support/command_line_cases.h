// The command-line habits both programs share, tried on the real executables outside
// a terminal: the questions are answered, anything else is refused without a terminal;
// and in a terminal that cannot show the screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_start.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace command_line {

struct Case {
    std::string name;
    std::vector<std::string> args;
    int exitCode = 0;
    std::string output;     // standard output, whole
    std::string errors;     // standard error, whole
    bool answered = false;  // before anything else: nothing is made in the data folder
    bool fullDisk = false;  // standard output refuses every write
};

inline std::string NeedsATerminal(const std::string& program) {
    return program + ": needs a terminal: standard input and output must be one.\n";
}

inline std::vector<Case> Cases(const std::string& program, std::string_view usage) {
    const std::string help(usage);
    const std::string version = program + " " + std::string(platform::Version()) + "\n";
    const auto unknown = [&](const std::string& option) {
        return program + ": unknown option '" + option + "'\nTry '" + program +
               " --help' for more information.\n";
    };
    const std::string writeError = program + ": write error: No space left on device\n";
    return {
        {"NoTerminal", {}, 2, "", NeedsATerminal(program)},
        {"MonochromeSwitchNoTerminal", {"/B"}, 2, "", NeedsATerminal(program)},
        {"Help", {"--help"}, 0, help, "", true},
        {"ShortHelp", {"-h"}, 0, help, "", true},
        {"HelpAfterTheSwitch", {"/b", "--help"}, 0, help, "", true},
        {"Version", {"--version"}, 0, version, "", true},
        {"ShortVersion", {"-V"}, 0, version, "", true},
        {"UnknownOption", {"--bogus"}, 2, "", unknown("--bogus"), true},
        {"UnknownShortOption", {"-x"}, 2, "", unknown("-x"), true},
        {"UnknownOptionFirst", {"--bogus", "--help"}, 2, "", unknown("--bogus"), true},
        {"DataFolderNoTerminal", {"-d", "."}, 2, "", NeedsATerminal(program)},
        {"DataFolderMissing",
         {"--data", "no-such-folder"},
         2,
         "",
         program + ": no data folder no-such-folder\n",
         true},
        {"DataFolderMissingAfterACommand",
         {"export", "tips", "-d", "nowhere"},
         2,
         "",
         program + ": no data folder nowhere\n",
         true},
        {"DataWithoutAFolder",
         {"/B", "--data"},
         2,
         "",
         program + ": option '--data' needs a folder\nTry '" + program +
             " --help' for more information.\n",
         true},
        {"HelpOnAFullDisk", {"--help"}, 1, "", writeError, true, true},
        {"VersionOnAFullDisk", {"-V"}, 1, "", writeError, true, true},
    };
}

inline std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The case by its name, in test listings too.
inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Runs the program of the build with the case's arguments in an empty data folder.
inline void ExpectCase(const std::string& program, const Case& c) {
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    headless::WorkFolder folder;
    std::vector<std::string> args{program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const tmux::Result result = tmux::RunWithoutTerminal(args, c.fullDisk);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.status;
    EXPECT_EQ(WEXITSTATUS(result.status), c.exitCode);
    EXPECT_EQ(result.output, c.output);  // empty: not one escape sequence
    EXPECT_EQ(result.errors, c.errors);
    if (c.answered) {
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

// A terminal the program cannot draw its screen on.
struct TerminalCase {
    std::string name;
    std::string type;  // TERM
    std::string why;   // the end of the line on standard error
};

inline std::vector<TerminalCase> TerminalCases() {
    return {
        {"DumbTerminal", "dumb", "TERM=dumb cannot"},
        {"UnknownTerminal", "orvane-no-such-terminal", "TERM=orvane-no-such-terminal is unknown"},
    };
}

inline std::string TerminalCaseName(const testing::TestParamInfo<TerminalCase>& info) {
    return info.param.name;
}

inline void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs the program of the build in a tmux pane whose TERM is the case's: it ends
// with one line on standard error and exit code 2, the pane left as it was.
inline void ExpectTerminalRefused(const std::string& program, const TerminalCase& c) {
    if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    headless::WorkFolder folder;
    folder.Write("run.sh", "export TERM=" + c.type + " LANG=C.UTF-8\n'" + program +
                               "' 2> errors\necho \"exit $?\" > status\nexec sleep 60\n");
    tmux::Session session;
    ASSERT_TRUE(session.Start("sh run.sh", folder.Path()));
    ASSERT_TRUE(tmux::WaitFor([&] { return !folder.Read("status").empty(); }));
    EXPECT_EQ(folder.Read("status"), "exit 2\n");
    const std::string name = std::filesystem::path(program).filename();
    EXPECT_EQ(folder.Read("errors"),
              name + ": needs a terminal that can move the cursor, and " + c.why + ".\n");
    const std::string screen = session.Screen();
    EXPECT_EQ(screen.find_first_not_of(" \n"), std::string::npos) << screen;
}

}  // namespace command_line
