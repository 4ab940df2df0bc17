/*
 * Drives a change spanning several files through its journal and checks that the files end up
 * either all old or all new. The fixture lays out the old files, the writes made between
 * BeginChange and EndChange are held back, and Old() and New() then compare the whole folder. Some
 * tests end a change in the running program, with or without a failing file step. Others write a
 * journal by hand with JournalText and call FinishChangeJournal, as a start-up would. The journal
 * code keeps state inside the process as well as on disk, so each test starts from
 * ResetChangeJournal as well as from fresh files.
 */
#include "core/change_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/durable_files.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace core {
namespace {

using headless::FaultyFiles;
using Result = JournalFinish::Result;
namespace fs = std::filesystem;

const std::string kJournal(kChangeJournalFile);
const std::string kTold = " A payment stopped by a crash was finished: invoice 100241, record 2. ";
// The literal is split after \xff because a hex escape takes in every hex digit that follows, so
// "\xff100241" would be read as one oversized escape.
const std::string kOldGroup =
    "\xff"
    "100241\r\n\"A \"\"QUOTE\"\"\"\r\n\xff\r\n";
const std::string kNewGroup =
    "\xff"
    "100241\r\n\"PAID\"\r\n\xff\r\n";
// Records are 8 bytes long here, so record 2 begins at offset 8, the offset used by Posting() and
// WritePosting().
const std::string kOldRecord(8, 'o'), kNewRecord(8, 'n');
const std::string kLedgerBefore = "\"OLD\"\r\n", kEntry = "\"010588\"\"30\"\r\n";

// The journal of that posting.
ChangeJournal Posting() {
    // This must describe the same writes as WritePosting(), with offsets that fit the files of
    // SetUp(). The append's offset is the ledger's length before it: kLedgerBefore is five
    // characters with its quotes plus CR LF, hence 7.
    return {kTold,
            {{FileStep::Kind::Replace, "invoice/100241", 0, kOldGroup, kNewGroup},
             {FileStep::Kind::WriteAt, "record.dta", 8, kOldRecord, kNewRecord},
             {FileStep::Kind::Append, "0188.dat", 7, std::nullopt, kEntry}},
            {}};
}

class ChangeJournalTest : public ::testing::Test {
  protected:
    // Tests also call this in mid-test to start over, so it has to undo everything an earlier pass
    // left: the state in the process, the journal file and the contents of all three files.
    void SetUp() override {
        ResetChangeJournal();
        fs::remove(kJournal);
        fs::create_directory("invoice");
        folder.Write("invoice/100241", kOldGroup);
        folder.Write("record.dta", kOldRecord + kOldRecord);
        folder.Write("0188.dat", kLedgerBefore);
    }
    void TearDown() override { ResetChangeJournal(); }

    // A posting's three files: the group replaced, record 2 written, the ledger appended.
    static bool WritePosting() {
        // Inside a change, true means only that the writes were accepted. Whether they reach the
        // disk is known from EndChange.
        return ReplaceFile("invoice/100241", kNewGroup) && WriteAt("record.dta", 8, kNewRecord) &&
               AppendDurably("0188.dat", kEntry);
    }
    // Old() and New() each compare all three files, so a change made in part satisfies neither of
    // them.
    bool Old() const {
        return folder.Read("invoice/100241") == kOldGroup &&
               folder.Read("record.dta") == kOldRecord + kOldRecord &&
               folder.Read("0188.dat") == kLedgerBefore;
    }
    bool New() const {
        return folder.Read("invoice/100241") == kNewGroup &&
               folder.Read("record.dta") == kOldRecord + kNewRecord &&
               folder.Read("0188.dat") == kLedgerBefore + kEntry;
    }

    headless::WorkFolder folder;
};

TEST_F(ChangeJournalTest, AChangeIsKeptUntilItsEndThenWrittenWholeInOneJournal) {
    FaultyFiles files;
    BeginChange(kTold);
    ASSERT_TRUE(WritePosting());
    EXPECT_TRUE(Old()) << "nothing is written before the end";
    // Not even the journal is written while the change is being collected; the first file step
    // comes from EndChange.
    EXPECT_EQ(files.Steps(), 0);
    ASSERT_TRUE(EndChange());
    EXPECT_TRUE(New());
    EXPECT_FALSE(JournalStands());
    const std::vector<std::string>& log = files.Log();
    ASSERT_GE(log.size(), 4U);
    EXPECT_EQ(log[0], "write change.jnl") << "the journal comes first";
    // Beyond the posting's own syncs, the journal's and the folder's.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.starts_with("sync change.jnl"); }),
              1);
}

