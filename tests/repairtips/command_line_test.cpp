// The real remedex outside a terminal and in terminals it cannot use: its command line.
#include <gtest/gtest.h>

#include <string>

#include "repairtips/usage.h"
#include "support/command_line_cases.h"

namespace {

// ORVANE_BUILD_DIR must be defined at compile time as a string literal; the tests need remedex
// already built in that directory.
const std::string kProgram = std::string(ORVANE_BUILD_DIR) + "/remedex";

class RemedexCommandLine : public testing::TestWithParam<command_line::Case> {};

TEST_P(RemedexCommandLine, AnsweredOrRefusedOutsideATerminal) {
    command_line::ExpectCase(kProgram, GetParam());
}

// The empty prefix leaves the suite name without a leading "prefix/". CaseName must give each case
// a unique name, or GoogleTest aborts.
INSTANTIATE_TEST_SUITE_P(, RemedexCommandLine,
                         testing::ValuesIn(command_line::Cases("remedex", repairtips::kUsage)),
                         command_line::CaseName);

// A separate fixture because TestWithParam fixes one parameter type, and these cases are
// TerminalCase.
class RemedexTerminal : public testing::TestWithParam<command_line::TerminalCase> {};

TEST_P(RemedexTerminal, RefusedWhereItCannotDrawItsScreen) {
    command_line::ExpectTerminalRefused(kProgram, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, RemedexTerminal, testing::ValuesIn(command_line::TerminalCases()),
                         command_line::TerminalCaseName);

}  // namespace
