// "q84mn backup" and "q84mn restore" through the program of the build, on the sample
// shop: what lands in the archive and back in a folder, and the archives and folders
// that are refused with nothing written.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Drives the built q84mn as a separate process to back up and restore a generated sample shop,
// then judges it by exit status, its one line of output and the files left behind. Each test gets
// its own work folder with a new shop in it, and relative names such as "shop" and "restored"
// count on the current directory being that work folder. The round trip compares file maps and
// tips rows. The refusal tests feed hand-built or spoiled archives from a table and check that
// nothing was written.
const std::string kBuild = ORVANE_BUILD_DIR;

using headless::FilesBelow;

// The rows of the tips table, in the order they were stored.
std::vector<std::string> TipRows(const fs::path& file) {
    // The list stays empty when the file can't be opened or has no such table, so a caller has to
    // check the number of rows as well as compare two results.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT * FROM Equips ORDER BY rowid", -1, &select, nullptr) ==
            SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(select); ++i) {
                // SQLite returns a null pointer for a NULL column. It becomes empty text here, so
                // NULL and "" compare as equal.
                const auto* text = sqlite3_column_text(select, i);
                row += std::string(text ? reinterpret_cast<const char*>(text) : "") + "|";
            }
            rows.push_back(row);
        }
    }
    // The statement goes before the connection, since sqlite3_close refuses while a statement is
    // open. Both calls accept null, which covers a failed open or prepare.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// q84mn run in the folder without a terminal, as a script runs it.
tmux::Result Q84mn(const fs::path& folder, const std::vector<std::string>& args) {
    // The child inherits the current directory, so it is switched for the run and put back
    // afterwards. The tests' relative paths depend on that return.
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    std::vector<std::string> command = {kBuild + "/q84mn"};
    command.insert(command.end(), args.begin(), args.end());
    tmux::Result result = tmux::RunWithoutTerminal(command);
    fs::current_path(here);
    return result;
}

// True when the first line end is also the last character: "done\n" passes, while "a\nb\n", text
// without a line end and empty text fail.
bool OneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

// An archive entry made by hand: a file, a folder, a link or a device.
struct Entry {
    std::string name;
    // One of libarchive's AE_IF... file types. It decides what the entry claims to be, whatever
    // the other members hold.
    mode_t type;
    std::string bytes;
    std::string link;  // a symbolic link's target
};

Entry FileEntry(const std::string& name, const std::string& bytes) {
    return {name, AE_IFREG, bytes, ""};
}
Entry FolderEntry(const std::string& name) {
    return {name, AE_IFDIR, "", ""};
}

// Packs the entries in the given order into a gzipped tar held in memory. Names go in unchecked,
// so paths that climb out of a folder can be made; an empty list gives a valid archive without
// entries.
std::string TarGz(const std::vector<Entry>& entries) {
    // The writer can't grow this buffer, so a finished archive has to fit in 1 MiB.
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const Entry& made : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, made.name.c_str());
        archive_entry_set_filetype(entry, made.type);
        archive_entry_set_perm(entry, 0644);
        if (!made.link.empty()) archive_entry_set_symlink(entry, made.link.c_str());
        // A tar header states the size ahead of the data, so it must be set before the header is
        // written.
        archive_entry_set_size(entry, la_int64_t(made.bytes.size()));
        archive_write_header(writer, entry);
        if (!made.bytes.empty()) archive_write_data(writer, made.bytes.data(), made.bytes.size());
        archive_entry_free(entry);
    }
    // Closing flushes what gzip still holds back, so the count of used bytes is final only after
    // this call.
    archive_write_close(writer);
    archive_write_free(writer);
    return std::string(buffer.data(), used);
}

// Gives each test a work folder holding a sample shop made for a fixed day. A fatal failure in
// SetUp keeps the test body from running on a missing shop.
class Backup : public ::testing::Test {
  protected:
    void SetUp() override {
        const tmux::Result made =
            tmux::RunProgram({kBuild + "/sample_shop", "--today", "2026-07-04", "shop"});
        ASSERT_EQ(made.status, 0);
        ASSERT_TRUE(fs::exists("shop/record.dta"));
    }

