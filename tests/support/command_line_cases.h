// The command-line habits both programs share, tried on the real executables outside
// a terminal: the questions are answered, anything else is refused without a terminal.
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
};

inline std::string NeedsATerminal(const std::string& program) {
    return program + ": needs a terminal: standard input and output must be one.\n";
}

inline std::vector<Case> Cases(const std::string& program, std::string_view usage) {
    const std::string help(usage);
    const std::string version = program + " " + std::string(platform::Version()) + "\n";
    return {
        {"NoTerminal", {}, 2, "", NeedsATerminal(program)},
        {"MonochromeSwitchNoTerminal", {"/B"}, 2, "", NeedsATerminal(program)},
        {"Help", {"--help"}, 0, help, "", true},
        {"HelpAfterTheSwitch", {"/b", "--help"}, 0, help, "", true},
        {"Version", {"--version"}, 0, version, "", true},
        {"UnknownOption", {"--bogus"}, 2, "", program + ": unknown option --bogus\n" + help, true},
        {"UnknownOptionFirst",
         {"--bogus", "--help"},
         2,
         "",
         program + ": unknown option --bogus\n" + help,
         true},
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
    const tmux::Result result = tmux::RunWithoutTerminal(args);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.status;
    EXPECT_EQ(WEXITSTATUS(result.status), c.exitCode);
    EXPECT_EQ(result.output, c.output);  // empty: not one escape sequence
    EXPECT_EQ(result.errors, c.errors);
    if (c.answered) {
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

}  // namespace command_line
