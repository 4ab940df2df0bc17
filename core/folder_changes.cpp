#include "core/folder_changes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace core {

namespace {

// The counter's file: its value in 20 digits between quotes and a line end, so that
// every write of it is one positioned write of the same length.
constexpr size_t kCounterLength = 24;

struct FolderChanges {
    int lockDescriptor = -1;
    int holds = 0;
    int counterDescriptor = -1;  // kept open for the look of every main-loop pass
    uint64_t loopMark = 0;
    void (*reload)() = nullptr;
    bool (*lookBeforeShowing)() = nullptr;
    bool alone = false;  // no other program works on the folder: no lock, no count
    std::string ownFile;
    int ownDescriptor = -1;  // holds the own file's lock
};

FolderChanges& Changes() {
    static FolderChanges changes;
    return changes;
}

const std::string kLock(kWriteLockFile), kCounter(kChangeCounterFile);

std::string CounterText(uint64_t value) {
    char text[kCounterLength + 1];
    std::snprintf(text, sizeof text, "\"%020llu\"\r\n", static_cast<unsigned long long>(value));
    return text;
}

int CounterDescriptor() {
    FolderChanges& changes = Changes();
    if (changes.counterDescriptor < 0)
        changes.counterDescriptor = open(kCounter.c_str(), O_RDONLY | O_CLOEXEC);
    return changes.counterDescriptor;
}

// Written past the journal's file steps: the counter holds no data, a stop before its
// write costs a reload at most (the finisher of the journal counts it), and its length
// never changes, so that a whole write replaces a whole counter. Not synced: once
// written it is seen by every program and outlives its writer, and a power cut ends
// every program, each of which reads the whole folder at its next start.
bool WriteCounter(uint64_t value) {
    const int fd = open(kCounter.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const std::string text = CounterText(value);
    const bool written = pwrite(fd, text.data(), text.size(), 0) == ssize_t(text.size()) &&
                         ftruncate(fd, off_t(text.size())) == 0;
    return close(fd) == 0 && written;
}

// A whole-file replace put a new file under the own file's name: its lock is taken on
// that one. One stat when nothing changed.
void LockOwnFile() {
    FolderChanges& changes = Changes();
    if (changes.ownFile.empty()) return;
    struct stat named {};
    struct stat held {};
    const bool stands = stat(changes.ownFile.c_str(), &named) == 0;
    if (stands && changes.ownDescriptor >= 0 && fstat(changes.ownDescriptor, &held) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev)
        return;
    if (changes.ownDescriptor >= 0) close(changes.ownDescriptor);
    changes.ownDescriptor = stands ? open(changes.ownFile.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (changes.ownDescriptor >= 0) flock(changes.ownDescriptor, LOCK_EX | LOCK_NB);
}

bool OwnedByNumber(std::string_view name, std::string_view prefix, std::string_view extension) {
    if (name.size() <= prefix.size() + extension.size() || !name.starts_with(prefix) ||
        !name.ends_with(extension))
        return false;
    const std::string_view number =
        name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool OwnerGone(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool gone = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return gone;
}

FolderLook LookFrom(uint64_t mark) {
    const CounterRead read = ReadChangeCounter();
    if (!read.whole) return FolderLook::Damaged;
    return read.value == mark ? FolderLook::Same : FolderLook::Changed;
}

}  // namespace

void HoldWriteLock() {
    FolderChanges& changes = Changes();
    if (changes.holds++ > 0 || changes.alone) return;
    changes.lockDescriptor = open(kLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (changes.lockDescriptor < 0)
        changes.lockDescriptor = open(kLock.c_str(), O_RDONLY | O_CLOEXEC);
    if (changes.lockDescriptor < 0) return;
    while (flock(changes.lockDescriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void LetGoWriteLock() {
    FolderChanges& changes = Changes();
    if (changes.holds == 0 || --changes.holds > 0) return;
    LockOwnFile();
    // Closing the one descriptor on the lock file lets the lock go.
    if (changes.lockDescriptor >= 0) close(changes.lockDescriptor);
    changes.lockDescriptor = -1;
}

bool WriteLockHeld() {
    return Changes().holds > 0;
}

CounterRead ReadChangeCounter() {
    CounterRead read;
    const int fd = CounterDescriptor();
    if (fd < 0) return read;
    char bytes[kCounterLength + 1];
    const ssize_t got = pread(fd, bytes, sizeof bytes, 0);
    if (got == 0) return read;
    read.whole = got == static_cast<ssize_t>(kCounterLength) && bytes[0] == '"' &&
                 bytes[21] == '"' && bytes[22] == '\r' && bytes[23] == '\n';
    if (!read.whole) return read;
    const auto [end, error] = std::from_chars(bytes + 1, bytes + 21, read.value);
    read.whole = error == std::errc{} && end == bytes + 21;
    return read;
}

void CountChange() {
    FolderChanges& changes = Changes();
    if (changes.alone) return;
    const CounterRead before = ReadChangeCounter();
    // A damaged counter starts again above every mark a program holds.
    const uint64_t was = before.whole ? before.value : changes.loopMark;
    if (!WriteCounter(was + 1)) return;
    if (changes.loopMark == was) changes.loopMark = was + 1;
}

void CountChangeOfAnother() {
    FolderChanges& changes = Changes();
    const uint64_t mark = changes.loopMark;
    CountChange();
    changes.loopMark = mark;
}

FolderLook LookAtFolder() {
    return LookFrom(Changes().loopMark);
}

void FolderRead() {
    FolderChanges& changes = Changes();
    const CounterRead read = ReadChangeCounter();
    if (read.whole) changes.loopMark = read.value;
}

void SetReloadUnderLock(void (*reload)()) {
    Changes().reload = reload;
}

void ReloadUnderLock() {
    FolderChanges& changes = Changes();
    if (changes.reload) changes.reload();
}

void SetLookBeforeShowing(bool (*look)()) {
    Changes().lookBeforeShowing = look;
}

bool LookBeforeShowing() {
    FolderChanges& changes = Changes();
    return changes.lookBeforeShowing && changes.lookBeforeShowing();
}

bool RepairChangeCounter() {
    HoldWriteLock();
    bool repaired = false;
    if (!ReadChangeCounter().whole) {
        FolderChanges& changes = Changes();
        const uint64_t now = changes.loopMark + 1;
        repaired = WriteCounter(now);
    }
    LetGoWriteLock();
    return repaired;
}

std::string OwnFileName(std::string_view prefix, std::string_view extension) {
    return std::string(prefix) + std::to_string(getpid()) + std::string(extension);
}

void KeepOwnFileLocked(std::string path) {
    FolderChanges& changes = Changes();
    if (changes.ownFile == path) return;
    if (changes.ownDescriptor >= 0) close(changes.ownDescriptor);
    changes.ownDescriptor = -1;
    changes.ownFile = std::move(path);
    LockOwnFile();
}

std::vector<std::string> FilesOfGonePrograms(std::string_view prefix, std::string_view extension) {
    std::vector<std::string> gone;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (OwnedByNumber(name, prefix, extension) && OwnerGone(name)) gone.push_back(name);
    }
    std::sort(gone.begin(), gone.end());
    return gone;
}

void WorkAlone() {
    Changes().alone = true;
}

void ResetFolderChanges() {
    FolderChanges& changes = Changes();
    if (changes.counterDescriptor >= 0) close(changes.counterDescriptor);
    if (changes.lockDescriptor >= 0) close(changes.lockDescriptor);
    if (changes.ownDescriptor >= 0) close(changes.ownDescriptor);
    changes = FolderChanges{};
}

}  // namespace core
