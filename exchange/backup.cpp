/*
 * Packs the working directory's files and its invoice subfolder into a gzip tar held in memory,
 * and unpacks such an archive into an empty or missing folder. A backup lists the files, turns the
 * list into archive bytes and replaces the target file in one go. A restore writes entry by entry,
 * then checks the unpacked shop and undoes its work on a refusal. Both directions ask
 * BelongsInBackup, so what one leaves out the other refuses. The backup half reports failure as an
 * empty optional with the reason beside it; the restore half returns the reason itself, with ""
 * for success.
 */
#include "exchange/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "core/dates.h"
#include "core/durable_files.h"
#include "core/folder_changes.h"
#include "core/items.h"
#include "customers/record_file.h"
#include "invoicing/group_file.h"
#include "invoicing/invoice_store.h"
#include "platform/program_start.h"
#include "platform/real_devices.h"
#include "repairtips/tips_table.h"

namespace exchange {

namespace {

namespace fs = std::filesystem;

// A view carries no promise of a final zero byte, so Say prints it with an explicit length.
constexpr std::string_view kProgram = "q84mn";
// 65536 bytes, used for buffers on the stack as well as for libarchive's reads.
constexpr size_t kBlockSize = 1 << 16;

// A name from an archive or a folder may hold any bytes: a line end or an escape
// sequence would break the one line it is told in.
std::string Printable(std::string text) {
    // Without the cast a signed char above 0x7F would be negative, hence below the blank, and the
    // bytes of a UTF-8 name would turn into question marks.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
    return text;
}

// The line end is added after the cleaning, so it is the one control character that reaches the
// stream.
void Say(FILE* stream, const std::string& line) {
    std::fprintf(stream, "%.*s: %s\n", int(kProgram.size()), kProgram.data(),
                 Printable(line).c_str());
}

// ---- backup ----

// A file of the folder as it is on the disk, with what the archive keeps of it.
struct Member {
    // Serves as the name in the archive and as the path that is opened, relative to the working
    // directory.
    std::string name;  // "invoice/" before a group file's name
    // A folder is stored as a header with no bytes behind it.
    bool folder = false;
    mode_t permissions = 0644;
    time_t modified = 0;
};

// The zero-padded parts make names sort by time. The ending is one that BelongsInBackup turns
// away, so earlier backups in the folder are not packed into the next one.
std::string DefaultBackupName(const core::CivilTime& now) {
    char name[64];
    std::snprintf(name, sizeof name, "orvane-backup-%04d%02d%02d-%02d%02d%02d.tar.gz", now.year,
                  now.month, now.day, now.hour, now.minute, now.second);
    return name;
}

// Compares the files behind the paths, so another spelling of the same path still matches. An
// error gives false, as on a first run when the output does not exist yet.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// The regular files of a folder that belong (links are no files of the shop), the
// archive's own file left out.
void AddFiles(const std::string& prefix, const fs::path& folder, const fs::path& output,
              std::vector<Member>& members) {
    // The listing is one level deep: a subfolder is no regular file and drops out here, which is
    // why ShopFiles asks for the invoice folder separately.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        struct stat file {};
        const std::string name = prefix + entry.path().filename().string();
        if (lstat(entry.path().c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
            !BelongsInBackup(name) || SameFile(entry.path(), output))
            continue;
        // The mask drops the file type from the mode and keeps the permission, set-id and sticky
        // bits.
        members.push_back({name, false, file.st_mode & 07777, file.st_mtime});
    }
}

// The names are relative, so the working directory must stay the same from this listing until
// ArchiveOf has read the files.
std::vector<Member> ShopFiles(const fs::path& output) {
    std::vector<Member> members;
    AddFiles("", ".", output, members);
    const std::string invoices(invoicing::kInvoiceFolder);
    struct stat folder {};
    // A shop without an invoice folder is still backed up; a link under that name is not followed.
    if (lstat(invoices.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
        members.push_back({invoices, true, folder.st_mode & 07777, folder.st_mtime});
        AddFiles(invoices + "/", invoices, output, members);
    }
    // Directory order is arbitrary; sorting makes the archive's order repeatable. It also puts the
    // folder before its files, since "invoice" is a prefix of "invoice/..." and sorts first.
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.name < b.name; });
    return members;
}

// The whole file, or nothing with errno set.
std::optional<std::string> ReadFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    struct stat file {};
    // The size is just a hint for the reservation. The loop below reads to the end of the file, so
    // a file that has grown since is still taken to its end.
    if (fstat(fd, &file) == 0) bytes.reserve(file.st_size);
    char block[kBlockSize];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) bytes.append(block, got);
    // close may overwrite errno, so the cause of a failed read is kept across it.
    const int failure = errno;
    close(fd);
    if (got < 0) {
        errno = failure;
        return std::nullopt;
    }
    return bytes;
}