    fs::path Folder(const std::string& name) const { return fs::path(work.Path()) / name; }

    headless::WorkFolder work;
};

TEST_F(Backup, RestoredIntoAnEmptyFolderGivesBackEveryShopFileAndNothingElse) {
    // What the folder holds beside the shop: never in a backup.
    work.Write("shop/record.dta.tmp", "left by a crash");
    work.Write("shop/orvane-backup-20260101-120000.tar.gz", "an older backup");
    work.Write("shop/q84mn.lck", "");
    work.Write("shop/invoice/100011.tmp", "left by a crash");
    // Unlike the four files above, this one belongs to the shop: it stays in the expected files
    // and has to come back.
    work.Write("shop/quotes.pad", "A NOTE\r\n");

    const tmux::Result backup = Q84mn(Folder("shop"), {"backup", Folder("shop.tar.gz")});
    ASSERT_EQ(backup.status, 0) << backup.errors;
    EXPECT_TRUE(OneLine(backup.output)) << backup.output;
    EXPECT_TRUE(backup.errors.empty()) << backup.errors;

    // Here the target exists and is empty; the time-stamp test restores into a folder that isn't
    // there yet.
    fs::create_directory("restored");
    const tmux::Result restore = Q84mn(work.Path(), {"restore", "shop.tar.gz", "restored"});
    ASSERT_EQ(restore.status, 0) << restore.errors;
    EXPECT_TRUE(OneLine(restore.output)) << restore.output;
    // A restore shares no folder with a running program: no lock or counter of changes.
    for (const char* name : {"change.lck", "change.cnt"})
        EXPECT_FALSE(fs::exists(Folder(name))) << name;

    // Read after the backup has run, so it also holds whatever the backup left in the shop.
    // Erasing each leftover must remove exactly one entry, which shows that the backup skipped
    // these files without deleting them.
    std::map<std::string, std::string> expected = FilesBelow("shop");
    for (const char* left : {"record.dta.tmp", "orvane-backup-20260101-120000.tar.gz", "q84mn.lck",
                             "invoice/100011.tmp"})
        EXPECT_EQ(expected.erase(left), 1u) << left;
    // The write lock and the counter of changes the shop's programs left.
    expected.erase("change.lck");
    // The results of these two erasures go unchecked, so the test also passes when either file is
    // missing.
    expected.erase("change.cnt");
    std::map<std::string, std::string> restored = FilesBelow("restored");
    // The tips table is copied as SQLite sees it, not byte for byte; the check of the
    // restore marks it closed anew.
    for (auto* files : {&expected, &restored}) {
        files->erase("Remdb.dat");
        files->erase("Remdb.dat-closed");
    }
    // Compares names and bytes in one step without printing file contents on failure. The two
    // loops below then name each file that differs, is missing or is extra.
    EXPECT_TRUE(restored == expected);
    for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(restored.contains(name) && restored.at(name) == bytes) << name;
    for (const auto& [name, bytes] : restored) EXPECT_TRUE(expected.contains(name)) << name;
    EXPECT_TRUE(expected.contains("invoice/100001"));
    EXPECT_TRUE(expected.contains("quotes.pad"));

    // The fixed count keeps two empty lists, as a failed read would give, from passing as equal.
    const std::vector<std::string> tips = TipRows("shop/Remdb.dat");
    EXPECT_EQ(tips.size(), 150u);
    EXPECT_EQ(TipRows("restored/Remdb.dat"), tips);
}

