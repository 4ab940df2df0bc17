// A file system for the tests of the durable writes: it counts every write, sync and
// rename, and at a chosen step stops the program as a crash does (_exit before or
// after the step), fails that one step, or fails every write from it on as a full
// disk does. The steps it lets through go on to the file system it was installed
// over (the headless platform's, which does not wait for the disk).
#pragma once

#include <string>
#include <vector>

#include "core/files.h"

namespace headless {

// The exit code of a program stopped at a file step.
constexpr int kStoppedAtFileStep = 77;

class FaultyFiles : public core::FileSystem {
  public:
    enum class Fault { None, StopBefore, StopAfter, Fail, FullDisk };

    // Installed over the devices in use for as long as it lives.
    FaultyFiles();
    ~FaultyFiles() override;
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

    // The fault strikes at step number `step` (1 = the first step from now on).
    void Arm(Fault fault, int step);
    // Sync does nothing (the cost of the writes alone).
    void SkipSyncs(bool skip) { skipSyncs_ = skip; }

    int Steps() const { return steps_; }
    int Syncs() const { return syncs_; }
    // "write NAME", "sync NAME", "rename FROM TO", one per step, with file names only.
    const std::vector<std::string>& Log() const { return log_; }

    bool Write(int fd, std::string_view bytes, int64_t offset) override;
    bool Sync(int fd) override;
    bool Rename(const std::string& from, const std::string& to) override;

  private:
    // False when the step is to fail; does not return when it is to stop before.
    bool Begin(const std::string& step);
    void End();

    core::FileSystem* previous_ = nullptr;
    core::FileSystem& next_;
    Fault fault_ = Fault::None;
    int faultStep_ = 0;
    int steps_ = 0;
    int syncs_ = 0;
    bool skipSyncs_ = false;
    std::vector<std::string> log_;
};

}  // namespace headless
