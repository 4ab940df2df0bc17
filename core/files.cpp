/*
 * Does the write, sync and rename steps through POSIX calls; Files() hands these out unless a
 * replacement is installed.
 */
#include "core/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace core {

bool PosixFileSystem::Write(int fd, std::string_view bytes, int64_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = offset < 0 ? write(fd, bytes.data(), bytes.size())
                                           : pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so the caller would otherwise read a stale one.
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        // pwrite leaves the file position alone, so a short write must move the offset itself.
        if (offset >= 0) offset += written;
    }
    return true;
}

bool PosixFileSystem::Sync(int fd) {
    return fsync(fd) == 0;
}

bool PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

// Not owned: it must outlive its use here.
FileSystem* installed = nullptr;

}  // namespace

FileSystem& Files() {
    static PosixFileSystem real;
    return installed ? *installed : real;
}

void InstallFileSystem(FileSystem* files) {
    installed = files;
}

}  // namespace core
