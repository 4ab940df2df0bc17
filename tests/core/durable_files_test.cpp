/*
 * Tests the file writes that must survive a crash or a full disk, by looking at both the resulting
 * files and the recorded system steps. A replace writes a temporary file, syncs it, renames it
 * over the old one and syncs the folder. Appends and positioned writes change the file in place
 * and sync it, and the folder is synced too when a new name appears in it. Faults armed on the
 * recorder make a chosen step fail.
 */
#include "core/durable_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_faults.h"
#include "support/headless.h"

namespace core {
namespace {

using headless::FaultyFiles;
namespace fs = std::filesystem;

// The tests use bare file names, so the work folder has to be the current directory. Its own Write
// calls do not enter the log.
class DurableFiles : public ::testing::Test {
  protected:
    headless::WorkFolder folder;
    FaultyFiles files;
};

TEST_F(DurableFiles, ReplaceTakesOneSyncForTheFileAndOneForTheFolder) {
    folder.Write("cohead.dta", "old");
    ASSERT_TRUE(ReplaceFile("cohead.dta", "\"NEW\"\r\n"));
    EXPECT_EQ(folder.Read("cohead.dta"), "\"NEW\"\r\n");
    EXPECT_FALSE(folder.Exists("cohead.dta.tmp"));
    const std::string here = fs::path(folder.Path()).filename().string();
    // The order matters: renaming before the sync could leave the name on unwritten data after a
    // crash, and the last sync makes the rename itself durable.
    EXPECT_EQ(files.Log(),
              (std::vector<std::string>{"write cohead.dta.tmp", "sync cohead.dta.tmp",
                                        "rename cohead.dta.tmp cohead.dta", "sync " + here}));
}

// A full disk at the write, the sync or the rename: the old file is whole and no
// temporary file is left.
TEST_F(DurableFiles, AFailedReplaceLeavesTheOldFileWhole) {
    // Steps 1, 2 and 3 are the write, the sync and the rename. Arming starts the count anew, so
    // the steps of earlier rounds do not matter.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        folder.Write("toprec.dta", "\"12\"\r\n\"1005\"\r\n");
        files.Arm(FaultyFiles::Fault::Fail, step);
        EXPECT_FALSE(ReplaceFile("toprec.dta", "\"13\"\r\n\"1005\"\r\n"));
        EXPECT_EQ(folder.Read("toprec.dta"), "\"12\"\r\n\"1005\"\r\n");
        EXPECT_FALSE(folder.Exists("toprec.dta.tmp"));
    }
}

TEST_F(DurableFiles, ReplaceKeepsTheFilesPermissionsAndFollowsALink) {
    folder.Write("real.dta", "old");
    ASSERT_EQ(chmod("real.dta", 0640), 0);
    fs::create_symlink("real.dta", "link.dta");
    ASSERT_TRUE(ReplaceFile("link.dta", "new"));
    // Renaming onto the link's own name would turn the link into a plain file, so the target must
    // be resolved first.
    EXPECT_TRUE(fs::is_symlink("link.dta"));
    EXPECT_EQ(folder.Read("real.dta"), "new");
    struct stat info;
    ASSERT_EQ(stat("real.dta", &info), 0);
    // The mask drops the file type bits. The mode has to be carried over because the content
    // arrives in a newly created file.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// Root may write to any file, so the check runs in a child process as the user nobody.
TEST_F(DurableFiles, AFileThatMayOnlyBeReadIsNotReplaced) {
    constexpr uid_t kNobody = 65534;
    folder.Write("dontread.dta", "kept");
    ASSERT_EQ(chmod("dontread.dta", 0444), 0);
    // With the folder open to everyone the temporary file could be created, so a refusal can come
    // only from the file's own mode.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    // Exit code 0 means refused, 1 replaced and 2 that the user could not be changed. Only the
    // child gives up root.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(kNobody) != 0) std::_Exit(2);
            std::_Exit(ReplaceFile("dontread.dta", "new") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.Read("dontread.dta"), "kept");
    EXPECT_FALSE(folder.Exists("dontread.dta.tmp"));
}

TEST_F(DurableFiles, OnlyAFileIsReplaced) {
    fs::create_directory("folder.dta");
    EXPECT_FALSE(ReplaceFile("folder.dta", "x"));
    fs::create_symlink("/dev/null", "device.dta");
    EXPECT_FALSE(ReplaceFile("device.dta", "x"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_directory("folder.dta"));
    // An empty log shows that both were refused before the first write, not undone afterwards.
    EXPECT_TRUE(files.Log().empty());
}

TEST_F(DurableFiles, AppendAddsTheWholeEntryInOneWrite) {
    folder.Write("0726.dat", "\"first\"\r\n");
    ASSERT_TRUE(AppendDurably("0726.dat", "\"a\"\"b\"\"c\"\r\n"));
    EXPECT_EQ(folder.Read("0726.dat"), "\"first\"\r\n\"a\"\"b\"\"c\"\r\n");
    // The name already exists, so no folder sync is needed.
    EXPECT_EQ(files.Log(), (std::vector<std::string>{"write 0726.dat", "sync 0726.dat"}));
    files.Arm(FaultyFiles::Fault::Fail, 1);
    EXPECT_FALSE(AppendDurably("0726.dat", "more"));
    EXPECT_EQ(folder.Read("0726.dat"), "\"first\"\r\n\"a\"\"b\"\"c\"\r\n");
}

TEST_F(DurableFiles, WriteAtPlacesTheBytesAndSyncsANewFilesFolder) {
    // Starting at 4 leaves a gap of four bytes, which the second write fills without cutting off
    // "abcd".
    ASSERT_TRUE(WriteAt("record.dta", 4, "abcd"));
    EXPECT_EQ(files.Syncs(), 2);  // the new file, then its folder
    ASSERT_TRUE(WriteAt("record.dta", 0, "1234"));
    // The file exists by now, so this write adds only its own sync: 2 + 1 = 3.
    EXPECT_EQ(files.Syncs(), 3);
    EXPECT_EQ(folder.Read("record.dta"), std::string("1234abcd"));
    EXPECT_FALSE(WriteAt("no/such/folder.dta", 0, "x"));
    EXPECT_FALSE(WriteAt("record.dta", -1, "x"));
}

TEST_F(DurableFiles, MakeFolderSyncsTheFolderHoldingANewOne) {
    const std::string here = fs::path(folder.Path()).filename().string();
    ASSERT_TRUE(MakeFolder("invoice"));
    EXPECT_TRUE(fs::is_directory("invoice"));
    // A new folder is an entry in its parent, so the parent is what gets synced.
    EXPECT_EQ(files.Log(), std::vector<std::string>{"sync " + here});
    ASSERT_TRUE(MakeFolder("invoice"));  // already there: nothing to sync
    EXPECT_EQ(files.Steps(), 1);
    folder.Write("notes", "x");
    // Success requires a folder: a file of that name fails, and missing parents are not created.
    EXPECT_FALSE(MakeFolder("notes"));
    EXPECT_FALSE(MakeFolder("no/such/folder"));
}

}  // namespace
}  // namespace core
