// The shop's data folder as one .tar.gz and back: "q84mn backup [FILE]" and
// "q84mn restore FILE DIR", run before the terminal starts. Each says what it did or
// why not in one line (standard output or standard error) and gives the exit code:
// 0 done, 1 a file that could not be read or written or an archive that is no sound
// backup, 2 a command line, folder or lock that stops it before it starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Whether a file of the data folder (a name as the archive holds it, "invoice/" before
// a group file's) is one of the shop's: not a temporary "*.tmp", a lock "*.lck", a
// backup "*.tar.gz", the tips table's journal or its clean-close mark, which describes
// the file as the last run left it and not as the backup copied it, nor the counter of
// changes, which the running programs of a folder compare and a restored one starts
// anew.
bool BelongsInBackup(std::string_view name);

// The working directory under its lock "q84mn.lck": every file of it and of
// "invoice/" that belongs, "Remdb.dat" copied by SQLite's online backup, into FILE
// (args[0]) or "orvane-backup-YYYYMMDD-HHMMSS.tar.gz" of the clock's time.
int Backup(const std::vector<std::string>& args);

// The archive FILE (args[0]) unpacked into DIR (args[1]), which must be empty or
// missing. Only the files and the folder "invoice/" that a backup holds are taken, by
// names that stay inside DIR; then "record.dta" must hold whole records, every group
// file read and "Remdb.dat" open as the tips table. On any refusal DIR is left as it
// was found: removed when it was made, emptied otherwise.
int Restore(const std::vector<std::string>& args);

// The reader behind Restore, for an archive from outside: FILE unpacked into folder
// (empty or missing) and checked, files counting the files written. Why it was
// refused, in a line naming the file, or "" when the shop is restored; on a refusal
// the folder is left as it was found.
std::string UnpackBackup(const std::string& file, const std::string& folder, int& files);

}  // namespace exchange
