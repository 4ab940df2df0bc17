#include "core/change_journal.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "core/durable_files.h"
#include "core/folder_changes.h"
#include "core/items.h"
#include "core/journal_text.h"

namespace core {

namespace {

namespace fs = std::filesystem;
using Kind = FileStep::Kind;

struct JournalState {
    int depth = 0;
    ChangeJournal change;
    std::optional<std::vector<std::string>> run;  // set by the change under way
    bool dropped = false;                         // a part of the change under way was given up
    bool making = false;  // the steps are being made: the writes go to the disk
    bool leftToFinish = false;
    bool refused = false;  // the last write, or the last change, was refused
    std::string standingLine;
    std::set<std::string> guarded;  // the files a journal left alone names
};

JournalState& State() {
    static JournalState state;
    return state;
}

const std::string kJournal(kChangeJournalFile);

std::string Normal(std::string_view path) {
    return fs::path(path).lexically_normal().string();
}

// --- the disk ---

std::optional<std::string> WholeFile(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;
    return ReadWholeFile(path);
}

int64_t FileLength(const std::string& path) {
    std::error_code error;
    const auto length = fs::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(length);
}

// Up to count bytes at the offset: fewer where the file is shorter.
std::string BytesAt(const std::string& path, int64_t offset, size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(offset);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(in ? count : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool Make(const FileStep& step) {
    switch (step.kind) {
        case Kind::Replace:
            return ReplaceFile(step.path, step.after);
        case Kind::WriteAt:
            return WriteAt(step.path, step.offset, step.after);
        case Kind::Append:
            return AppendDurably(step.path, step.after);
    }
    return false;
}

// The bytes a made step replaced put back: the file cut to its old length where the
// step made it longer, removed where the step made it.
bool Undo(const FileStep& step) {
    if (StateOnDisk(step) == StepState::ToDo) return true;  // the old bytes stand
    std::error_code error;
    switch (step.kind) {
        case Kind::Replace:
            if (step.before) return ReplaceFile(step.path, *step.before);
            fs::remove(step.path, error);
            return !error;
        case Kind::WriteAt:
            if (!WriteAt(step.path, step.offset, *step.before)) return false;
            if (step.before->size() == step.after.size()) return true;
            fs::resize_file(step.path, step.offset + step.before->size(), error);
            return !error;
        case Kind::Append:
            fs::resize_file(step.path, step.offset, error);
            return !error;
    }
    return false;
}

// The steps not on the disk made, in their order, each begun noted in made. False at
// the first that fails or does not fit.
bool MakeSteps(const std::vector<FileStep>& steps, std::vector<const FileStep*>& made) {
    JournalState& state = State();
    state.making = true;
    bool whole = true;
    for (const FileStep& step : steps) {
        const StepState now = StateOnDisk(step);
        if (now == StepState::Done) continue;
        if (now == StepState::Misfit) {
            whole = false;
            break;
        }
        // A step that failed may have got as far as its rename: it is undone too.
        made.push_back(&step);
        if (!Make(step)) {
            whole = false;
            break;
        }
    }
    state.making = false;
    return whole;
}

// The steps made undone, the last first; false when one could not be.
bool UndoSteps(const std::vector<const FileStep*>& made) {
    JournalState& state = State();
    state.making = true;
    bool undone = true;
    for (auto step = made.rbegin(); step != made.rend() && undone; ++step) undone = Undo(**step);
    state.making = false;
    return undone;
}

// The journal is written in place, so that its file is made once; it ends as the mark
// that no change stands, not synced: should a power cut take the mark, the journal
// found again has every step on the disk and goes without a word.
const std::string kNoneLine = NoChangeLine();

// What "change.jnl" holds between changes: the mark, or the run record alone. Lost, the
// journal before it comes back with every step on the disk and the same run.
std::string RestText(const std::vector<std::string>& run) {
    return run.empty() ? kNoneLine : JournalText(ChangeJournal{"", {}, run});
}

void RemoveJournal(const std::vector<std::string>& run) {
    if (FileExists(kJournal)) MarkAt(kJournal, 0, RestText(run));
}

// After a change that failed, the mark is put on the disk: a journal found again would
// make the change the user was told had failed.
void RemoveFailedJournal(const std::vector<std::string>& run) {
    if (!FileExists(kJournal)) return;
    JournalState& state = State();
    state.making = true;  // the journal's own file, not a write of the shop's
    ReplaceFile(kJournal, RestText(run));
    state.making = false;
}

JournalRead JournalOnDisk() {
    return ParseChangeJournal(WholeFile(kJournal).value_or(""));
}

void LeaveAlone(JournalFinish& finish, const ChangeJournal& journal, std::string line) {
    JournalState& state = State();
    finish.result = JournalFinish::Result::LeftAlone;
    finish.line = std::move(line);
    state.standingLine = finish.line;
    for (const FileStep& step : journal.steps) state.guarded.insert(Normal(step.path));
}

// Of a journal that cannot be read, every item that names a file is taken for a file
// the journal names.
void GuardNamedFiles(std::string_view bytes) {
    for (size_t at = 0; (at = bytes.find('"', at)) != std::string_view::npos;) {
        const size_t end = bytes.find('"', at + 1);
        if (end == std::string_view::npos) break;
        const std::optional<std::string> name = UnescapedItem(bytes.substr(at + 1, end - at - 1));
        if (name && !name->empty() && name->size() < 256 && FileExists(*name))
            State().guarded.insert(Normal(*name));
        at = end + 1;
    }
}

// --- the steps of the change under way ---

FileStep* SameStep(ChangeJournal& journal, Kind kind, const std::string& path, int64_t offset,
                   size_t length) {
    for (FileStep& step : journal.steps) {
        if (step.kind != kind || step.path != path) continue;
        if (kind == Kind::Replace) return &step;
        if (kind == Kind::WriteAt && step.offset == offset && step.after.size() == length)
            return &step;
    }
    return nullptr;
}

void Keep(ChangeJournal& journal, Kind kind, const std::string& path, int64_t offset,
          std::string_view bytes) {
    if (FileStep* same = SameStep(journal, kind, path, offset, bytes.size())) {
        same->after = bytes;
        return;
    }
    FileStep step{kind, path, offset, std::nullopt, std::string(bytes)};
    if (kind == Kind::Replace) step.before = WholeFile(path);
    if (kind == Kind::WriteAt) step.before = BytesAt(path, offset, bytes.size());
    if (kind == Kind::Append) {
        step.offset = FileLength(path);
        for (const FileStep& kept : journal.steps)
            if (kept.kind == Kind::Append && kept.path == path) step.offset += kept.after.size();
    }
    journal.steps.push_back(std::move(step));
}

// The journal written whole over the one before, at its start, in one write.
bool WriteJournal(const ChangeJournal& journal) {
    JournalState& state = State();
    state.making = true;
    const bool written = WriteAt(kJournal, 0, JournalText(journal));
    state.making = false;
    return written;
}

// A journal standing from before is finished first; none when it cannot be, else the
// run record that stands.
std::optional<std::vector<std::string>> ClearedForChange() {
    JournalState& state = State();
    if (!state.standingLine.empty()) {
        state.refused = true;
        return std::nullopt;
    }
    const JournalRead read = JournalOnDisk();
    if (read.state == JournalRead::State::Damaged || !read.journal.steps.empty()) {
        const JournalFinish finish = FinishChangeJournal();
        state.leftToFinish = finish.result == JournalFinish::Result::LeftAlone;
        state.refused = state.leftToFinish;
        if (state.leftToFinish) return std::nullopt;
    }
    return read.journal.run;
}

}  // namespace

StepState StateOnDisk(const FileStep& step) {
    switch (step.kind) {
        case Kind::Replace: {
            const std::optional<std::string> now = WholeFile(step.path);
            if (now == step.after) return StepState::Done;
            if (now == step.before) return StepState::ToDo;
            return StepState::Misfit;
        }
        case Kind::WriteAt: {
            const std::string now = BytesAt(step.path, step.offset, step.after.size());
            if (now == step.after) return StepState::Done;
            if (now == step.before) return StepState::ToDo;
            return StepState::Misfit;
        }
        case Kind::Append: {
            const int64_t length = FileLength(step.path);
            if (BytesAt(step.path, step.offset, step.after.size()) == step.after)
                return StepState::Done;
            return length == step.offset ? StepState::ToDo : StepState::Misfit;
        }
    }
    return StepState::Misfit;
}

void BeginChange(std::string told) {
    JournalState& state = State();
    if (state.depth > 0) {
        ++state.depth;
        return;
    }
    // From here to the end of the change no other program changes a file: a journal
    // one of them left when it stopped is finished first, and what this change
    // depends on is read again.
    HoldWriteLock();
    FinishJournalLeft();
    ReloadUnderLock();
    state.depth = 1;
    state.change = ChangeJournal{std::move(told), {}, {}};
    state.run.reset();
}

void SetRun(std::vector<std::string> run) {
    State().run = std::move(run);
}

std::vector<std::string> StandingRun() {
    return JournalOnDisk().journal.run;
}

void TellChange(std::string told) {
    State().change.told = std::move(told);
}

namespace {

bool EndOutermostChange() {
    JournalState& state = State();
    ChangeJournal change = std::exchange(state.change, {});
    const std::optional<std::vector<std::string>> run = std::exchange(state.run, std::nullopt);
    if (std::exchange(state.dropped, false)) return false;
    if (change.steps.empty() && !run) return true;
    const std::optional<std::vector<std::string>> standing = ClearedForChange();
    if (!standing) return false;
    change.run = run.value_or(*standing);
    if (change.steps.empty()) return WriteJournal(change);  // the run record alone
    if (!WriteJournal(change)) {
        // Written but not synced, it could still be found.
        RemoveFailedJournal(*standing);
        return false;
    }
    std::vector<const FileStep*> made;
    if (!MakeSteps(change.steps, made)) {
        // Nothing of the change stays when its steps can be undone; else the journal
        // stays, for the next start to finish.
        if (!UndoSteps(made)) {
            state.leftToFinish = true;
        } else {
            RemoveFailedJournal(*standing);
        }
        return false;
    }
    CountChange();
    RemoveJournal(change.run);
    return true;
}

}  // namespace

bool EndChange() {
    JournalState& state = State();
    if (state.depth == 0 || --state.depth > 0) return true;
    const bool ended = EndOutermostChange();
    LetGoWriteLock();
    return ended;
}

bool EndChangeIf(bool ok) {
    if (ok) return EndChange();
    DropChange();
    return false;
}

const std::vector<FileStep>& KeptSteps() {
    return State().change.steps;
}

void DropChange() {
    JournalState& state = State();
    if (state.depth == 0) return;
    state.dropped = --state.depth > 0;
    if (state.depth > 0) return;
    state.change = {};
    state.run.reset();
    LetGoWriteLock();
}

void ResetChangeJournal() {
    State() = JournalState{};
    ResetFolderChanges();
}

bool ChangeLeftToFinish() {
    return State().leftToFinish;
}

namespace {

JournalFinish FinishUnderLock() {
    JournalFinish finish;
    const std::optional<std::string> bytes = WholeFile(kJournal);
    if (!bytes) return finish;
    const JournalRead read = ParseChangeJournal(*bytes);
    if (read.state == JournalRead::State::None) return finish;
    if (read.state == JournalRead::State::Damaged) {
        GuardNamedFiles(*bytes);
        LeaveAlone(finish, read.journal,
                   " " + kJournal + " cannot be read: left alone, nothing changed (see README) ");
        return finish;
    }
    const ChangeJournal& journal = read.journal;
    if (journal.steps.empty()) return finish;  // none, or a run record alone
    if (std::any_of(journal.steps.begin(), journal.steps.end(),
                    [](const FileStep& s) { return StateOnDisk(s) == StepState::Misfit; })) {
        LeaveAlone(
            finish, journal,
            " " + kJournal + " does not fit the files: left alone, nothing changed (see README) ");
        return finish;
    }
    std::vector<const FileStep*> made;
    if (!MakeSteps(journal.steps, made)) {
        LeaveAlone(finish, journal,
                   " " + kJournal + " could not be finished: left alone (see README) ");
        return finish;
    }
    RemoveJournal(journal.run);
    // Counted even when every step was on the disk: its writer may have stopped
    // before its own count, and every program must read the files again.
    CountChangeOfAnother();
    State().leftToFinish = false;
    if (made.empty()) return finish;
    finish.result = JournalFinish::Result::Finished;
    finish.line = journal.told;
    return finish;
}

}  // namespace

JournalFinish FinishChangeJournal() {
    // A journal belongs to no program: whoever holds the write lock finishes it, and
    // the lock shows that the program which wrote it is gone.
    HoldWriteLock();
    const JournalFinish finish = FinishUnderLock();
    LetGoWriteLock();
    return finish;
}

void FinishJournalLeft() {
    if (State().standingLine.empty() && JournalStands()) FinishChangeJournal();
}

bool WriteOutsideChange() {
    const JournalState& state = State();
    return !state.making && state.depth == 0;
}

bool JournalStands() {
    const JournalRead read = JournalOnDisk();
    return read.state == JournalRead::State::Damaged || !read.journal.steps.empty();
}

const std::string& StandingJournalLine() {
    return State().standingLine;
}

std::string FailureLine(std::string_view own) {
    const JournalState& state = State();
    return state.refused ? state.standingLine : std::string(own);
}

namespace {

// A journal left alone names the file: writes to it are refused.
bool WriteRefused(std::string_view path) {
    const JournalState& state = State();
    return !state.standingLine.empty() && state.guarded.contains(Normal(path));
}

}  // namespace

std::optional<bool> TakeWrite(FileStep::Kind kind, const std::string& path, int64_t offset,
                              std::string_view bytes) {
    JournalState& state = State();
    if (state.making) return std::nullopt;
    state.refused = WriteRefused(path);
    if (state.refused) return false;
    if (state.depth == 0) return std::nullopt;
    Keep(state.change, kind, path, offset, bytes);
    return true;
}

}  // namespace core