// The tips table as one read transaction of SQLite's online backup sees it, copied
// into memory: a remedex writing meanwhile cannot leave half a change in the copy.
std::optional<std::string> TipsTableCopy(const std::string& path, std::string& why) {
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    std::optional<std::string> bytes;
    if (sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open(":memory:", &copy) == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main")) {
            sqlite3_backup_step(backup, -1);
            if (sqlite3_backup_finish(backup) == SQLITE_OK) {
                sqlite3_int64 size = 0;
                // With flags 0 SQLite hands out a buffer of its own making, which the caller must
                // release with sqlite3_free once the bytes are copied.
                if (unsigned char* image = sqlite3_serialize(copy, "main", &size, 0)) {
                    bytes.emplace(reinterpret_cast<const char*>(image), size_t(size));
                    sqlite3_free(image);
                }
            }
        }
        // The backup calls record their errors in the destination connection, so the message is
        // asked of the copy and not of the source.
        if (!bytes) why = sqlite3_errmsg(copy);
    } else {
        why = source ? sqlite3_errmsg(source) : "out of memory";
    }
    // A failed open can still leave a handle that needs closing, and closing a null one does
    // nothing; so both are closed on every path, after the error text has been copied.
    sqlite3_close(copy);
    sqlite3_close(source);
    return bytes;
}

// libarchive's output collected in memory, so that the backup file is replaced whole.
la_ssize_t CollectOutput(archive*, void* output, const void* bytes, size_t size) {
    // libarchive passes back the pointer given to archive_write_open, here the output string of
    // ArchiveOf. Returning less than size would count as a short write.
    static_cast<std::string*>(output)->append(static_cast<const char*>(bytes), size);
    return la_ssize_t(size);
}

// Returns false without a reason of its own; ArchiveOf then asks the writer for libarchive's
// message.
bool AddMember(archive* writer, const Member& member, std::string_view bytes) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.name.c_str());
    archive_entry_set_filetype(entry, member.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry, member.permissions);
    archive_entry_set_mtime(entry, member.modified, 0);
    // A tar header comes before its data and states the length. It is taken from the bytes in hand
    // and not from the earlier lstat, so the two agree even if the file changed in between.
    archive_entry_set_size(entry, la_int64_t(bytes.size()));
    // A warning counts as failure too, so an entry that libarchive could store only in part ends
    // the backup.
    bool added = archive_write_header(writer, entry) == ARCHIVE_OK &&
                 (bytes.empty() || archive_write_data(writer, bytes.data(), bytes.size()) ==
                                       la_ssize_t(bytes.size()));
    archive_entry_free(entry);
    return added;
}

