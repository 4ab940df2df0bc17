// The q84mn of the build in a tmux pane, as a shop's terminal runs it, for the tests
// that drive the real binary.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace headless {

// Started in the session on the prepared folder through TerminalRunScript, in a
// window of the size; the environment lines run before it.
inline ::testing::AssertionResult StartQ84mnInTerminal(tmux::Session& session,
                                                       const WorkFolder& folder,
                                                       const std::string& environment = "",
                                                       int columns = 80, int rows = 25) {
    const std::string program = std::string(ORVANE_BUILD_DIR) + "/q84mn";
    if (!std::filesystem::exists(program))
        return ::testing::AssertionFailure() << program << " is not built";
    folder.Write("run.sh", environment + TerminalRunScript(program));
    if (!session.Start("sh run.sh", folder.Path(), columns, rows))
        return ::testing::AssertionFailure() << "the tmux session did not start";
    return ::testing::AssertionSuccess();
}

}  // namespace headless
