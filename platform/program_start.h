// What a program settles at its start, before any device is installed: the command
// line's questions of a Linux program, and the data folder held for one program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The version of both programs, as the build names it.
std::string_view Version();

// The questions of a Linux program, the first on the command line answered:
// "-h" or "--help" prints the usage and "-V" or "--version" the version on standard
// output, with exit code 0, or 1 and one line on standard error when standard output
// does not take it; any other argument beginning with "-" is refused in two lines on
// standard error with exit code 2. Nothing (the program is to run) otherwise: the
// program's own switches such as "/B" are left to it.
std::optional<int> AnswerCommandLine(std::string_view program, std::string_view usage,
                                     const std::vector<std::string>& args);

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