// The .tar.gz of the members, or why not.
std::optional<std::string> ArchiveOf(const std::vector<Member>& members, std::string& why) {
    std::string output;
    archive* writer = archive_write_new();
    // The format and filter have to be set before the writer is opened. The address of output is
    // handed over here, so the string must outlive the writer.
    bool written =
        archive_write_set_format_pax_restricted(writer) == ARCHIVE_OK &&
        archive_write_add_filter_gzip(writer) == ARCHIVE_OK &&
        archive_write_open(writer, &output, nullptr, CollectOutput, nullptr) == ARCHIVE_OK;
    for (size_t i = 0; written && i < members.size(); ++i) {
        const Member& member = members[i];
        // Starts as an empty string and not as nothing, so a folder goes on to AddMember with zero
        // bytes; an empty optional means that reading failed and ends the loop.
        std::optional<std::string> bytes = std::string();
        // The table is an SQLite database that may be in use, so its bytes come from SQLite and
        // not from a plain read of the file.
        if (member.name == repairtips::kDatabaseFile) {
            bytes = TipsTableCopy(member.name, why);
            if (!bytes) why = member.name + " could not be copied (" + why + ")";
        } else if (!member.folder) {
            bytes = ReadFile(member.name);
            if (!bytes) why = member.name + " could not be read (" + std::strerror(errno) + ")";
        }
        written = bytes && AddMember(writer, member, *bytes);
    }
    // Closing writes the end of the tar and the last compressed bytes, so an archive is complete
    // only when this succeeds too.
    if (archive_write_close(writer) != ARCHIVE_OK) written = false;
    // A reason from reading a member is more exact and is kept. libarchive's text belongs to the
    // writer and has to be copied before the writer is freed.
    if (!written && why.empty()) {
        const char* detail = archive_error_string(writer);
        why = std::string("the archive could not be made") +
              (detail ? std::string(" (") + detail + ")" : "");
    }
    archive_write_free(writer);
    if (!written) return std::nullopt;
    return output;
}

// ---- restore ----

std::string Damaged(const std::string& file, archive* reader) {
    const char* detail = archive_error_string(reader);
    return file + " is damaged or cut short" + (detail ? std::string(" (") + detail + ")" : "");
}

// The entry's name inside the folder ("." and a leading "./" as tar writes them
// dropped, a folder's final "/" too), or why it is refused.
std::string NameInFolder(const std::string& file, archive_entry* entry, std::string& name) {
    // Refusals are returned as text and the cleaned name goes out through name. For the folder's
    // own entry both are empty, and the caller skips it. "./invoice/" becomes "invoice", and "./"
    // becomes "".
    const char* path = archive_entry_pathname(entry);
    if (path == nullptr || *path == '\0') return file + " holds an entry without a name";
    name = path;
    if (name.front() == '/') return file + " holds the absolute path " + core::Quoted(path);
    while (name.starts_with("./")) name.erase(0, 2);
    while (name.ends_with('/')) name.pop_back();
    if (name == ".") name.clear();
    // Compares whole parts between slashes, so "a/../b" is refused while a file named "..a" is
    // not. The last part sets start to one past the size, which ends the loop.
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return file + " holds the path " + core::Quoted(path) + ", which leaves the folder";
        start = end + 1;
    }
    // A hard link can carry the type of a regular file, so the link targets are asked for besides
    // the type.
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
        archive_entry_filetype(entry) == AE_IFLNK)
        return file + " holds the link " + core::Quoted(path);
    const mode_t type = archive_entry_filetype(entry);
    if (type != AE_IFREG && type != AE_IFDIR)
        return file + " holds " + core::Quoted(path) + ", which is neither a file nor a folder";
    if (name.empty() && type == AE_IFDIR) return "";
    // A backup holds the folder's own files and "invoice/" with its group files.
    const std::string invoices(invoicing::kInvoiceFolder);
    const size_t slash = name.find('/');
    // With the folder "invoice", "invoice/x" passes, while "other/x" and "invoice/a/b" do not. A
    // regular file may not take the folder's own name, nor have an empty one.
    const bool shaped =
        type == AE_IFDIR
            ? name == invoices
            : !name.empty() && name != invoices && BelongsInBackup(name) &&
                  (slash == std::string::npos || (name.compare(0, slash, invoices) == 0 &&
                                                  name.find('/', slash + 1) == std::string::npos));
    // Printable serves as a test here: a name that it would change holds a control character and
    // is refused, not renamed.
    if (!shaped || Printable(name) != name)
        return file + " holds " + core::Quoted(path) + ", which is no file of a shop";
    return "";
}

std::string WriteFailure(const std::string& path) {
    return path + " could not be written (" + std::strerror(errno) + ")";
}

