// The real remedex outside a terminal: its command line.
#include <gtest/gtest.h>

#include <string>

#include "repairtips/usage.h"
#include "support/command_line_cases.h"

namespace {

// ORVANE_BUILD_DIR has to be a string supplied by the build; the program is looked for directly
// inside that folder.
const std::string kProgram = std::string(ORVANE_BUILD_DIR) + "/remedex";

class RemedexCommandLine : public testing::TestWithParam<command_line::Case> {};

TEST_P(RemedexCommandLine, AnsweredOrRefusedOutsideATerminal) {
    command_line::ExpectCase(kProgram, GetParam());
}

// The empty first argument leaves the test names without a prefix, so CaseName alone tells them
// apart.
INSTANTIATE_TEST_SUITE_P(, RemedexCommandLine,
                         testing::ValuesIn(command_line::Cases("remedex", repairtips::kUsage)),
                         command_line::CaseName);

}  // namespace