TEST_F(ChangeJournalTest, AChangeInsideAnotherIsPartOfIt) {
    BeginChange(kTold);
    ASSERT_TRUE(ReplaceFile("invoice/100241", kNewGroup));
    BeginChange(" inner ");
    ASSERT_TRUE(WriteAt("record.dta", 8, kNewRecord));
    // The inner end succeeds but writes nothing, and the append after it still joins the outer
    // change. Only the outermost EndChange puts the three writes on disk.
    EXPECT_TRUE(EndChange());
    EXPECT_TRUE(Old());
    ASSERT_TRUE(AppendDurably("0188.dat", kEntry));
    ASSERT_TRUE(EndChange());
    EXPECT_TRUE(New());
}

TEST_F(ChangeJournalTest, AChangeGivenUpWritesNothingAndFailsTheOneItIsPartOf) {
    BeginChange(kTold);
    ASSERT_TRUE(ReplaceFile("invoice/100241", kNewGroup));
    BeginChange(" inner ");
    DropChange();
    // DropChange closes the inner level only, so the outer one still needs its own EndChange,
    // which fails although its own write had been accepted.
    EXPECT_FALSE(EndChange());
    EXPECT_TRUE(Old());
    EXPECT_FALSE(JournalStands());
}

// A step that fails at any of its file steps: those made before it are put back, the
// journal goes, and nothing of the change stays.
TEST_F(ChangeJournalTest, AFailedStepPutsBackWhatWasMade) {
    // A first run without faults counts the file steps of a whole change. Its FaultyFiles lives in
    // a block of its own, so it is gone before the loop makes others.
    int steps = 0;
    {
        FaultyFiles count;
        BeginChange(kTold);
        WritePosting();
        ASSERT_TRUE(EndChange());
        steps = count.Steps();
    }
    // Steps are numbered from 1, and the last step of the clean run is not among those made to
    // fail: a run of 10 steps would be repeated 9 times.
    for (int step = 1; step <= steps - 1; ++step) {
        SCOPED_TRACE(step);
        SetUp();
        FaultyFiles files;
        files.Arm(FaultyFiles::Fault::Fail, step);
        BeginChange(kTold);
        // The armed fault cannot strike here, since collecting the writes makes no file step; it
        // strikes within EndChange.
        ASSERT_TRUE(WritePosting());
        EXPECT_FALSE(EndChange()) << files.Log()[step - 1];
        EXPECT_TRUE(Old()) << files.Log()[step - 1];
        EXPECT_FALSE(JournalStands());
        EXPECT_FALSE(ChangeLeftToFinish());
        // A journal that reached the disk is marked done there too: found again after a
        // power cut, it would make the change the user was told had failed.
        const std::vector<std::string>& log = files.Log();
        const auto journalSynced = std::find(log.begin(), log.end(), "sync change.jnl");
        // The log counts from 0 and the steps from 1, so the failed step is log[step - 1]. If the
        // journal's sync is log[1], the condition holds from step 3 on, while at step 2 the sync
        // itself is what failed. When no sync was logged, find gives the end and the condition is
        // false.
        if (journalSynced - log.begin() < step - 1) {
            // The search starts just after the failed step, so only a journal replaced in answer
            // to the failure counts.
            EXPECT_NE(std::find(log.begin() + step, log.end(), "rename change.jnl.tmp change.jnl"),
                      log.end())
                << log[step - 1];
        }
    }
}

