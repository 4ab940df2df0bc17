// Several programs on one data folder: one at a time changes its files, under the
// folder's write lock, and each finished change adds one to the folder's change
// counter, so that every other program sees at a glance that it must read the folder
// again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::string_view kWriteLockFile = "change.lck";
inline constexpr std::string_view kChangeCounterFile = "change.cnt";

// The write lock (flock on "change.lck") taken, waiting for the program holding it,
// and let go; held again inside a hold it only counts. A folder where the lock file
// cannot be made cannot be written either and needs none. A lock dies with its
// process: a stale lock file holds nothing.
void HoldWriteLock();
void LetGoWriteLock();
bool WriteLockHeld();

// The counter raised by one under the write lock; this program's mark
// moves with it where it had seen the value before it.
void CountChange();
// A change of another program's counted for it (it stopped before its own count): this
// program too reads the folder again at its next look.
void CountChangeOfAnother();

// What the counter tells since this program last read the folder (FolderRead):
// Changed when another program has finished a change since (or this one finished the
// journal of a program that stopped before its count), Damaged when the counter file
// holds no counter. One small read of a kept descriptor.
enum class FolderLook { Same, Changed, Damaged };
FolderLook LookAtFolder();
// The folder read as it stands: the counter's value becomes this program's mark.
void FolderRead();
// Called whenever a change begins under the write lock: the program reads what the
// change depends on again (a few small files), whatever the counter tells.
void SetReloadUnderLock(void (*reload)());
void ReloadUnderLock();

// A file of this program's own in the data folder, named by its process id between
// prefix and extension, and locked while the program runs: a program that can take
// the lock of such a file knows that its owner is gone. It is made and replaced under
// the write lock only, and its lock is taken again, on the file its name then holds,
// before the write lock goes.
std::string OwnFileName(std::string_view prefix, std::string_view extension);
void KeepOwnFileLocked(std::string path);
// The files prefix<digits>extension in the folder whose owners are gone. Under the
// write lock, so that no owner takes its lock again meanwhile.
std::vector<std::string> FilesOfGonePrograms(std::string_view prefix, std::string_view extension);
// The program's look at the folder, made again by a screen that loops on its own before
// it shows a record, an invoice or a list after a key: the folder is read again when
// another program changed it, and true tells the screen so. None set: no look.
void SetLookBeforeShowing(bool (*look)());
bool LookBeforeShowing();

// A damaged counter written afresh under the write lock; false when it was whole by
// then (another program made it whole) or it could not be written.
bool RepairChangeCounter();

// For a command that shares no data folder with a running program (a restore into a
// new folder, a backup under the folder's lock taken alone): its writes take no write
// lock and count no change, and leave no lock or counter file behind.
void WorkAlone();

// A new start in the same process (the tests): kept descriptors closed (the own file's
// lock goes with them, as a stop lets it go), marks gone.
void ResetFolderChanges();

// The counter's value as the file holds it; none when the file holds no counter (a
// missing file is 0).
struct CounterRead {
    bool whole = true;
    uint64_t value = 0;
};
CounterRead ReadChangeCounter();

}  // namespace core