std::string UnpackEntries(const std::string& file, archive* reader, const fs::path& folder,
                          int& files) {
    // Holds the cleaned names, so "./a" and "a" count as the same entry and the later one cannot
    // replace the first.
    std::set<std::string> seen;
    for (;;) {
        archive_entry* entry = nullptr;
        const int read = archive_read_next_header(reader, &entry);
        if (read == ARCHIVE_EOF) break;
        if (read != ARCHIVE_OK) return Damaged(file, reader);
        std::string name;
        if (std::string why = NameInFolder(file, entry, name); !why.empty()) return why;
        if (name.empty()) continue;
        if (!seen.insert(name).second) return file + " holds " + core::Quoted(name) + " twice";
        // Made on first need, by the folder's own entry or by a file inside it, so the archive
        // need not list the folder first or at all.
        if (name.find('/') != std::string::npos || archive_entry_filetype(entry) == AE_IFDIR) {
            const std::string invoices = (folder / invoicing::kInvoiceFolder).string();
            if (!core::MakeFolder(invoices)) return WriteFailure(invoices);
        }
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;
        // The entry is read to its end before anything is written, so one that is cut short leaves
        // no partial file.
        std::string bytes;
        char block[kBlockSize];
        la_ssize_t got;
        while ((got = archive_read_data(reader, block, sizeof block)) > 0) bytes.append(block, got);
        if (got < 0) return Damaged(file, reader);
        const std::string path = (folder / name).string();
        if (!core::ReplaceFile(path, bytes)) return WriteFailure(path);
        ++files;
    }
    // An archive of nothing but folders would otherwise pass for a restored shop.
    if (files == 0) return file + " holds no files of a shop";
    return "";
}

// Every group file holds blocks that its invoices load from.
std::string GroupFileRefusal(const std::string& name, const std::string& content) {
    // The digits must fill the whole name. The number must also lead back to this very name
    // through GroupFileName, so of several spellings of one number at most one passes.
    int32_t first = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), first);
    if (error != std::errc() || end != name.data() + name.size() ||
        first < invoicing::kFirstInvoiceNumber || first > invoicing::kLastInvoiceNumber ||
        invoicing::GroupFileName(first) != std::string(invoicing::kInvoiceFolder) + "/" + name)
        return "invoice/" + name + " is no group file";
    // A file named for n is asked for invoices n to n + 9. Only a block found damaged refuses it;
    // other results, such as a number without a block, do not.
    for (int32_t number = first; number < first + 10; ++number) {
        invoicing::Invoice invoice;
        if (invoicing::ReadInvoiceBlock(content, invoicing::StartMarker(std::to_string(number)),
                                        invoice) == invoicing::BlockRead::Damaged)
            return "invoice " + std::to_string(number) + " in invoice/" + name + " is damaged";
    }
    return "";
}

// What the programs would find unreadable in the unpacked shop.
std::string ShopRefusal(const fs::path& folder) {
    std::error_code error;
    // A missing record file is no fault. One that exists must be a multiple of the record length:
    // three records and one byte over would be refused.
    const fs::path records = folder / customers::kRecordFile;
    if (fs::exists(records, error) && fs::file_size(records, error) % customers::kRecordLength)
        return std::string(customers::kRecordFile) + " ends inside a record";
    // If the invoice folder is missing, the error overload yields an empty range and the loop is
    // skipped.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder / invoicing::kInvoiceFolder, error)) {
        const std::optional<std::string> content = ReadFile(entry.path());
        if (!content) return entry.path().string() + " could not be read";
        if (std::string why = GroupFileRefusal(entry.path().filename(), *content); !why.empty())
            return why;
    }
    const fs::path tips = folder / repairtips::kDatabaseFile;
    if (fs::exists(tips, error)) {
        repairtips::TipsTable table;
        const bool opened = repairtips::OpenTable(table, tips.string());
        // Closed whether or not it opened, and before a refusal can lead to the folder being
        // removed.
        repairtips::CloseAll(table);
        if (!opened)
            return std::string(repairtips::kDatabaseFile) + " does not open as the tips table";
    }
    return "";
}

// The folder as it was found: removed when the restore made it, emptied otherwise.
void Undo(const fs::path& folder, bool made) {
    std::error_code error;
    if (made) {
        fs::remove_all(folder, error);
        return;
    }
    // Emptying the folder is right only because it was empty when the restore began, which Restore
    // checks before calling UnpackBackup.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        fs::remove_all(entry.path(), error);
}

}  // namespace