TEST_F(Backup, WithoutAFileNameGoesToATimeStampedFileInTheWorkingDirectory) {
    const tmux::Result backup = Q84mn(Folder("shop"), {"backup"});
    ASSERT_EQ(backup.status, 0) << backup.errors;
    std::vector<std::string> archives;
    // extension() returns just the last part, so "x.tar.gz" gives ".gz".
    for (const auto& entry : fs::directory_iterator("shop"))
        if (entry.path().extension() == ".gz") archives.push_back(entry.path().filename());
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        archives[0],
        std::regex(R"(orvane-backup-20\d\d[01]\d[0-3]\d-[0-2]\d[0-5]\d[0-5]\d\.tar\.gz)")))
        << archives[0];
    EXPECT_NE(backup.output.find(archives[0]), std::string::npos) << backup.output;

    // The next backup leaves the first out.
    ASSERT_EQ(Q84mn(Folder("shop"), {"backup", Folder("second.tar.gz")}).status, 0);
    ASSERT_EQ(Q84mn(work.Path(), {"restore", "second.tar.gz", "restored"}).status, 0);
    // The first archive lay in the shop folder during the second backup, so finding it here would
    // mean that backups pack earlier backups.
    EXPECT_FALSE(fs::exists(Folder("restored") / archives[0]));
    EXPECT_TRUE(fs::exists("restored/record.dta"));
}

TEST_F(Backup, RefusedWhileTheFolderIsInUse) {
    // The lock q84mn holds while it runs on the folder.
    const int fd = open("shop/q84mn.lck", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock held elsewhere fail the test at once instead of waiting. The lock lasts
    // until the descriptor is closed, which happens after the backup has ended.
    ASSERT_EQ(flock(fd, LOCK_SH | LOCK_NB), 0);

    const tmux::Result backup = Q84mn(Folder("shop"), {"backup", Folder("shop.tar.gz")});
    close(fd);
    // The status is a wait status with the exit code in its second byte: 512 >> 8 is 2.
    EXPECT_EQ(backup.status >> 8, 2);
    EXPECT_TRUE(OneLine(backup.errors)) << backup.errors;
    EXPECT_NE(backup.errors.find("in use"), std::string::npos) << backup.errors;
    EXPECT_FALSE(fs::exists("shop.tar.gz"));
    EXPECT_FALSE(fs::exists("shop.tar.gz.tmp"));
}

TEST_F(Backup, RestoreRefusesAFolderThatIsNotEmpty) {
    ASSERT_EQ(Q84mn(Folder("shop"), {"backup", Folder("shop.tar.gz")}).status, 0);
    work.Write("restored/keep.txt", "mine");
    const tmux::Result restore = Q84mn(work.Path(), {"restore", "shop.tar.gz", "restored"});
    EXPECT_EQ(restore.status >> 8, 2);
    EXPECT_TRUE(OneLine(restore.errors)) << restore.errors;
    EXPECT_NE(restore.errors.find("not an empty folder"), std::string::npos) << restore.errors;
    // The folder must hold exactly the file it had before, so a restore that wrote beside it fails
    // too.
    EXPECT_EQ(FilesBelow("restored"), (std::map<std::string, std::string>{{"keep.txt", "mine"}}));
}

// An archive from outside that is no sound backup of a shop.
struct BadArchive {
    const char* name;
    // Makes the archive from the bytes of a sound backup and the path of a folder that must never
    // come into being. A plain function pointer is enough because the lambdas capture nothing.
    std::string (*bytes)(const std::string& backup, const std::string& outside);
    const char* told;  // in the line that refuses it
};

// Blank record data of the given length: 768 bytes make one whole record.
std::string Records(int bytes) {
    return std::string(size_t(bytes), ' ');
}

const BadArchive kBadArchives[] = {
    {"damaged in the middle",
     [](const std::string& backup, const std::string&) {
         std::string bytes = backup;
         // XOR with a nonzero value changes each of the 64 bytes, whatever they held.
         for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] ^= 0x5a;
         return bytes;
     },
     "damaged"},
    {"cut short",
     [](const std::string& backup, const std::string&) {
         return backup.substr(0, backup.size() / 2);
     },
     "cut short"},
    {"no archive at all",
     [](const std::string&, const std::string&) { return std::string(4096, 'x'); },
     "no backup archive"},
    {"a path up out of the folder",
     [](const std::string&, const std::string&) {
         // The sound record file comes first, so the refusal must also leave no trace of an entry
         // that was good by itself.
         return TarGz(
             {FileEntry("record.dta", Records(768)), FileEntry("../outside/record.dta", "x")});
     },
     "leaves the folder"},
    {"a path up inside the invoice folder",
     [](const std::string&, const std::string&) {
         // "invoice/.." is the target folder again, and the second ".." climbs out of it, although
         // the path begins with a folder a shop has.
         return TarGz({FileEntry("invoice/../../outside", "x")});
     },
     "leaves the folder"},
    {"an absolute path",
     [](const std::string&, const std::string& outside) {
         return TarGz(
             {FileEntry("record.dta", Records(768)), FileEntry(outside + "/record.dta", "x")});
     },
     "absolute path"},
    {"a symbolic link",
     [](const std::string&, const std::string& outside) {
         return TarGz({{"record.dta", AE_IFLNK, "", outside + "/record.dta"}});
     },
     "link"},
    {"a device",
     [](const std::string&, const std::string&) {
         return TarGz({{"lpt1", AE_IFCHR, "", ""}});
     },
     "neither a file nor a folder"},
    {"a folder of its own",
     [](const std::string&, const std::string&) {
         return TarGz({FileEntry("extra/record.dta", "x")});
     },
     "no file of a shop"},
    {"a temporary file",
     [](const std::string&, const std::string&) {
         return TarGz({FileEntry("record.dta.tmp", "x")});
     },
     "no file of a shop"},
    {"a record file ending inside a record",
     [](const std::string&, const std::string&) {
         // 1000 bytes are one record of 768 and 232 bytes of a second.
         return TarGz({FileEntry("toprec.dta", "\"1\"\r\n\"0\"\r\n"),
                       FileEntry("record.dta", Records(1000))});
     },
     "ends inside a record"},
    {"a group file without the end of its invoice",
     [](const std::string&, const std::string&) {
         // The literal is split after \xff because a hex escape takes in every hex digit that
         // follows, and "100001" would become part of it.
         return TarGz({FolderEntry("invoice"), FileEntry("invoice/100001",
                                                         "\"\xff"
                                                         "100001\",\"1\",\"2\"\r\n")});
     },
     "damaged"},
    {"a tips table that is no database",
     [](const std::string&, const std::string&) {
         return TarGz({FileEntry("record.dta", Records(768)),
                       FileEntry("Remdb.dat", std::string(8192, 'R'))});
     },
     "tips table"},
    {"a name holding a line end",
     [](const std::string&, const std::string&) {
         // The line end in the name would split a message that printed it raw, and OneLine would
         // then fail.
         return TarGz({FileEntry("record.dta\nq84mn: done", Records(768))});
     },
     "no file of a shop"},
    {"no files", [](const std::string&, const std::string&) { return TarGz({}); }, "no files"},
};

