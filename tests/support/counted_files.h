// The real file steps, counted, for the benchmarks of the durable writes: installed
// over the devices in use while it lives, and able to skip the syncs to measure the
// writes alone.
#pragma once

#include <string_view>

#include "core/files.h"
#include "platform/devices.h"

namespace headless {

class CountedFiles : public core::PosixFileSystem {
  public:
    CountedFiles() : previous_(platform::Devices().files) { InstallFiles(this); }
    ~CountedFiles() override { InstallFiles(previous_); }
    CountedFiles(const CountedFiles&) = delete;
    CountedFiles& operator=(const CountedFiles&) = delete;

    bool Write(int fd, std::string_view bytes, int64_t offset) override {
        ++writes;
        return PosixFileSystem::Write(fd, bytes, offset);
    }
    bool Sync(int fd) override {
        if (!realSyncs) {
            ++skippedSyncs;
            return true;
        }
        ++syncs;
        return PosixFileSystem::Sync(fd);
    }

    bool realSyncs = true;
    int writes = 0;
    int syncs = 0;         // done
    int skippedSyncs = 0;  // asked for while realSyncs is off

  private:
    static void InstallFiles(core::FileSystem* files) {
        platform::DeviceSet devices = platform::Devices();
        devices.files = files;
        platform::Install(devices);
    }
    core::FileSystem* previous_;
};

}  // namespace headless
