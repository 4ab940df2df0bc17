#include "customers/record_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "customers/customer_index.h"

namespace customers {

namespace {

static_assert(kFieldOffsets[kFieldCount] + kFieldWidths[kFieldCount] == kCustomerPartLength);
static_assert(kSummaryOffsets[kFieldCount] + kSummaryWidths[kFieldCount] == kRecordLength);

// While the file is kept open, records come from one block of this many, about 1 MB,
// read at once: a run over the whole file then reads it nearly as fast as a copy does.
constexpr int kBlockRecords = (1 << 20) / kRecordLength;

using RecordBytes = std::array<char, kRecordLength>;

std::string RecordPath() {
    return std::string(kRecordFile);
}

int64_t RecordOffset(int recordNumber) {
    return int64_t{recordNumber - 1} * kRecordLength;
}

// Reads only: every write is one durable positioned write of its own. A missing file
// is created empty by the first open; a file that may only be read still shows its
// records (writes to it then fail and say so).
bool OpenChannel(std::fstream& file) {
    if (!core::FileExists(RecordPath())) core::AppendDurably(RecordPath(), "");
    file.open(RecordPath(), std::ios::in | std::ios::binary);
    return file.is_open();
}

// Up to count bytes from offset; bytes past the end of the file read as blanks.
void ReadAt(std::fstream& file, int64_t offset, char* bytes, size_t count) {
    size_t got = 0;
    if (file.is_open()) {
        file.clear();
        file.seekg(offset);
        file.read(bytes, static_cast<std::streamsize>(count));
        got = static_cast<size_t>(file.gcount());
        file.clear();
    }
    std::fill(bytes + got, bytes + count, ' ');
}

struct KeptChannel {
    std::fstream file;
    // Records first .. first + blockRecords - 1; not cleared first, as each read fills
    // it whole (a whole file's block is some 25 MB).
    std::unique_ptr<char[]> block;
    size_t blockSize = 0;
    int first = 0;  // 0 while no block is read
    int blockRecords = kBlockRecords;
};

KeptChannel& Kept() {
    static KeptChannel channel;
    return channel;
}

// The record's bytes in the block holding it, reading that block when needed.
const char* ReadKept(int recordNumber) {
    KeptChannel& kept = Kept();
    const int count = kept.blockRecords;
    if (kept.first == 0 || recordNumber < kept.first || recordNumber >= kept.first + count) {
        kept.first = (recordNumber - 1) / count * count + 1;
        const size_t size = size_t(count) * kRecordLength;
        if (kept.blockSize != size) {
            kept.block = std::make_unique_for_overwrite<char[]>(size);
            kept.blockSize = size;
        }
        ReadAt(kept.file, RecordOffset(kept.first), kept.block.get(), size);
    }
    return kept.block.get() + RecordOffset(recordNumber - kept.first + 1);
}

bool InRange(const RecordFileState& state, int recordNumber) {
    return recordNumber >= 1 && recordNumber <= state.recordCapacity;
}

bool InRange(int recordNumber) {
    return InRange(Records(), recordNumber);
}

// The record's bytes, read into spare unless the file is kept open. A record out of
// range or beyond the end of the file reads as blanks.
const char* ReadFromFile(int recordNumber, RecordBytes& spare) {
    const RecordFileState& state = Records();
    if (!InRange(state, recordNumber)) {
        spare.fill(' ');
    } else if (state.keepOpen) {
        return ReadKept(recordNumber);
    } else {
        std::fstream file;
        OpenChannel(file);
        ReadAt(file, RecordOffset(recordNumber), spare.data(), spare.size());
    }
    return spare.data();
}

// One pass of fixed length from the file's bytes into the copy becomes vector code;
// the copy never overlaps them (clang checks that at run time unasked). Only the
// customer fields use it.
RecordBytes UpperCased(const char* bytes) {
    RecordBytes upper;
#ifndef __clang__
#pragma GCC ivdep
#endif
    for (int i = 0; i < kRecordLength; ++i) upper[i] = core::UpperCase(bytes[i]);
    return upper;
}

// A field read into the working copy. After the first read each text already has
// its field's length, so the bytes are copied into it in place; memcpy of a known
// width becomes a few moves where copy_n stayed a call to memmove.
void SetText(std::string& text, const char* bytes, int width) {
    text.resize(width);
    std::memcpy(text.data(), bytes, width);
}

void Place(const std::string& text, int offset, int width, RecordBytes& bytes) {
    std::copy_n(text.begin(), std::min<size_t>(text.size(), width), bytes.begin() + offset);
}

RecordBytes RecordImage(const CustomerRecord& record) {
    RecordBytes bytes;
    bytes.fill(' ');
    for (int i = 1; i <= kFieldCount; ++i) {
        Place(record.fields[i], kFieldOffsets[i], kFieldWidths[i], bytes);
        Place(record.summary[i], kSummaryOffsets[i], kSummaryWidths[i], bytes);
    }
    return bytes;
}

// One positioned write: a gap between the end of the file and the record goes with
// it as blanks, so the records in between read as blank records, not stray bytes.
bool WriteToFile(int recordNumber, const RecordBytes& bytes) {
    const int64_t offset = RecordOffset(recordNumber);
    std::error_code error;
    const auto length = std::filesystem::file_size(RecordPath(), error);
    const int64_t from = error ? 0 : std::min<int64_t>(static_cast<int64_t>(length), offset);
    std::string image(static_cast<size_t>(offset - from), ' ');
    image.append(bytes.data(), bytes.size());
    return core::WriteAt(RecordPath(), from, image);
}

// The record as the disk holds it now, past any block kept open.
RecordBytes StoredBytes(int recordNumber) {
    RecordBytes bytes;
    std::fstream file(RecordPath(), std::ios::in | std::ios::binary);
    ReadAt(file, RecordOffset(recordNumber), bytes.data(), bytes.size());
    return bytes;
}

// Under the write lock: another program wrote the record since this one read it. A
// file that is not one cannot be written at all, and says so itself.
bool ChangedElsewhere(const RecordFileState& state) {
    std::error_code error;
    return state.asRead.recordNumber == state.currentRecord &&
           std::filesystem::is_regular_file(RecordPath(), error) &&
           StoredBytes(state.currentRecord) != state.asRead.bytes;
}

void ShowWriting() {
    console::SetColour(7, 1);
    console::ClearScreen();
    console::WriteTextAt(" Writing record to disk ", 12, 27, console::MakeAttribute(0, 7));
}

// Rounded; text that is not a number and negative numbers give 0.
long long CounterValue(const std::string& item, long long largest) {
    return std::clamp(core::RoundHalfEven(core::TextToNumber(item)), 0LL, largest);
}

}  // namespace

RecordFileState& Records() {
    static RecordFileState state;
    return state;
}

void ResetCustomers(int recordCapacity) {
    CloseRecordFile();
    RecordFileState& state = Records();
    state = RecordFileState{};
    state.recordCapacity = std::clamp(recordCapacity, 0, kMaxRecordCapacity);
    Index() = CustomerIndex{};
    Index().entries.assign(state.recordCapacity + 1, IndexEntry{});
}

void ReadRecord() {
    RecordFileState& state = Records();
    if (state.currentRecord == 0) state.currentRecord = 1;
    RecordBytes spare;
    const char* bytes = ReadFromFile(state.currentRecord, spare);
    state.asRead.recordNumber = state.currentRecord;
    std::memcpy(state.asRead.bytes.data(), bytes, kRecordLength);
    RecordBytes upper = UpperCased(bytes);
    CustomerRecord& record = state.record;
    // Unrolled, each width is a constant and each copy a few moves: the name search
    // reads every record through here.
#pragma GCC unroll 20
    for (int i = 1; i <= kFieldCount; ++i) {
        SetText(record.fields[i], upper.data() + kFieldOffsets[i], kFieldWidths[i]);
        SetText(record.summary[i], bytes + kSummaryOffsets[i], kSummaryWidths[i]);
    }
}

std::string_view ReadStoredRecord(int recordNumber) {
    static RecordBytes spare;
    return {ReadFromFile(recordNumber, spare), kRecordLength};
}

IndexFields ReadIndexFields(int recordNumber) {
    const std::string_view bytes = ReadStoredRecord(recordNumber);
    return {FieldOf(bytes, kAccount), FieldOf(bytes, kName), FieldOf(bytes, kCompany)};
}

bool WriteRecord() {
    RecordFileState& state = Records();
    if (!InRange(state.currentRecord)) return false;
    // The record, the counters and the index change together, or none does.
    core::BeginChange(" A record write stopped by a crash was finished: record " +
                      std::to_string(state.currentRecord) + ". ");
    state.changedElsewhere = ChangedElsewhere(state);
    if (state.changedElsewhere) {
        core::DropChange();
        return false;
    }
    ShowWriting();
    const int top = state.topRecord;
    if (state.currentRecord >= state.topRecord) state.topRecord = state.currentRecord;
    const RecordBytes image = RecordImage(state.record);
    const bool written = WriteToFile(state.currentRecord, image) && SaveCounters() &&
                         SaveIndexEntry(state.currentRecord, CurrentEntry());
    const bool ended = core::EndChangeIf(written);
    Kept().first = 0;  // a block read through a kept-open channel may now be stale
    if (!ended) {
        state.topRecord = top;
        return false;
    }
    UpdateEntry();
    state.asRead = {state.currentRecord, image};
    return true;
}

std::string WriteFailureLine(std::string_view own) {
    return Records().changedElsewhere ? std::string(kChangedElsewhere) : core::FailureLine(own);
}

void NoteRecordAsRead() {
    RecordFileState& state = Records();
    state.asRead.recordNumber = state.currentRecord;
    state.asRead.bytes = StoredBytes(state.currentRecord);
}

void OpenRecordFile(Reading reading) {
    KeptChannel& kept = Kept();
    kept.file.close();
    kept.file.clear();
    OpenChannel(kept.file);
    kept.first = 0;
    kept.blockRecords = reading == Reading::WholeFile ? std::max(Records().topRecord, kBlockRecords)
                                                      : kBlockRecords;
    Records().keepOpen = true;
}

void CloseRecordFile() {
    KeptChannel& kept = Kept();
    kept.file.close();
    kept.block.reset();
    kept.blockSize = 0;
    kept.first = 0;
    Records().keepOpen = false;
}

int RecordFileCount() {
    std::error_code error;
    auto length = std::filesystem::file_size(RecordPath(), error);
    return error ? 0 : static_cast<int>(std::min<uintmax_t>(length / kRecordLength, INT_MAX));
}

void LoadCounters() {
    RecordFileState& state = Records();
    state.topRecord = 0;
    state.lastInvoiceNumber = 0;
    std::string path(kCountersFile);
    if (core::FileExists(path)) {
        core::ItemReader reader = core::ItemReader::FromFile(path);
        state.topRecord = static_cast<int>(CounterValue(reader.NextItem(), kMaxRecordCapacity));
        state.lastInvoiceNumber = static_cast<int32_t>(CounterValue(reader.NextItem(), INT32_MAX));
    }
    LimitTopRecord();
}

void ReloadCounters() {
    RecordFileState& state = Records();
    const int32_t invoiceNumber = state.lastInvoiceNumber;
    LoadCounters();
    state.lastInvoiceNumber = std::max(state.lastInvoiceNumber, invoiceNumber);
    Kept().first = 0;
}

bool SaveCounters() {
    const RecordFileState& state = Records();
    std::string lineEnd(core::kLineEnd);
    return core::ReplaceFile(std::string(kCountersFile),
                             core::Quoted(std::to_string(state.topRecord)) + lineEnd +
                                 core::Quoted(std::to_string(state.lastInvoiceNumber)) + lineEnd);
}

void LimitTopRecord() {
    RecordFileState& state = Records();
    state.topRecord = std::min(state.topRecord, state.recordCapacity);
}

bool SlotIsFree(const CustomerRecord& record, int slot) {
    return core::TextToNumber(record.summary[SummaryIndex(slot, SlotItem::Number)]) == 0;
}

}  // namespace customers