// Runs the Backup fixture once for each table row, so every bad archive meets a shop and work
// folder of its own.
class BadBackup : public Backup, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(BadBackup, IsRefusedInOneLineAndLeavesNothingBehind) {
    ASSERT_EQ(Q84mn(Folder("shop"), {"backup", Folder("shop.tar.gz")}).status, 0);
    work.Write("bad.tar.gz", GetParam().bytes(work.Read("shop.tar.gz"), Folder("outside")));

    // The missing folder comes first: the refusal must not create it, or create_directory would
    // find it already there in the second round.
    for (const bool folderExists : {false, true}) {
        if (folderExists) fs::create_directory("restored");
        const tmux::Result restore = Q84mn(work.Path(), {"restore", "bad.tar.gz", "restored"});
        const int code = restore.status >> 8;
        EXPECT_TRUE(code == 1 || code == 2) << code;
        EXPECT_TRUE(OneLine(restore.errors)) << restore.errors;
        EXPECT_NE(restore.errors.find(GetParam().told), std::string::npos) << restore.errors;
        EXPECT_TRUE(restore.output.empty()) << restore.output;
        // A refused restore neither creates the target folder nor removes one that was there.
        EXPECT_EQ(fs::exists("restored"), folderExists);
        if (folderExists) {
            EXPECT_TRUE(fs::is_empty("restored"));
        }
        EXPECT_FALSE(fs::exists("outside"));
    }
}

INSTANTIATE_TEST_SUITE_P(, BadBackup, ::testing::ValuesIn(kBadArchives), headless::CaseName());

}  // namespace
