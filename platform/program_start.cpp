/*
 * Settles what a program needs before its devices: it reads the command line, may move into the
 * data folder and locks that folder. AnswerCommandLine comes first, since it takes the data option
 * out of the arguments that RunSubcommand searches and changes the working directory in which the
 * lock file is looked up. Before that change it notes the old directory in StartFolder, from which
 * TypedPath and WriteOutput later resolve paths the user typed. The lock belongs to an open
 * descriptor that is left open on success, so it lasts beyond the call that took it.
 */
#include "platform/program_start.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/durable_files.h"
#include "core/texts.h"
#include "platform/devices.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// A descriptor of this process open on the file: the one a program that handed over
// by exec left open. Opening the file anew would leak one descriptor per round trip,
// and closing any of them would drop the process's lock.
int OpenDescriptorOf(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return -1;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat held {};
        // Device and inode together identify a file whatever path it was opened by; a lock file
        // deleted and made anew no longer matches the old descriptor.
        if (fstat(fd, &held) == 0 && held.st_dev == file.st_dev && held.st_ino == file.st_ino)
            return fd;
    }
    return -1;
}

// The working directory at start, when "--data" changed it.
std::string& StartFolder() {
    // Empty means that no data folder was given, and TypedPath then leaves paths as they are.
    static std::string folder;
    return folder;
}

std::string WorkingDirectory() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string(".") : folder.string();
}

// Standard output gets the whole text, or the one line of why not on standard error.
int Answer(std::string_view program, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Kept at once for the message: when fwrite falls short, fflush is not called and this is the
    // reason; when fwrite succeeds, the reason comes from fflush, where a full disk may first
    // show.
    const int failure = errno;
    if (written && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "%.*s: write error: %s\n", int(program.size()), program.data(),
                 std::strerror(written ? errno : failure));
    return 1;
}

}  // namespace

std::string_view Version() {
    return ORVANE_VERSION;
}

