// The manual pages of the build as man shows them: without a warning of the
// formatter, and with the version and its date at their foot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>

#include "platform/program_start.h"
#include "support/tmux_session.h"

namespace {

class ManualPage : public testing::TestWithParam<std::string> {};

TEST_P(ManualPage, RendersWithoutAWarningAndCarriesTheVersionAndItsDate) {
    if (tmux::RunProgram({"man", "--version"}).status != 0)
        GTEST_SKIP() << "man is not installed (scripts/install-dependencies installs man-db)";
    const std::string page = std::string(ORVANE_BUILD_DIR) + "/man/" + GetParam() + ".1";
    // With -l man takes a file path, so it shows the build's page and not an installed one of the
    // same name.
    const tmux::Result shown = tmux::RunWithoutTerminal({"man", "--warnings", "-l", page});
    ASSERT_TRUE(WIFEXITED(shown.status) && WEXITSTATUS(shown.status) == 0) << shown.errors;
    // A formatter warning need not change man's exit status, so the error text must be empty as
    // well.
    EXPECT_EQ(shown.errors, "");

    std::string title = GetParam();
    for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The version's dots are escaped so that each matches only a dot: 1.2 becomes 1\.2 in the
    // pattern. The date is checked for its form alone.
    const std::regex foot(
        "\nOrvane " +
        std::regex_replace(std::string(platform::Version()), std::regex("\\."), "\\.") +
        " +[0-9]{4}-[0-9]{2}-[0-9]{2} +" + title + "\\(1\\)\n$");
    EXPECT_TRUE(std::regex_search(shown.output, foot)) << shown.output;
    EXPECT_EQ(shown.output.find('@'), std::string::npos) << "a placeholder left: " << shown.output;
}

INSTANTIATE_TEST_SUITE_P(, ManualPage, testing::Values("q84mn", "remedex"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The page name ends the test's name, where gtest takes only letters,
                             // digits and underscores.
                             return info.param;
                         });

}  // namespace
