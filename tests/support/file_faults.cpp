/*
 * Stands between the program and its file system: each write, sync and rename is counted, logged
 * and passed on, unless the armed fault fails it or ends the process. The object installs itself
 * over the devices' files while it lives and then puts the previous ones back, so nested ones must
 * end in reverse order.
 */
#include "support/file_faults.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/devices.h"

namespace headless {

namespace {

// Linux shows an open descriptor as a link to its file; "?" stands for a link that cannot be read.
std::string NameOf(int fd) {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? "?" : path.filename().string();
}

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// Both are taken before the install; otherwise next_ could be this object, and a step would call
// itself without end.
FaultyFiles::FaultyFiles() : previous_(platform::Devices().files), next_(core::Files()) {
    platform::DeviceSet devices = platform::Devices();
    devices.files = this;
    platform::Install(devices);
}

FaultyFiles::~FaultyFiles() {
    platform::DeviceSet devices = platform::Devices();
    devices.files = previous_;
    platform::Install(devices);
}

// Counts from now: after 3 steps, a step of 1 means the fourth.
void FaultyFiles::Arm(Fault fault, int step) {
    fault_ = fault;
    faultStep_ = steps_ + step;
}

bool FaultyFiles::Begin(const std::string& step) {
    log_.push_back(step);
    ++steps_;
    if (steps_ != faultStep_) return true;
    // Ends at once, without destructors or flushing, as in a crash.
    if (fault_ == Fault::StopBefore) _exit(kStoppedAtFileStep);
    if (fault_ == Fault::Fail) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

void FaultyFiles::End() {
    if (steps_ == faultStep_ && fault_ == Fault::StopAfter) _exit(kStoppedAtFileStep);
}

bool FaultyFiles::Write(int fd, std::string_view bytes, int64_t offset) {
    if (!Begin("write " + NameOf(fd))) return false;
    // Unlike Fail, which hits one step, this lasts for all later writes; syncs and renames still
    // go through.
    if (fault_ == Fault::FullDisk && steps_ >= faultStep_) {
        errno = ENOSPC;
        return false;
    }
    const bool written = next_.Write(fd, bytes, offset);
    End();
    return written;
}

bool FaultyFiles::Sync(int fd) {
    if (!Begin("sync " + NameOf(fd))) return false;
    ++syncs_;
    const bool synced = skipSyncs_ || next_.Sync(fd);
    End();
    return synced;
}

bool FaultyFiles::Rename(const std::string& from, const std::string& to) {
    if (!Begin("rename " + NameOf(from) + " " + NameOf(to))) return false;
    const bool renamed = next_.Rename(from, to);
    End();
    return renamed;
}

}  // namespace headless