std::optional<int> AnswerCommandLine(std::string_view program, std::string_view usage,
                                     std::vector<std::string>& args,
                                     std::span<const Subcommand> subcommands) {
    const auto refuse = [program](const std::string& what) {
        std::fprintf(stderr, "%.*s: %s\nTry '%.*s --help' for more information.\n",
                     int(program.size()), program.data(), what.c_str(), int(program.size()),
                     program.data());
        return 2;
    };
    std::optional<std::string> folder;
    std::vector<std::string> kept;
    bool named = false;  // a subcommand's name came: the options after it are its own
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--data" || arg == "-d") {
            if (i + 1 == args.size()) return refuse("option '" + arg + "' needs a folder");
            // Stepping over the value keeps a folder named like an option or a subcommand from
            // being read as one. When the option is repeated, the last folder counts.
            folder = args[++i];
            continue;
        }
        if (arg.starts_with("--data=")) {
            folder = arg.substr(7);
            continue;
        }
        if (arg == "-h" || arg == "--help") return Answer(program, usage);
        if (arg == "-V" || arg == "--version")
            return Answer(program, std::string(program) + " " + std::string(Version()) + "\n");
        // A lone "-" has size 1 and is kept as an ordinary argument.
        if (!named && arg.size() > 1 && arg[0] == '-')
            return refuse("unknown option '" + arg + "'");
        for (const Subcommand& subcommand : subcommands) named |= arg == subcommand.name;
        kept.push_back(arg);
    }
    // Checked after the whole line is read, so "--data nowhere --help" still prints the usage.
    // "--data=" gives an empty name, which is no directory and ends with exit code 2.
    if (folder) {
        std::error_code error;
        if (!fs::is_directory(*folder, error)) {
            std::fprintf(stderr, "%.*s: no data folder %s\n", int(program.size()), program.data(),
                         folder->c_str());
            return 2;
        }
        // Must come before chdir, or typed paths would be resolved against the data folder.
        StartFolder() = WorkingDirectory();
        if (chdir(folder->c_str()) != 0) {
            std::fprintf(stderr, "%.*s: the data folder %s cannot be entered: %s\n",
                         int(program.size()), program.data(), folder->c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    args = std::move(kept);
    return std::nullopt;
}

// Arguments before the name are skipped, not passed on: with a subcommand "list", the line "/B
// list x" runs it with just "x". Devices are installed only once a name has matched, so a caller
// that gets nothing back can still install its own.
std::optional<int> RunSubcommand(std::span<const Subcommand> subcommands,
                                 const std::vector<std::string>& args) {
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        for (const Subcommand& subcommand : subcommands) {
            if (*arg != subcommand.name) continue;
            InstallDevicesWithoutTerminal();
            return subcommand.run({arg + 1, args.end()});
        }
    }
    return std::nullopt;
}

// Started in /home/u with "--data /srv/d", "out.txt" becomes "/home/u/out.txt"; an absolute path
// stays as it is.
std::string TypedPath(const std::string& path) {
    if (StartFolder().empty() || path.empty() || path[0] == '/') return path;
    return StartFolder() + "/" + path;
}

int WriteOutput(std::string_view program, const std::string& path, std::string_view bytes) {
    if (path.empty()) return Answer(program, bytes);
    if (core::ReplaceFile(TypedPath(path), bytes)) return 0;
    std::fprintf(stderr, "%.*s: %s could not be written\n", int(program.size()), program.data(),
                 path.c_str());
    return 1;
}

// The arguments are put in capitals but the name is not, so it must be passed in capitals: "/B" is
// found in "/a/b", while "/b" would never be found.
bool HasSwitch(const std::vector<std::string>& args, std::string_view name) {
    for (const std::string& arg : args)
        if (core::UpperCased(arg).find(name) != std::string::npos) return true;
    return false;
}

namespace {

enum class Share { Shared, Alone };

// Asks about the working directory, so the data folder must have been entered already. A failed
// statfs counts as a local folder.
bool OnNetworkFileSystem() {
    struct statfs folder {};
    return statfs(".", &folder) == 0 && IsNetworkFileSystem(static_cast<int64_t>(folder.f_type));
}

bool TakeFolderLock(std::string_view program, Share share) {
    const std::string name(program);
    const std::string path = name + ".lck";
    const bool network = OnNetworkFileSystem();
    if (network) share = Share::Alone;
    // A lock taken through a second open of the file would conflict with the one this process
    // already holds; on the descriptor it has, flock just changes the mode.
    int fd = OpenDescriptorOf(path);
    // Not close-on-exec: the lock of this process goes with it into the other program.
    if (fd < 0) fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // A folder that may only be read still shows its records: the lock is taken where
    // the lock file exists, and none is needed where it cannot be made, since no
    // program can write there either.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = open(path.c_str(), O_RDONLY);
        if (fd < 0 && errno == ENOENT) return true;
    }
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK instead of leaving the
    // program waiting.
    const int mode = share == Share::Alone ? LOCK_EX : LOCK_SH;
    if (fd >= 0 && flock(fd, mode | LOCK_NB) == 0) return true;
    // Saved before WorkingDirectory can change errno. If no descriptor was opened, flock was not
    // called and this is still the reason open failed.
    const int failure = errno;
    const std::string folder = WorkingDirectory();
    if (fd >= 0 && failure == EWOULDBLOCK && network) {
        std::fprintf(stderr,
                     "%s: the data folder %s is on a network file system and is not shared "
                     "by several counters.\n",
                     name.c_str(), folder.c_str());
    } else if (fd >= 0 && failure == EWOULDBLOCK) {
        std::fprintf(stderr, "%s: the data folder %s is in use by another %s.\n", name.c_str(),
                     folder.c_str(), name.c_str());
    } else {
        std::fprintf(stderr, "%s: the data folder %s cannot be locked (%s: %s).\n", name.c_str(),
                     folder.c_str(), path.c_str(), std::strerror(failure));
    }
    return false;
}

}  // namespace

bool LockDataFolder(std::string_view program) {
    return TakeFolderLock(program, Share::Shared);
}

bool LockDataFolderAlone(std::string_view program) {
    return TakeFolderLock(program, Share::Alone);
}

// The constants with the top bit of 32 set are positive as int64_t, so a type that went negative
// in a 32-bit int on its way here would not match them.
bool IsNetworkFileSystem(int64_t type) {
    constexpr int64_t kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

}  // namespace platform
