#include "customers/customer_index.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "core/numbers.h"
#include "core/texts.h"

namespace customers {

namespace {

constexpr size_t kEntryBytes = sizeof(IndexEntry);

std::string IndexPath() {
    return std::string(kIndexFile);
}

int64_t FileLength(const std::string& path) {
    std::error_code error;
    const auto length = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(length);
}

// The numeric value of a text in single precision; beyond the range of a float it
// is the largest float rather than undefined.
float SingleValue(std::string_view text) {
    return static_cast<float>(std::clamp<double>(core::TextToNumber(text), -FLT_MAX, FLT_MAX));
}

IndexEntry EntryFor(int recordNumber, const IndexFields& fields) {
    IndexEntry entry;
    entry.recordNumber = static_cast<int16_t>(recordNumber);
    // As in a two-character field: an empty NAME lets the COMPANY initial move up.
    std::string initials(fields.name.substr(0, 1));
    initials += fields.company.substr(0, 1);
    initials.resize(2, ' ');
    entry.key[0] = initials[0];
    entry.key[1] = initials[1];
    entry.account = SingleValue(fields.account);
    return entry;
}

IndexEntry EntryFor(int recordNumber, const CustomerRecord& record) {
    return EntryFor(recordNumber, IndexFields{record.fields[kAccount], record.fields[kName],
                                              record.fields[kCompany]});
}

// The entry of a record as the file holds it, its key upper-cased as ReadRecord
// upper-cases the fields (the account reads the same in either case).
IndexEntry FileEntry(int recordNumber) {
    IndexEntry entry = EntryFor(recordNumber, ReadIndexFields(recordNumber));
    for (char& c : entry.key) c = core::UpperCase(c);
    return entry;
}

void Encode(const IndexEntry& entry, char* bytes) {
    auto number = static_cast<uint16_t>(entry.recordNumber);
    auto account = std::bit_cast<uint32_t>(entry.account);
    bytes[0] = static_cast<char>(number & 0xFF);
    bytes[1] = static_cast<char>(number >> 8);
    bytes[2] = entry.key[0];
    bytes[3] = entry.key[1];
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(account >> (8 * i));
}

IndexEntry Decode(const char* bytes) {
    auto byte = [bytes](int i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    IndexEntry entry;
    entry.recordNumber = static_cast<int16_t>(byte(0) | byte(1) << 8);
    entry.key[0] = bytes[2];
    entry.key[1] = bytes[3];
    entry.account = std::bit_cast<float>(byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24);
    return entry;
}

// Record 0 is no record: entries never filled hold it, as many as there are.
bool EachRecordOnce(const std::vector<IndexEntry>& entries) {
    const int top = static_cast<int>(entries.size()) - 1;
    std::vector<bool> named(top + 1, false);
    for (int p = 1; p <= top; ++p) {
        const int number = entries[p].recordNumber;
        if (number < 0 || number > top) return false;
        if (number > 0 && named[number]) return false;
        named[number] = true;
    }
    return true;
}

// The key "~", as a two-character field holds it.
void MarkFree(IndexEntry& entry) {
    entry.key[0] = kFreeMark;
    entry.key[1] = ' ';
}

// Whether the table still tells where the record is: entries replaced or reordered
// without a renewal no longer agree with it.
bool TableAgrees(const CustomerIndex& index, int recordNumber) {
    if (index.positions.size() != index.entries.size()) return false;
    const int p = index.positions[recordNumber];
    return p == 0 || index.entries[p].recordNumber == recordNumber;
}

// The first position in 1..TopRecord describing the record, 0 when none does.
int PositionOf(int recordNumber) {
    CustomerIndex& index = Index();
    if (recordNumber < 1 || recordNumber >= static_cast<int>(index.entries.size())) return 0;
    if (!TableAgrees(index, recordNumber)) RenewPositions();
    const int p = index.positions[recordNumber];
    return p <= Records().topRecord ? p : 0;
}

// Free entries, and entries of a damaged index file naming no possible record, are
// never a match.
bool InUse(const IndexEntry& entry) {
    return entry.key[0] != kFreeMark && entry.recordNumber >= 1 &&
           entry.recordNumber <= Records().recordCapacity;
}

// The key filter: the entry's first character is either initial (an empty entry
// passes every key, as every name begins with it).
bool KeyPasses(const IndexEntry& entry, std::string_view typed) {
    return typed.empty() || core::UpperCase(entry.key[0]) == typed[0] ||
           core::UpperCase(entry.key[1]) == typed[0];
}

// Walks down from the search position; the working copy holds each candidate read.
bool WalkToMatch(const std::string& typed, float account) {
    RecordFileState& state = Records();
    CustomerIndex& index = Index();
    size_t n = core::Trimmed(typed).size();
    while (index.searchPosition >= 2) {
        const IndexEntry& entry = index.entries[--index.searchPosition];
        if (!InUse(entry)) continue;
        if (account > 0) {
            if (entry.account != account) continue;
            state.currentRecord = entry.recordNumber;
            return true;
        }
        if (!KeyPasses(entry, typed)) continue;
        state.currentRecord = entry.recordNumber;
        ReadRecord();
        // The first n characters against the whole entry: blanks around it never match.
        const CustomerRecord& record = state.record;
        if (record.fields[kName].substr(0, n) == typed ||
            record.fields[kCompany].substr(0, n) == typed) {
            return true;
        }
    }
    return false;
}

}  // namespace

CustomerIndex& Index() {
    static CustomerIndex index;
    return index;
}

void MarkAllFree() {
    std::vector<IndexEntry>& entries = Index().entries;
    for (size_t p = 1; p < entries.size(); ++p) MarkFree(entries[p]);
}

namespace {

// The entries of "nameindx.dat" when it is the image of an index of top entries.
std::optional<std::vector<IndexEntry>> IndexFileEntries(size_t top) {
    // The length first: a file of another size is not read at all.
    std::error_code error;
    if (std::filesystem::file_size(IndexPath(), error) != top * kEntryBytes) return std::nullopt;
    const std::string bytes = core::ReadWholeFile(IndexPath());
    if (bytes.size() != top * kEntryBytes) return std::nullopt;
    std::vector<IndexEntry> loaded(top + 1);
    for (size_t p = 1; p <= top; ++p) loaded[p] = Decode(bytes.data() + (p - 1) * kEntryBytes);
    if (!EachRecordOnce(loaded)) return std::nullopt;
    return loaded;
}

bool ReadIndexFile() {
    const std::optional<std::vector<IndexEntry>> loaded = IndexFileEntries(Records().topRecord);
    if (!loaded) return false;
    std::copy(loaded->begin() + 1, loaded->end(), Index().entries.begin() + 1);
    RenewPositions();
    return true;
}

std::string IndexFileImage(const std::vector<IndexEntry>& entries, int top) {
    std::string bytes(top * kEntryBytes, '\0');
    for (int p = 1; p <= top; ++p) Encode(entries[p], bytes.data() + (p - 1) * kEntryBytes);
    return bytes;
}

// The entry at the position naming the record, else at the record's own position
// where no other record has it; false when it has no place.
bool PlaceEntry(std::vector<IndexEntry>& entries, int recordNumber, const IndexEntry& entry) {
    for (size_t p = 1; p < entries.size(); ++p) {
        if (entries[p].recordNumber != recordNumber) continue;
        entries[p] = entry;
        return true;
    }
    if (recordNumber >= static_cast<int>(entries.size()) || entries[recordNumber].recordNumber != 0)
        return false;
    entries[recordNumber] = entry;
    return true;
}

// Entries 1..TopRecord from the records, the working copy and the channel as they were.
void ReadEntriesFromRecords() {
    const RecordFileState& state = Records();
    const bool open = state.keepOpen;
    if (!open) OpenRecordFile();
    for (int r = 1; r <= state.topRecord; ++r) Index().entries[r] = FileEntry(r);
    if (!open) CloseRecordFile();
    RenewPositions();
}

}  // namespace

bool LoadIndex() {
    LimitTopRecord();
    console::Locate(20, 13);
    console::Print(" Now Reading Customer Index From Disk... Please Wait. ");
    return ReadIndexFile();
}

bool SaveIndex() {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::Locate(16, 23);
    console::PrintLine(" Now Storing Customer Index to Disk... Please Wait. ");
    if (!SaveIndexFile()) return false;
    console::PrintLine("Done");
    return true;
}

bool SaveIndexFile() {
    LimitTopRecord();
    return core::ReplaceFile(IndexPath(), IndexFileImage(Index().entries, Records().topRecord));
}

namespace {

// The entry written in place at its position in the file, with the positions the top
// grew by after the file's end: a few bytes, where the file is as long as an index of
// its positions and the position holds the record or none. False when it is not so.
std::optional<bool> SaveEntryInPlace(int recordNumber, const IndexEntry& entry) {
    const int top = Records().topRecord;
    const int64_t length = FileLength(IndexPath());
    const int onDisk = static_cast<int>(length / kEntryBytes);
    // Grown by the record itself at the new top at most: positions below it that the
    // file lacks would be taken for entries never filled.
    const bool grown = top == onDisk + 1 && recordNumber == top;
    if (length % kEntryBytes != 0 || recordNumber < 1 || (top != onDisk && !grown))
        return std::nullopt;
    int p = PositionOf(recordNumber);
    if (p == 0) p = recordNumber;
    if (p < 1 || p > top) return std::nullopt;
    char bytes[kEntryBytes];
    Encode(entry, bytes);
    const std::string image(bytes, kEntryBytes);
    if (p <= onDisk) {
        std::ifstream file(IndexPath(), std::ios::binary);
        char held[kEntryBytes] = {};
        file.seekg(int64_t{p - 1} * kEntryBytes);
        if (!file.read(held, kEntryBytes)) return std::nullopt;
        const int named = Decode(held).recordNumber;
        if (named != 0 && named != recordNumber) return std::nullopt;
        if (!core::WriteAt(IndexPath(), int64_t{p - 1} * kEntryBytes, image)) return false;
    }
    if (!grown) return true;
    if (p <= onDisk) Encode(IndexEntry{}, bytes);  // the new top's position is never filled
    return core::WriteAt(IndexPath(), length, std::string(bytes, kEntryBytes));
}

}  // namespace

bool SaveIndexEntry(int recordNumber, const IndexEntry& entry) {
    if (const std::optional<bool> saved = SaveEntryInPlace(recordNumber, entry)) return *saved;
    const int top = Records().topRecord;
    const int onDisk = static_cast<int>(FileLength(IndexPath()) / kEntryBytes);
    std::optional<std::vector<IndexEntry>> entries = IndexFileEntries(onDisk);
    if (entries) {
        entries->resize(top + 1);
        if (!PlaceEntry(*entries, recordNumber, entry) || !EachRecordOnce(*entries))
            entries.reset();
    }
    if (!entries) {
        entries.emplace(top + 1);
        for (int r = 1; r <= top; ++r) (*entries)[r] = FileEntry(r);
        if (recordNumber >= 1 && recordNumber <= top) (*entries)[recordNumber] = entry;
    }
    return core::ReplaceFile(IndexPath(), IndexFileImage(*entries, top));
}

IndexEntry CurrentEntry() {
    const RecordFileState& state = Records();
    return EntryFor(state.currentRecord, state.record);
}

void ReloadCustomers() {
    ReloadCounters();
    MarkAllFree();
    if (!ReadIndexFile() && RecordFileCount() > 0) ReadEntriesFromRecords();
}

void RebuildIndex() {
    LimitTopRecord();
    RecordFileState& state = Records();
    console::SetColour(0, 7);
    console::Locate(18, 21);
    console::Print("  Number of records in database:  ");
    console::PrintNumber(state.topRecord);
    console::SetColour(7, 0);
    if (RecordFileCount() == 0) return;
    ReadEntriesFromRecords();
    // The working copy as reading every record into it would leave it.
    state.currentRecord = state.topRecord;
    ReadRecord();
    state.currentRecord = 0;
}

void RenewPositions() {
    CustomerIndex& index = Index();
    const int size = static_cast<int>(index.entries.size());
    index.positions.assign(size, 0);
    for (int p = size - 1; p >= 1; --p) {
        const int number = index.entries[p].recordNumber;
        if (number >= 1 && number < size) index.positions[number] = p;
    }
}

// A record with no entry of its own gets the entry at its own position: taking the
// one at TopRecord would overwrite another record's entry (after the top record was
// deleted, or when the index file was short).
void UpdateEntry() {
    const RecordFileState& state = Records();
    int record = state.currentRecord;
    if (record < 1 || record > state.recordCapacity) return;
    CustomerIndex& index = Index();
    const int position = PositionOf(record);
    if (position > 0) {
        index.entries[position] = EntryFor(record, state.record);
        return;
    }
    IndexEntry& own = index.entries[record];
    // Taking the record's own entry above the top, or another record's entry, the table
    // is made again: either record may have an entry further on.
    const bool renew = index.positions[record] != 0 || own.recordNumber != 0;
    own = EntryFor(record, state.record);
    if (renew) {
        RenewPositions();
    } else {
        index.positions[record] = record;
    }
}

void FreeEntry(int recordNumber) {
    int position = PositionOf(recordNumber);
    if (position == 0) return;
    IndexEntry& entry = Index().entries[position];
    MarkFree(entry);
    console::Print("INDEX # ");
    console::PrintNumber(position);
    console::PrintLine(" " + std::string(entry.key, 2) + " Deleted.");
}

bool FindNextMatch(std::string_view entry) {
    RecordFileState& state = Records();
    CustomerIndex& index = Index();
    state.currentRecord = 0;
    std::string typed(entry);
    for (char& c : typed) c = core::UpperCase(c);
    console::WriteTextAt(" Searching for " + typed + " ", 24, 60, console::MakeAttribute(0, 7));
    console::SetColour(7, 0);
    if (!index.searchStarted) {
        index.searchPosition = state.topRecord + 1;
        index.searchStarted = true;
    }
    index.searchPosition = std::min(index.searchPosition, state.topRecord + 1);
    // A name search reads its candidates in one pass with the file held open.
    float account = SingleValue(typed);
    bool openHere = account <= 0 && !state.keepOpen;
    if (openHere) OpenRecordFile();
    bool found = WalkToMatch(typed, account);
    if (openHere) CloseRecordFile();
    if (!found) state.currentRecord = 0;
    return found;
}

}  // namespace customers
