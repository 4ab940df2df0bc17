#include "core/durable_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/folder_changes.h"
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

// What is not a file is made here, in the test's own folder: a folder, a FIFO reached
// through a link, and a socket.
TEST_F(DurableFiles, OnlyAFileIsReplaced) {
    fs::create_directory("folder.dta");
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    fs::create_symlink("pipe", "pipe.dta");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "socket.dta");
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"folder.dta", "pipe.dta", "socket.dta"}) {
        EXPECT_FALSE(ReplaceFile(name, "x")) << name;
    }
    close(socket);
    // The three and the write lock's file that each write took.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 5);
    EXPECT_TRUE(fs::is_regular_file(kWriteLockFile));
    EXPECT_TRUE(fs::is_directory("folder.dta"));
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_TRUE(fs::is_socket("socket.dta"));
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

// The file-size limit (ulimit -f) in this process for as long as it lives, with
// SIGXFSZ ignored as the programs ignore it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return set_; }

  private:
    void (*signal_)(int);
    rlimit before_{};
    bool set_ = false;
};

// A write that passes the limit, in part or from its first byte, fails as on a full
// disk, and every file is as it was: a record straddling the limit is not left half
// new, nor an append half made, nor a new file left empty.
TEST_F(DurableFiles, AWritePastTheFileSizeLimitFailsAndChangesNothing) {
    const std::string records = std::string(768, 'a') + std::string(768, 'b');
    const std::string ledger(900, 'l');
    folder.Write("record.dta", records);
    folder.Write("0726.dat", ledger);
    folder.Write("toprec.dta", "\"2\"\r\n\"0\"\r\n");
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Set());
        EXPECT_FALSE(WriteAt("record.dta", 768, std::string(768, 'c')));
        EXPECT_FALSE(WriteAt("record.dta", 1536, std::string(768, 'd')));
        EXPECT_FALSE(AppendDurably("0726.dat", std::string(200, 'e')));
        EXPECT_FALSE(AppendDurably("1126.dat", std::string(1200, 'f')));
        EXPECT_FALSE(ReplaceFile("toprec.dta", std::string(1200, 'g')));
        EXPECT_TRUE(WriteAt("record.dta", 0, std::string(768, 'h')));  // below the limit
    }
    EXPECT_EQ(folder.Read("record.dta"), std::string(768, 'h') + std::string(768, 'b'));
    EXPECT_EQ(folder.Read("0726.dat"), ledger);
    EXPECT_FALSE(folder.Exists("1126.dat"));
    EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\r\n\"0\"\r\n");
    EXPECT_FALSE(folder.Exists("toprec.dta.tmp"));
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
