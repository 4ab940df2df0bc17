// The change journal: a change that writes more than one file is written whole or not
// at all. Between BeginChange and EndChange the durable writes are not made but kept as
// steps; EndChange writes them all to "change.jnl" in the data folder, then makes them
// in their order, counts the change (core/folder_changes.h) and removes the journal.
// The outermost change holds the folder's write lock from its begin to its end. A journal found at
// start-up is finished: each step that is not on the disk yet is made, told apart by the bytes at
// its place. The steps are in terms of files and bytes alone, so that any journal is finished
// without knowing what the change was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::string_view kChangeJournalFile = "change.jnl";

struct FileStep {
    enum class Kind { Replace, WriteAt, Append };
    Kind kind = Kind::Replace;
    std::string path;
    // WriteAt: where the bytes go; Append: the file's length before them.
    int64_t offset = 0;
    // Replace: the whole file before (none when it was missing); WriteAt: the bytes
    // that stood at the offset (fewer where the file was shorter). Append: none.
    std::optional<std::string> before;
    std::string after;
};

struct ChangeJournal {
    std::string told;  // the line that tells what a finish at start-up finished
    std::vector<FileStep> steps;
    // The record of a run of changes under way (a batch payment), items its owner
    // reads: every journal carries it, and between the changes "change.jnl" holds it
    // alone, so that a run that stopped is known at the next start.
    std::vector<std::string> run;
};

// A journal as "change.jnl" holds it, and read back. Damaged when a line is not a
// journal line or the end line is missing (cut short); the steps read up to there are
// kept, so that the files they name stay guarded.
std::string JournalText(const ChangeJournal& journal);
struct JournalRead {
    enum class State { None, Read, Damaged };
    State state = State::None;
    ChangeJournal journal;
};
JournalRead ParseChangeJournal(std::string_view bytes);

// Where a step stands on the disk as it is now.
enum class StepState { Done, ToDo, Misfit };
StepState StateOnDisk(const FileStep& step);

// The change begun: the durable writes up to its end become its steps. A change begun
// inside another one is part of it. The told line names what a finish would finish.
void BeginChange(std::string told);
// Sets the told line of the change under way (the last one set counts).
void TellChange(std::string told);
// The steps written to the journal and made. False when none of it stays on the disk:
// a journal left from before stands and cannot be finished, the journal could not be
// written, or a step failed and those made before it were undone. Should the undo fail
// too, the journal stays for the next start to finish (ChangeLeftToFinish). Inside an
// outer change it only returns true.
bool EndChange();
// The change ended when its writes were all taken (ok), else given up; true when it was
// made.
bool EndChangeIf(bool ok);
// The run record that stands once the change under way is made; empty: the run ends
// with it. A change that sets none carries the one standing. A change that sets one
// and has no steps writes it alone.
void SetRun(std::vector<std::string> run);
// The run record "change.jnl" holds; empty when none stands.
std::vector<std::string> StandingRun();
// The steps the change under way has kept so far.
const std::vector<FileStep>& KeptSteps();
// The change given up: nothing of it is written, and an outer change it is part of
// fails at its end too.
void DropChange();
// Steps kept and journal left as they are: a new start in the same process (the tests)
// begins from nothing.
void ResetChangeJournal();
// Whether the last failed EndChange left its journal, to be finished at the next start.
bool ChangeLeftToFinish();

// At start-up: the journal found is finished. None: no journal. Finished: every step
// is on the disk and the journal removed. LeftAlone: the journal cannot be read or
// does not fit the files (or a step could not be made); nothing more is written, and
// from now on every write to a file it names is refused. The line tells it.
struct JournalFinish {
    enum class Result { None, Finished, LeftAlone };
    Result result = Result::None;
    std::string line;
};
JournalFinish FinishChangeJournal();

// True when "change.jnl" holds a journal with steps, not the mark that none stands or
// a run record alone.
bool JournalStands();
// The line of a journal left alone; empty when none stands.
const std::string& StandingJournalLine();
// A write or change refused because such a journal stands is told with its line, not
// with the failure's own text: the line when the last write was refused, else own.
std::string FailureLine(std::string_view own);
// Under the write lock: a journal another program left when it stopped is finished
// before anything else is written (one left alone stays as it is).
void FinishJournalLeft();
// Whether a durable write now is a change of its own: made at once,
// outside any change, and so to be made under the write lock and counted.
bool WriteOutsideChange();

// Taken by the durable writes: true or false when the write is taken by the change
// under way or refused, none when it is to be made now.
std::optional<bool> TakeWrite(FileStep::Kind kind, const std::string& path, int64_t offset,
                              std::string_view bytes);

}  // namespace core
