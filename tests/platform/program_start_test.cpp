#include "platform/program_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The descriptors of this process open on the file.
int DescriptorsOn(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return 0;
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        struct stat held {};
        if (stat(entry.path().c_str(), &held) == 0 && held.st_ino == file.st_ino &&
            held.st_dev == file.st_dev) {
            ++count;
        }
    }
    return count;
}

// "/B" and "/NOHI" as the programs of old found them: in any case, anywhere in an
// argument.
TEST(HasSwitch, FoundInAnyCaseAnywhereInAnArgument) {
    const struct {
        std::vector<std::string> args;
        std::string_view name;
        bool found;
    } cases[] = {
        {{"/B"}, "/B", true},       {{"x", "/b"}, "/B", true},
        {{"/nohi/b"}, "/B", true},  {{"/NoHi"}, "/NOHI", true},
        {{}, "/B", false},          {{"B", "/"}, "/B", false},
        {{"/NOH"}, "/NOHI", false}, {{"-b", "--b"}, "/B", false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "'" + arg + "' ";
        EXPECT_EQ(HasSwitch(c.args, c.name), c.found) << c.name << " in " << shown;
    }
}

// The program started again by exec in the same process takes the lock again on the
// descriptor it finds open, and the lock still keeps every other process out.
TEST(LockDataFolder, TakenAgainInTheSameProcessOnTheSameDescriptor) {
    headless::WorkFolder folder;
    ASSERT_TRUE(LockDataFolder("shop"));
    ASSERT_TRUE(LockDataFolder("shop"));
    EXPECT_EQ(DescriptorsOn(folder.Path() + "/shop.lck"), 1);
    EXPECT_EXIT(std::_Exit(LockDataFolder("shop") ? 0 : 2), testing::ExitedWithCode(2),
                "^shop: the data folder .* is in use by another shop\\.\n$");
    EXPECT_EXIT(std::_Exit(LockDataFolder("other") ? 0 : 2), testing::ExitedWithCode(0), "");
}

// Root may write into any folder, so the check runs in a child process as the user
// nobody: a folder that may only be read still lets the program start.
TEST(LockDataFolder, AFolderThatMayOnlyBeReadIsNoObstacle) {
    constexpr uid_t kNobody = 65534;
    headless::WorkFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(kNobody) != 0) std::_Exit(3);
            std::_Exit(LockDataFolder("shop") ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    chmod(folder.Path().c_str(), 0755);
}

}  // namespace
}  // namespace platform
