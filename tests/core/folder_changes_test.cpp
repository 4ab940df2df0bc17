#include "core/folder_changes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/change_journal.h"
#include "core/durable_files.h"
#include "support/headless.h"

namespace core {
namespace {

const std::string kLock(kWriteLockFile), kCounter(kChangeCounterFile);

// The exit code of a child process running the act: another program on the folder.
int InAnotherProcess(const std::function<int()>& act) {
    const pid_t child = fork();
    if (child == 0) std::_Exit(act());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when another process takes the write lock at once, 1 when it would wait.
int LockTakenElsewhere() {
    return InAnotherProcess([] {
        const int fd = open(kLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
    });
}

class FolderChangesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetChangeJournal(); }
    void TearDown() override { ResetChangeJournal(); }
    headless::WorkFolder folder;
};

TEST_F(FolderChangesTest, AChangeHoldsTheWriteLockFromItsBeginToItsEnd) {
    EXPECT_EQ(LockTakenElsewhere(), 0);
    BeginChange(" told ");
    EXPECT_EQ(LockTakenElsewhere(), 1);
    BeginChange(" inner ");
    ASSERT_TRUE(WriteAt("record.dta", 0, "new"));
    EXPECT_TRUE(EndChange());
    EXPECT_EQ(LockTakenElsewhere(), 1) << "the outer change still runs";
    EXPECT_TRUE(EndChange());
    EXPECT_EQ(LockTakenElsewhere(), 0);
    BeginChange(" dropped ");
    DropChange();
    EXPECT_EQ(LockTakenElsewhere(), 0);
    EXPECT_FALSE(WriteLockHeld());
}

// A program killed while it held the lock leaves a lock file that holds nothing.
TEST_F(FolderChangesTest, TheLockOfAKilledProgramDiesWithIt) {
    ASSERT_EQ(InAnotherProcess([] {
                  HoldWriteLock();
                  return WriteLockHeld() ? 0 : 1;
              }),
              0);
    ASSERT_TRUE(folder.Exists(kLock));
    EXPECT_EQ(LockTakenElsewhere(), 0);
    EXPECT_TRUE(WriteAt("record.dta", 0, "written"));
}

// Every finished change, in a change or alone, counts once; another program's change
// is seen at this program's next look, its own are not.
TEST_F(FolderChangesTest, TheCounterTellsAnotherProgramsChangesOnly) {
    FolderRead();
    EXPECT_EQ(LookAtFolder(), FolderLook::Same);
    BeginChange(" told ");
    ASSERT_TRUE(WriteAt("record.dta", 0, "one"));
    ASSERT_TRUE(AppendDurably("ledger.dat", "two"));
    ASSERT_TRUE(EndChange());
    EXPECT_TRUE(ReplaceFile("cohead.dta", "three"));
    EXPECT_EQ(ReadChangeCounter().value, 2u);
    EXPECT_EQ(LookAtFolder(), FolderLook::Same);
    ASSERT_EQ(InAnotherProcess([] {
                  ResetChangeJournal();
                  return WriteAt("record.dta", 0, "four") ? 0 : 1;
              }),
              0);
    EXPECT_EQ(LookAtFolder(), FolderLook::Changed);
    FolderRead();
    EXPECT_EQ(LookAtFolder(), FolderLook::Same);
    BeginChange(" nothing written ");
    EXPECT_TRUE(EndChange());
    EXPECT_EQ(ReadChangeCounter().value, 3u);
}

// A change begun re-reads what it depends on under the lock, once for the change.
TEST_F(FolderChangesTest, AChangeBegunReadsWhatItDependsOnAgain) {
    static int reloads;
    reloads = 0;
    SetReloadUnderLock([] { ++reloads; });
    BeginChange(" told ");
    EXPECT_EQ(reloads, 1);
    BeginChange(" inner ");
    EXPECT_EQ(reloads, 1);
    ASSERT_TRUE(WriteAt("record.dta", 0, "mine"));
    EXPECT_TRUE(EndChange());
    EXPECT_TRUE(EndChange());
    BeginChange(" told ");
    EXPECT_EQ(reloads, 2);
    DropChange();
    SetReloadUnderLock(nullptr);
}

// The journal of a program that stopped part way is finished by the next program that
// takes the write lock, before its own change reads anything; what it finished is the
// stopped one's change, which this program's next look tells.
TEST_F(FolderChangesTest, AStoppedProgramsJournalIsFinishedByTheNextChange) {
    FolderRead();
    folder.Write("record.dta", "old");
    folder.Write(
        std::string(kChangeJournalFile),
        JournalText({" stopped ", {{FileStep::Kind::WriteAt, "record.dta", 0, "old", "new"}}, {}}));
    BeginChange(" mine ");
    EXPECT_EQ(folder.Read("record.dta"), "new");
    EXPECT_FALSE(JournalStands());
    ASSERT_TRUE(AppendDurably("ledger.dat", "entry"));
    EXPECT_TRUE(EndChange());
    EXPECT_EQ(ReadChangeCounter().value, 2u) << "the finish and the change";
    EXPECT_EQ(LookAtFolder(), FolderLook::Changed);
}

// A program stopped after its last step and before its count: the journal's steps are
// all on the disk and no count tells the change. The program that meets the journal as
// it takes the lock counts it for that program, and reads the folder again at its next
// look all the same.
TEST_F(FolderChangesTest, AJournalMetAtTheLockIsAChangeToReadEvenUncounted) {
    folder.Write("record.dta", "new");
    folder.Write(
        std::string(kChangeJournalFile),
        JournalText({" stopped ", {{FileStep::Kind::WriteAt, "record.dta", 0, "old", "new"}}, {}}));
    FolderRead();
    BeginChange(" mine ");
    EXPECT_FALSE(JournalStands());
    ASSERT_TRUE(AppendDurably("ledger.dat", "entry"));
    EXPECT_TRUE(EndChange());
    EXPECT_EQ(ReadChangeCounter().value, 2u) << "the finish and the change of its own";
    EXPECT_EQ(LookAtFolder(), FolderLook::Changed);
    FolderRead();
    EXPECT_EQ(LookAtFolder(), FolderLook::Same);
}

// A write made outside any change finishes a journal that a stopped program left, before
// it writes: a later finish would find the files no longer fitting the journal.
TEST_F(FolderChangesTest, AWriteOutsideAChangeFinishesAJournalLeftFirst) {
    folder.Write("record.dta", "old");
    folder.Write(
        std::string(kChangeJournalFile),
        JournalText({" stopped ", {{FileStep::Kind::Replace, "record.dta", 0, "old", "new"}}, {}}));
    FolderRead();
    ASSERT_TRUE(ReplaceFile("record.dta", "mine"));
    EXPECT_FALSE(JournalStands());
    EXPECT_EQ(folder.Read("record.dta"), "mine");
    EXPECT_EQ(ReadChangeCounter().value, 2u) << "the finish and the write";
    EXPECT_EQ(LookAtFolder(), FolderLook::Changed) << "the stopped program's change to read";
}

// 0 when another program, under the write lock, finds exactly these files of gone
// owners.
int GoneElsewhere(const std::vector<std::string>& gone) {
    return InAnotherProcess([&gone] {
        ResetChangeJournal();
        HoldWriteLock();
        return FilesOfGonePrograms("taken", ".stk") == gone ? 0 : 1;
    });
}

// A file of a program's own stays locked while the program lives, through the whole-file
// replaces that put a new file under its name; its lock dies with the program.
TEST_F(FolderChangesTest, AnOwnFileTellsWhetherItsOwnerIsGone) {
    const std::string own = OwnFileName("taken", ".stk");
    EXPECT_EQ(own, "taken" + std::to_string(getpid()) + ".stk");
    folder.Write("taken1.stk", "left by a program that stopped");
    folder.Write("takenx.stk", "no number");
    folder.Write("taken2.stc", "another kind");
    for (const std::string_view bytes : {"one", "two"}) {
        BeginChange(" mine ");
        KeepOwnFileLocked(own);
        ASSERT_TRUE(ReplaceFile(own, bytes));
        ASSERT_TRUE(EndChange());
        EXPECT_EQ(GoneElsewhere({"taken1.stk"}), 0) << bytes;
    }
    ResetChangeJournal();  // as a stop leaves it
    EXPECT_EQ(GoneElsewhere({"taken1.stk", own}), 0);
}

TEST_F(FolderChangesTest, ADamagedCounterIsWrittenAfreshOnce) {
    for (const std::string& damaged :
         {std::string("\"12x\"\r\n"), std::string(30, '9'), std::string("\"0")}) {
        SCOPED_TRACE(damaged);
        folder.Write(kCounter, damaged);
        EXPECT_FALSE(ReadChangeCounter().whole);
        EXPECT_EQ(LookAtFolder(), FolderLook::Damaged);
        EXPECT_TRUE(RepairChangeCounter());
        EXPECT_FALSE(RepairChangeCounter()) << "whole by now";
        EXPECT_TRUE(ReadChangeCounter().whole);
        EXPECT_EQ(folder.Read(kCounter).size(), 24u);
        FolderRead();
        EXPECT_EQ(LookAtFolder(), FolderLook::Same);
    }
}

}  // namespace
}  // namespace core
