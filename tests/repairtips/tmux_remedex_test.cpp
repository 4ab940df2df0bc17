// The real remedex in a real terminal under a file-size limit: a new tip that cannot
// be saved is told, the file stays as it was and the program goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "repairtips/remedex_program.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"
#include "tips_files.h"

namespace repairtips {
namespace {

const std::string kProgram = std::string(ORVANE_BUILD_DIR) + "/remedex";

class TmuxRemedex : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram << " is not built";
        WriteNumberedTips(3);
        // 512 bytes (ulimit -f counts blocks of 512 bytes): the tips are read, but no
        // page of an insert's journal can be written.
        folder_.Write("run.sh", "ulimit -f 1\n" + headless::TerminalRunScript(kProgram));
        ASSERT_TRUE(session_.Start("sh run.sh", folder_.Path()));
    }

    // Keys, then the text they lead to.
    void Expect(const std::vector<std::string>& keys, const std::string& text) {
        session_.SendKeys(keys);
        ASSERT_TRUE(session_.ScreenShows(text)) << text << "\n" << session_.Screen();
    }

    headless::WorkFolder folder_;
    tmux::Session session_;
};

TEST_F(TmuxRemedex, ATipPastTheFileSizeLimitIsToldAsNotSaved) {
    const std::string tips = folder_.Read("Remdb.dat");
    ASSERT_TRUE(session_.ScreenShows("Press Any Key...")) << session_.Screen();
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, " There are  3  files in Database. "));
    ASSERT_NO_FATAL_FAILURE(Expect({"Right"}, "Write new record"));
    ASSERT_NO_FATAL_FAILURE(Expect({"Enter"}, "Equip type:"));
    session_.SendKeys({"-l", "TV"});
    for (int field = 1; field <= kColumnCount; ++field) session_.SendKeys({"Enter"});
    ASSERT_TRUE(session_.ScreenShows(std::string(kNotSaved))) << session_.Screen();
    ASSERT_TRUE(session_.ScreenShows(" There are  3  files in Database. ")) << session_.Screen();
    EXPECT_EQ(folder_.Read("Remdb.dat"), tips);
    EXPECT_FALSE(folder_.Exists("Remdb.dat-journal"));
    EXPECT_FALSE(folder_.Exists("status")) << folder_.Read("status");
}

}  // namespace
}  // namespace repairtips
