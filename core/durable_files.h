// The durable writes: every file the programs write goes through one of these. Each
// returns true only when the bytes are on the disk; false leaves what the disk held
// before: a write cut short by a full disk or the file-size limit is undone, and only
// a failed sync may leave the bytes of an append or record write, unsynced. Inside a
// change (core/change_journal.h) they are kept as its steps and made at its end; a
// file a journal left alone names is not written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The whole file replaced: the bytes go to "<path>.tmp" beside it, which is synced and
// renamed over the old file, and the folder is synced. On any failure the temporary
// file is removed and the old file stays whole. A file that may only be read, or
// anything but a file, is not replaced.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// The folder made when it is missing, and the folder holding it synced, so that the
// new folder and the files written into it survive a power cut. False when it is
// missing and could not be made, or something other than a folder has its name.
bool MakeFolder(const std::string& path);

// The bytes appended in one write to the file (created when missing), then synced.
bool AppendDurably(const std::string& path, std::string_view bytes);

// The bytes in one positioned write at offset of the file (created when missing),
// then synced.
bool WriteAt(const std::string& path, int64_t offset, std::string_view bytes);

// The bytes in one positioned write at offset of a file that exists, the file cut
// after them, nothing synced: for a mark whose loss to a power cut costs nothing (the
// end of the change journal).
bool MarkAt(const std::string& path, int64_t offset, std::string_view bytes);

}  // namespace core
