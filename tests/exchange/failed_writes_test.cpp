// A backup or a restore whose write fails at any one of its file steps, as on a full
// disk: refused, with no backup file written and the folder of the restore left as
// it was found; only the tips table's clean-close mark, written last, may fail
// unseen, as the next open of the table checks it through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "exchange/backup.h"
#include "support/file_faults.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using Fault = headless::FaultyFiles::Fault;

// The files below the folder by relative name, the tips table's mark left out.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "Remdb.dat-closed") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>()};
    }
    return files;
}

class FailedWrites : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(tmux::RunProgram({std::string(ORVANE_BUILD_DIR) + "/sample_shop", "--today",
                                    "2026-07-04", "shop"})
                      .status,
                  0);
        files.SkipSyncs(true);
    }

    // The backup of the shop into ../name, run in the shop's folder.
    int BackUp(const std::string& name) {
        fs::current_path("shop");
        const int code = exchange::Backup({"../" + name});
        fs::current_path(work.Path());
        return code;
    }

    headless::WorkFolder work;
    headless::FaultyFiles files;
};

TEST_F(FailedWrites, AtAnyStepOfABackupLeaveNoBackupFile) {
    const int start = files.Steps();
    ASSERT_EQ(BackUp("whole.tar.gz"), 0);
    const int steps = files.Steps() - start;
    ASSERT_GE(steps, 3);
    for (int step = 1; step <= steps; ++step) {
        files.Arm(Fault::Fail, step);
        EXPECT_EQ(BackUp("failed.tar.gz"), 1) << "step " << step;
        EXPECT_FALSE(fs::exists("failed.tar.gz")) << "step " << step;
        EXPECT_FALSE(fs::exists("failed.tar.gz.tmp")) << "step " << step;
    }
}

TEST_F(FailedWrites, AtAnyStepOfARestoreLeaveTheFolderAsItWasFound) {
    ASSERT_EQ(BackUp("shop.tar.gz"), 0);
    int restored = 0;
    const int start = files.Steps();
    ASSERT_EQ(exchange::UnpackBackup("shop.tar.gz", "whole", restored), "");
    const int steps = files.Steps() - start;
    ASSERT_GT(steps, 3 * restored);
    const auto whole = Files("whole");
    int refused = 0;
    for (int step = 1; step <= steps; ++step) {
        const bool folderExists = step % 2 == 0;
        if (folderExists) fs::create_directory("failed");
        files.Arm(Fault::Fail, step);
        int written = 0;
        if (exchange::UnpackBackup("shop.tar.gz", "failed", written).empty()) {
            EXPECT_TRUE(Files("failed") == whole) << "step " << step;
            fs::remove_all("failed");
            continue;
        }
        ++refused;
        if (folderExists) {
            EXPECT_TRUE(fs::is_directory("failed") && fs::is_empty("failed")) << "step " << step;
        } else {
            EXPECT_FALSE(fs::exists("failed")) << "step " << step;
        }
        fs::remove_all("failed");
    }
    // Every step of the files' writes refuses; those of the mark may not.
    EXPECT_GE(refused, 4 * restored);
}

}  // namespace
