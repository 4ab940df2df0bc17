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

// A child of the test inherits its descriptors, and a lock taken through one of them
// is the child's own too: the child lets go of them to be another process.
bool LockedInAnotherProcess(bool (*lock)(std::string_view), std::string_view program) {
    const std::string path = std::string(program) + ".lck";
    struct stat file {};
    if (stat(path.c_str(), &file) == 0) {
        for (int fd = 0; fd < 1024; ++fd) {
            struct stat held {};
            if (fstat(fd, &held) == 0 && held.st_dev == file.st_dev && held.st_ino == file.st_ino)
                close(fd);
        }
    }
    return lock(program);
}

// The program started again by exec in the same process takes the lock again on the
// descriptor it finds open. Other programs share it; one that must be alone is kept
// out, and while one is alone every other is kept out.
TEST(LockDataFolder, SharedByTheProgramsAndTakenAloneByNoneWhileOneRuns) {
    headless::WorkFolder folder;
    ASSERT_TRUE(LockDataFolder("shop"));
    ASSERT_TRUE(LockDataFolder("shop"));
    EXPECT_EQ(DescriptorsOn(folder.Path() + "/shop.lck"), 1);
    EXPECT_EXIT(std::_Exit(LockedInAnotherProcess(LockDataFolder, "shop") ? 0 : 2),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::_Exit(LockedInAnotherProcess(LockDataFolderAlone, "shop") ? 0 : 2),
                testing::ExitedWithCode(2),
                "^shop: the data folder .* is in use by another shop\\.\n$");
    EXPECT_EXIT(std::_Exit(LockedInAnotherProcess(LockDataFolderAlone, "other") ? 0 : 2),
                testing::ExitedWithCode(0), "");
}

TEST(LockDataFolder, OneAloneKeepsTheProgramsOut) {
    headless::WorkFolder folder;
    ASSERT_TRUE(LockDataFolderAlone("backup"));
    EXPECT_EXIT(std::_Exit(LockedInAnotherProcess(LockDataFolder, "backup") ? 0 : 2),
                testing::ExitedWithCode(2),
                "^backup: the data folder .* is in use by another backup\\.\n$");
}

TEST(LockDataFolder, NetworkFileSystemsAreToldApart) {
    const struct {
        int64_t type;
        bool network;
    } cases[] = {{0x6969, true},  {0x517B, true},      {0xFF534D42, true},  {0xFE534D42, true},
                 {0xEF53, false}, {0x01021994, false}, {0x9123683E, false}, {0, false}};
    for (const auto& c : cases) EXPECT_EQ(IsNetworkFileSystem(c.type), c.network) << c.type;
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
