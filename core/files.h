// The three file steps that put a change on the disk: write, sync and rename. The
// durable writes take every step through here, so that a test can stop the program
// at any one of them, or fail it as a full disk does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // All of the bytes at offset, or at the end of a file opened to append when the
    // offset is negative. False (errno set) when not all of them were written.
    virtual bool Write(int fd, std::string_view bytes, int64_t offset) = 0;
    // The file's or the folder's data on the disk (fsync).
    virtual bool Sync(int fd) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
};

// The operating system's own steps.
class PosixFileSystem : public FileSystem {
  public:
    bool Write(int fd, std::string_view bytes, int64_t offset) override;
    bool Sync(int fd) override;
    bool Rename(const std::string& from, const std::string& to) override;
};

// The file system in use: the one installed with the devices, else the real one.
FileSystem& Files();
// Called by the devices' Install; nullptr puts the real one back.
void InstallFileSystem(FileSystem* files);

}  // namespace core
