// What a program settles at its start, before any device is installed: the command
// line's questions of a Linux program, and the data folder held for one program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The version of both programs, as the build names it.
std::string_view Version();

// A command a program runs instead of its screens, with no terminal: the arguments
// after its name in, the exit code out.
struct Subcommand {
    std::string_view name;
    int (*run)(const std::vector<std::string>& args);
};

// The questions of a Linux program, the first on the command line answered:
// "-h" or "--help" prints the usage and "-V" or "--version" the version on standard
// output, with exit code 0, or 1 and one line on standard error when standard output
// does not take it; any other argument beginning with "-" before a subcommand's name
// is refused in two lines on standard error with exit code 2 (after the name it is
// the subcommand's). "--data DIR" or "-d DIR", anywhere, is taken out of args and
// makes DIR the working directory, the data folder: one line and exit code 2 when it
// is no folder. Nothing (the program is to run) otherwise: the program's own switches
// such as "/B" are left to it.
std::optional<int> AnswerCommandLine(std::string_view program, std::string_view usage,
                                     std::vector<std::string>& args,
                                     std::span<const Subcommand> subcommands = {});

// The subcommand named first on the command line, run on the devices of a program
// without a terminal; nothing when none is named.
std::optional<int> RunSubcommand(std::span<const Subcommand> subcommands,
                                 const std::vector<std::string>& args);

// A path typed on the command line, relative to the folder the program was started
// in (the working directory before "--data" changed it).
std::string TypedPath(const std::string& path);

// What a subcommand writes: standard output, or the file at the typed path replaced
// whole. Exit
// code 0, or 1 with one line on standard error when it could not be written.
int WriteOutput(std::string_view program, const std::string& path, std::string_view bytes);

// Whether a switch of old such as "/B" is on the command line, in any case and
// anywhere within an argument, as the programs of old looked for it.
bool HasSwitch(const std::vector<std::string>& args, std::string_view name);

// Takes a shared lock (flock) on the file program + ".lck" in the working directory,
// so that several programs work on one folder, held until the process ends and kept
// across the exec of the other program, so that a program started again in this
// process by exec takes it again. On a network file system, where the locks between
// machines cannot be trusted, the lock is taken alone. False, with one line on
// standard error, when another process holds it alone (or, on a network file system,
// at all) or it cannot be taken.
bool LockDataFolder(std::string_view program);
// The same lock taken alone (a backup, a restore, an import): false while any other
// process holds it.
bool LockDataFolderAlone(std::string_view program);

// Whether a statfs f_type names a network file system (NFS, SMB, CIFS).
bool IsNetworkFileSystem(int64_t type);

}  // namespace platform