// The journal as a stop left it, with the steps before the stop made: the start-up
// makes the others, once each, and tells it; with every step made it only goes.
TEST_F(ChangeJournalTest, AJournalFoundIsFinishedWithoutWritingAnythingTwice) {
    // The count is of steps already on disk, taken in the journal's order. With made at 1 the
    // group is new while the record and the ledger are old, so two steps remain for the finish.
    for (size_t made = 0; made <= 3; ++made) {
        SCOPED_TRACE(made);
        SetUp();
        const ChangeJournal posting = Posting();
        folder.Write(kJournal, JournalText(posting));
        if (made >= 1) folder.Write("invoice/100241", kNewGroup);
        if (made >= 2) folder.Write("record.dta", kOldRecord + kNewRecord);
        if (made >= 3) folder.Write("0188.dat", kLedgerBefore + kEntry);
        const JournalFinish finish = FinishChangeJournal();
        EXPECT_EQ(finish.result, made < 3 ? Result::Finished : Result::None);
        EXPECT_EQ(finish.line, made < 3 ? kTold : "");
        EXPECT_TRUE(New());
        EXPECT_FALSE(JournalStands());
        // A second finish must find nothing to do. A repeated append would leave the entry twice
        // in the ledger, and New() would fail.
        EXPECT_EQ(FinishChangeJournal().result, Result::None);
        EXPECT_TRUE(New());
    }
}

// The line is expected both from FinishChangeJournal and, afterwards, from StandingJournalLine.
struct LeftCase {
    std::string name;
    std::string journal;  // the bytes of change.jnl
    std::string group;    // the group file as it then stands
    std::string line;
    std::string guarded = "invoice/100241";  // a file the journal names
};

const std::string kMisfit =
    " change.jnl does not fit the files: left alone, nothing changed (see README) ";
const std::string kUnreadable =
    " change.jnl cannot be read: left alone, nothing changed (see README) ";

class LeftJournal : public ChangeJournalTest, public ::testing::WithParamInterface<LeftCase> {};

// A journal damaged, cut short, or left by a change whose files were changed afterwards:
// told, left as it is, no file written, and every write to a file it names refused.
TEST_P(LeftJournal, IsToldAndLeftAloneAndItsFilesAreGuarded) {
    const LeftCase& c = GetParam();
    folder.Write(kJournal, c.journal);
    folder.Write("invoice/100241", c.group);
    const JournalFinish finish = FinishChangeJournal();
    EXPECT_EQ(finish.result, Result::LeftAlone);
    EXPECT_EQ(finish.line, c.line);
    EXPECT_EQ(StandingJournalLine(), c.line);
    EXPECT_EQ(folder.Read(kJournal), c.journal);
    EXPECT_EQ(folder.Read("invoice/100241"), c.group);
    EXPECT_EQ(folder.Read("record.dta"), kOldRecord + kOldRecord);
    EXPECT_EQ(folder.Read("0188.dat"), kLedgerBefore);
    // The bytes are read before the refused write, because the guarded file differs between cases
    // and so has no single expected content.
    const std::string guarded = folder.Read(c.guarded);
    EXPECT_FALSE(ReplaceFile(c.guarded, "refused"));
    EXPECT_EQ(folder.Read(c.guarded), guarded);
    EXPECT_TRUE(ReplaceFile("cohead.dta", "\"ACME\"\r\n")) << "a file it does not name";
    BeginChange(kTold);
    // The write is accepted here all the same; the refusal comes at EndChange, and the file keeps
    // the bytes of the lone write above.
    ASSERT_TRUE(ReplaceFile("cohead.dta", "\"OTHER\"\r\n"));
    EXPECT_FALSE(EndChange()) << "no change begins while the journal stands";
    EXPECT_EQ(folder.Read("cohead.dta"), "\"ACME\"\r\n");
}

std::vector<LeftCase> LeftCases() {
    const std::string whole = JournalText(Posting());
    // This text is neither the step's before nor its after, so the journal reads well but its
    // first step can be taken neither as still to make nor as made.
    const std::string changedAfterwards =
        "\xff"
        "100241\r\n\"EDITED SINCE\"\r\n\xff\r\n";
    // The END row carries the number of steps. The posting has three, so "2" is wrong, while "1"
    // agrees with the single DELETE row and leaves the unknown kind as that case's only damage.
    // The DELETE case guards record.dta because its journal names no other file.
    return {
        {"changed_afterwards", whole, changedAfterwards, kMisfit},
        {"cut_short", whole.substr(0, whole.size() - 9), kOldGroup, kUnreadable},
        {"cut_in_a_step", whole.substr(0, whole.size() / 2), kOldGroup, kUnreadable},
        {"damaged_hex",
         [&] {
             std::string bytes = whole;
             // A percent sign is followed by hex digits, and z is not one.
             bytes[bytes.find('%') + 1] = 'z';
             return bytes;
         }(),
         kOldGroup, kUnreadable},
        {"an_unknown_step",
         whole.substr(0, whole.find("\r\n") + 2) + "\"DELETE\"\"record.dta\"\r\n\"END\"\"1\"\r\n",
         kOldGroup, kUnreadable, "record.dta"},
        {"a_wrong_count", whole.substr(0, whole.rfind("\"END\"")) + "\"END\"\"2\"\r\n", kOldGroup,
         kUnreadable}};
}