// Names under the invoice folder meet the ending tests too, but the full names match at the top
// level alone. A name newly left out here also makes Restore refuse older archives that hold it.
bool BelongsInBackup(std::string_view name) {
    const std::string tips(repairtips::kDatabaseFile);
    return !name.ends_with(".tmp") && !name.ends_with(".lck") && !name.ends_with(".tar.gz") &&
           name != tips + "-journal" && name != tips + "-wal" && name != tips + "-shm" &&
           name != tips + "-closed" && name != core::kChangeCounterFile;
}

int Backup(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        Say(stderr, "usage: q84mn backup [FILE]");
        return 2;
    }
    // The lock comes before the listing, so the files are listed and read under it.
    if (!platform::LockDataFolderAlone(kProgram)) return 2;
    core::WorkAlone();
    // Named as typed, or by default, in the folder the command was started in.
    const std::string file = platform::TypedPath(
        args.empty() ? DefaultBackupName(platform::SystemClock().Now()) : args[0]);
    std::error_code error;
    // Asked before writing, as afterwards the file may exist either way and the cleanup below
    // could not tell an earlier backup from a failed new one.
    const bool replacing = fs::exists(file, error);
    const std::vector<Member> members = ShopFiles(file);
    std::string why;
    const std::optional<std::string> archive = ArchiveOf(members, why);
    if (!archive) {
        Say(stderr, why + "; no backup written");
        return 1;
    }
    // The archive is complete in memory by now, so a failure while reading the shop leaves an
    // existing backup file untouched.
    if (!core::ReplaceFile(file, *archive)) {
        Say(stderr, WriteFailure(file) + "; no backup written");
        // Renamed into place but not synced: no file is left to pass for a backup.
        if (!replacing) fs::remove(file, error);
        return 1;
    }
    // Folders are left out, which makes this the same count that a restore of the archive reports.
    const auto files = std::count_if(members.begin(), members.end(),
                                     [](const Member& member) { return !member.folder; });
    Say(stdout, "backup of " + std::to_string(files) + " files written to " + file);
    return 0;
}

// The caller must pass an empty or missing folder. After a refusal files may be above zero,
// counting files that were removed again.
std::string UnpackBackup(const std::string& file, const std::string& folder, int& files) {
    core::WorkAlone();  // no program works on a folder that is being restored
    files = 0;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return file + " cannot be read (" + std::strerror(errno) + ")";
    archive* reader = archive_read_new();
    // Gzip and tar are the only filter and format turned on, so libarchive's other formats are not
    // tried.
    archive_read_support_filter_gzip(reader);
    archive_read_support_format_tar(reader);
    std::string why;
    if (archive_read_open_fd(reader, fd, kBlockSize) != ARCHIVE_OK) {
        why = file + " is no backup archive";
    } else {
        std::error_code error;
        // Remembered before the folder is created, since Undo has to know whether to remove the
        // folder or just empty it.
        bool made = !fs::exists(folder, error);
        if (made && !core::MakeFolder(folder)) {
            why = WriteFailure(folder);
            Undo(folder, made);
        } else {
            why = UnpackEntries(file, reader, folder, files);
            // The checks look across the unpacked files, so they wait until the last entry is
            // written.
            if (why.empty()) why = ShopRefusal(folder);
            if (!why.empty()) Undo(folder, made);
        }
    }
    archive_read_free(reader);
    close(fd);
    return Printable(why);
}

int Restore(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        Say(stderr, "usage: q84mn restore FILE DIR");
        return 2;
    }
    const std::string folder = platform::TypedPath(args[1]);
    std::error_code error;
    // is_empty gives false on an error, so a folder that cannot be looked into is refused as well.
    // A missing one passes, and UnpackBackup creates it.
    if (fs::exists(folder, error) &&
        (!fs::is_directory(folder, error) || !fs::is_empty(folder, error))) {
        Say(stderr, folder + " is not an empty folder; nothing restored");
        return 2;
    }
    int files = 0;
    if (const std::string why = UnpackBackup(platform::TypedPath(args[0]), folder, files);
        !why.empty()) {
        Say(stderr, why + "; nothing restored");
        return 1;
    }
    Say(stdout, std::to_string(files) + " files restored into " + folder);
    return 0;
}

}  // namespace exchange
