#include "core/durable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/change_journal.h"
#include "core/files.h"
#include "core/folder_changes.h"

namespace core {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file

// Closes the descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    // Closing can report a late write error too.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

// A link is followed, so that the file it names is replaced, not the link.
std::string TargetOf(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(path, error)) return path;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target.string();
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

bool SyncFolder(const std::string& path) {
    Descriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.Open() && core::Files().Sync(folder.Get());
}

// The file opened for writing; created, with its folder synced after the first sync
// of the file, when it was missing.
struct OpenedFile {
    int fd = -1;
    bool created = false;
};

OpenedFile OpenForWriting(const std::string& path, int flags) {
    OpenedFile file;
    file.fd = open(path.c_str(), flags | O_RDWR | O_CLOEXEC);
    if (file.fd < 0 && errno == ENOENT) {
        file.fd = open(path.c_str(), flags | O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, kNewFileMode);
        file.created = file.fd >= 0;
    }
    return file;
}

// What a write is to change, kept so that a write cut short (a full disk, the file-size
// limit) can be undone: the file's size and the bytes the write would overwrite.
struct Overwritten {
    off_t size = 0;
    off_t at = 0;
    std::string bytes;
};

bool ReadOverwritten(int fd, int64_t offset, size_t length, Overwritten& old) {
    struct stat file;
    if (fstat(fd, &file) != 0) return false;
    old.size = file.st_size;
    old.at = offset < 0 ? file.st_size : offset;
    if (old.at >= old.size) return true;
    old.bytes.resize(std::min<size_t>(length, size_t(old.size - old.at)));
    return pread(fd, old.bytes.data(), old.bytes.size(), old.at) == ssize_t(old.bytes.size());
}

// Done directly, not as a file step of core::Files(): undoing is not a step that a
// test stops at or fails.
void PutBack(const std::string& path, const OpenedFile& opened, const Overwritten& old) {
    const int failure = errno;
    if (opened.created) {
        unlink(path.c_str());
    } else {
        if (!old.bytes.empty()) {
            [[maybe_unused]] const ssize_t ignored =
                pwrite(opened.fd, old.bytes.data(), old.bytes.size(), old.at);
        }
        [[maybe_unused]] const int cut = ftruncate(opened.fd, old.size);
    }
    errno = failure;
}

bool WriteAndSync(const std::string& path, int flags, int64_t offset, std::string_view bytes) {
    const OpenedFile opened = OpenForWriting(path, flags);
    Descriptor file(opened.fd);
    Overwritten old;
    if (!file.Open() || !ReadOverwritten(file.Get(), offset, bytes.size(), old)) return false;
    if (!core::Files().Write(file.Get(), bytes, offset)) {
        PutBack(path, opened, old);
        return false;
    }
    if (!core::Files().Sync(file.Get()) || !file.Close()) return false;
    return !opened.created || SyncFolder(path);
}

// Only a file that may be written is replaced, never a folder or a device a link leads
// to; its permissions carry over to the replacement (a new file takes the umask's).
bool ReplaceableMode(const std::string& path, std::optional<mode_t>& mode) {
    struct stat old;
    if (stat(path.c_str(), &old) != 0) return errno == ENOENT;
    if (!S_ISREG(old.st_mode) || access(path.c_str(), W_OK) != 0) return false;
    mode = old.st_mode & 07777;
    return true;
}

bool WriteTemporary(const std::string& temporary, std::optional<mode_t> mode,
                    std::string_view bytes) {
    Descriptor file(
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode));
    return file.Open() && (!mode || fchmod(file.Get(), *mode) == 0) &&
           core::Files().Write(file.Get(), bytes, 0) && core::Files().Sync(file.Get()) &&
           file.Close();
}

bool ReplaceNow(const std::string& path, std::string_view bytes) {
    const std::string target = TargetOf(path);
    const std::string temporary = target + ".tmp";
    std::optional<mode_t> mode;
    if (!ReplaceableMode(target, mode)) return false;
    if (!WriteTemporary(temporary, mode, bytes) || !core::Files().Rename(temporary, target)) {
        unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(target);
}

// A write outside any change is a change of its own: made under the write lock, and
// counted, so that the other programs read the file again.
template <typename Write>
bool MadeAsAChange(Write write) {
    if (!WriteOutsideChange()) return write();
    HoldWriteLock();
    FinishJournalLeft();
    const bool written = write();
    if (written) CountChange();
    LetGoWriteLock();
    return written;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    if (const auto taken = TakeWrite(FileStep::Kind::Replace, path, 0, bytes)) return *taken;
    return MadeAsAChange([&] { return ReplaceNow(path, bytes); });
}

bool MarkAt(const std::string& path, int64_t offset, std::string_view bytes) {
    Descriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    return file.Open() && core::Files().Write(file.Get(), bytes, offset) &&
           ftruncate(file.Get(), offset + static_cast<off_t>(bytes.size())) == 0 && file.Close();
}

bool MakeFolder(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    return mkdir(path.c_str(), 0777) == 0 && SyncFolder(path);
}

bool AppendDurably(const std::string& path, std::string_view bytes) {
    if (const auto taken = TakeWrite(FileStep::Kind::Append, path, 0, bytes)) return *taken;
    return MadeAsAChange([&] { return WriteAndSync(path, O_APPEND, -1, bytes); });
}

bool WriteAt(const std::string& path, int64_t offset, std::string_view bytes) {
    if (offset < 0) return false;
    if (const auto taken = TakeWrite(FileStep::Kind::WriteAt, path, offset, bytes)) return *taken;
    return MadeAsAChange([&] { return WriteAndSync(path, 0, offset, bytes); });
}

}  // namespace core