// GoogleTest allows only letters, digits and underscores in these names and needs each to be
// unique, which binds the name field of every case.
INSTANTIATE_TEST_SUITE_P(Cases, LeftJournal, ::testing::ValuesIn(LeftCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(ChangeJournalTest, AJournalReadsBackEveryByteItHolds) {
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end. The
    // bytes include NUL, quotes, CR, LF and the percent sign.
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    // The steps hold both a missing before and an empty one. The two compare as different, so the
    // journal text has to keep them apart.
    const ChangeJournal journal{
        "told \"%\" line",
        {{FileStep::Kind::Replace, "invoice/100241", 0, std::nullopt, bytes},
         {FileStep::Kind::WriteAt, "record.dta", 768, "", bytes},
         {FileStep::Kind::Append, "0188.dat", 12, std::nullopt, "x"}},
        {"RUN", "a \"run\" %", bytes}};
    const JournalRead read = ParseChangeJournal(JournalText(journal));
    ASSERT_EQ(read.state, JournalRead::State::Read);
    EXPECT_EQ(read.journal.told, journal.told);
    EXPECT_EQ(read.journal.run, journal.run);
    ASSERT_EQ(read.journal.steps.size(), 3U);
    for (size_t i = 0; i < 3; ++i) {
        const FileStep &back = read.journal.steps[i], &step = journal.steps[i];
        EXPECT_TRUE(back.kind == step.kind && back.path == step.path &&
                    back.offset == step.offset && back.before == step.before &&
                    back.after == step.after)
            << i;
    }
    EXPECT_EQ(ParseChangeJournal("").state, JournalRead::State::None);
}

// A run record stands between the changes of its run: each change carries it, a finish
// at start-up keeps it, and it goes with the change that ends the run.
TEST_F(ChangeJournalTest, ARunRecordStandsBetweenItsChangesUntilOneEndsIt) {
    BeginChange("");
    SetRun({"RUN", "1"});
    ASSERT_TRUE(EndChange()) << "the run record alone";
    EXPECT_EQ(StandingRun(), (std::vector<std::string>{"RUN", "1"}));
    // A saved run record does not count as a standing journal; JournalStands speaks only of a
    // change still to be finished.
    EXPECT_FALSE(JournalStands());
    BeginChange(kTold);
    ASSERT_TRUE(WritePosting());
    ASSERT_TRUE(EndChange());
    EXPECT_TRUE(New());
    EXPECT_EQ(StandingRun(), (std::vector<std::string>{"RUN", "1"})) << "carried";

    SetUp();
    ChangeJournal stopped = Posting();
    stopped.run = {"RUN", "2"};
    folder.Write(kJournal, JournalText(stopped));
    EXPECT_EQ(FinishChangeJournal().line, kTold);
    EXPECT_TRUE(New());
    EXPECT_EQ(StandingRun(), stopped.run);
    EXPECT_FALSE(JournalStands());

    BeginChange("");
    SetRun({"RUN", "3"});
    ASSERT_TRUE(EndChange()) << "a new run record in place of the one standing";
    EXPECT_EQ(StandingRun(), (std::vector<std::string>{"RUN", "3"}));

    BeginChange(kTold);
    // An empty run ends the record in the same change as the file write, so the two take effect
    // together.
    SetRun({});
    ASSERT_TRUE(ReplaceFile("cohead.dta", "\"ACME\"\r\n"));
    ASSERT_TRUE(EndChange());
    EXPECT_TRUE(StandingRun().empty());
    EXPECT_EQ(ParseChangeJournal(folder.Read(kJournal)).state, JournalRead::State::None);
}

}  // namespace
}  // namespace core
