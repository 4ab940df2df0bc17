#include "inventory/stock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "core/numbers.h"
#include "core/texts.h"

namespace inventory {

namespace {

// Byte offsets in the record. They are part of the file format, so moving one makes existing files
// unreadable.
constexpr int kItemNumberAt = 0, kDescriptionAt = 14, kLocationAt = 39, kUsageDateAt = 49,
              kUsageQuantityAt = 57, kNotesAt = 61, kReorderPointAt = 99, kUnitPriceAt = 101,
              kVendorCostAt = 105, kQuantityAt = 109;
// Catches a width changed without its offsets: the notes must end at 61 + 38 = 99, and the two
// bytes of the quantity at 109 + 2 = 111.
static_assert(kNotesAt + kNotesWidth == kReorderPointAt && kQuantityAt + 2 == kStockRecordLength);

// The start-up pass reads this many records at a time.
constexpr int kBlockRecords = 1024;

std::string StockPath() {
    return std::string(kStockFile);
}

// Record numbers start at 1: record 1 lies at 0, record 3 at 2 * 111 = 222.
int64_t RecordOffset(int recordNumber) {
    return int64_t{recordNumber - 1} * kStockRecordLength;
}

// --- the record layout ---

void PutText(const std::string& text, int at, int width, StockRecordBytes& bytes) {
    // The whole field is blanked first, so a short text leaves no old bytes behind it; a long one
    // is cut at the width and cannot run into the next field.
    std::fill_n(bytes.begin() + at, width, ' ');
    std::copy_n(text.begin(), std::min<size_t>(text.size(), width), bytes.begin() + at);
}

void PutInt16(int16_t value, int at, StockRecordBytes& bytes) {
    // Low byte first whatever the machine's own order: -2 becomes 0xFFFE and is stored as FE FF.
    const auto word = static_cast<uint16_t>(value);
    bytes[at] = static_cast<char>(word & 0xFF);
    bytes[at + 1] = static_cast<char>(word >> 8);
}

void PutSingle(float value, int at, StockRecordBytes& bytes) {
    // The bits are stored unchanged, low byte first: 1.0 is 0x3F800000 and is stored as 00 00 80
    // 3F.
    const auto word = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(word >> (8 * i));
}

// The readers take a record's first byte: the reports read records where they lie in
// the file's image.
uint32_t Byte(const char* bytes, int at) {
    return static_cast<unsigned char>(bytes[at]);
}

// A text already its width (a record decoded again) is written over in place; a report
// decodes every record, and a copy of a width known here is a few moves.
template <int at, int width>
void TextAt(const char* bytes, std::string& text) {
    if (text.size() != size_t{width}) text.resize(size_t{width});
    std::memcpy(text.data(), bytes + at, size_t{width});
}

int16_t Int16At(const char* bytes, int at) {
    return static_cast<int16_t>(Byte(bytes, at) | Byte(bytes, at + 1) << 8);
}

// As the value of a text that is no number: 0.
float SingleAt(const char* bytes, int at) {
    const float value = std::bit_cast<float>(Byte(bytes, at) | Byte(bytes, at + 1) << 8 |
                                             Byte(bytes, at + 2) << 16 | Byte(bytes, at + 3) << 24);
    return std::isfinite(value) ? value : 0;
}

// --- the file ---

// Closes the descriptor when it goes out of scope.
class ReadChannel {
  public:
    // A failed open is not reported: the descriptor stays negative, Length gives 0 and ReadAt
    // leaves the caller's buffer alone, so callers fill that buffer with defaults beforehand.
    explicit ReadChannel(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadChannel() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would share the descriptor, and it would be closed twice.
    ReadChannel(const ReadChannel&) = delete;
    ReadChannel& operator=(const ReadChannel&) = delete;

    int64_t Length() const {
        struct stat status;
        return fd_ >= 0 && fstat(fd_, &status) == 0 ? status.st_size : 0;
    }
    // Up to count bytes from offset, how many were read; what the file does not hold
    // is left as it was.
    size_t ReadAt(int64_t offset, char* bytes, size_t count) const {
        size_t got = 0;
        while (fd_ >= 0 && got < count) {
            const ssize_t n = pread(fd_, bytes + got, count - got, offset + got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        return got;
    }

  private:
    int fd_;
};

StockRecordBytes EmptyRecordImage() {
    return EncodeStockRecord(StockRecord{});
}

void SetKey(StockIndexEntry& entry, std::string_view itemNumber) {
    // The key takes the same form as the item number field in the file, cut or blank-padded to 14
    // bytes with no terminator, so keys set here compare equal to keys read by IndexStock.
    std::fill_n(entry.key, kItemNumberWidth, ' ');
    std::copy_n(itemNumber.begin(), std::min<size_t>(itemNumber.size(), kItemNumberWidth),
                entry.key);
}

// The index position of the item found last. A sort since the find may have moved
// it: the entry is then found by its record number.
int FoundEntry() {
    const StockState& stock = Stock();
    if (stock.foundRecord == 0) return 0;
    const int p = stock.foundPosition;
    // The remembered position counts only while it still holds the found record's number;
    // otherwise the scan below looks for it.
    if (p >= 1 && p <= stock.count && stock.index[p].recordNumber == stock.foundRecord) return p;
    for (int q = 1; q <= stock.count; ++q)
        if (stock.index[q].recordNumber == stock.foundRecord) return q;
    return 0;
}

// The record as the disk holds it now; bytes beyond the end of the file read as those
// of an empty record.
StockRecordBytes StoredBytes(int recordNumber) {
    StockRecordBytes bytes = EmptyRecordImage();
    if (recordNumber >= 1) {
        const ReadChannel file(StockPath());
        file.ReadAt(RecordOffset(recordNumber), bytes.data(), bytes.size());
    }
    return bytes;
}

bool WriteStockBytes(int recordNumber, const StockRecordBytes& bytes) {
    if (recordNumber < 1 || recordNumber > Stock().capacity) return false;
    return core::WriteAt(StockPath(), RecordOffset(recordNumber),
                         std::string_view(bytes.data(), bytes.size()));
}

// Entries first..last set to the records of those numbers, read a block at a time.
void IndexRecords(const ReadChannel& file, int first, int last) {
    StockState& stock = Stock();
    std::vector<char> block;
    for (; first <= last; first += kBlockRecords) {
        const int records = std::min(kBlockRecords, last - first + 1);
        block.assign(size_t{kStockRecordLength} * records, ' ');
        file.ReadAt(RecordOffset(first), block.data(), block.size());
        for (int i = 0; i < records; ++i) {
            StockIndexEntry& entry = stock.index[first + i];
            entry.recordNumber = static_cast<int16_t>(first + i);
            std::memcpy(entry.key, block.data() + size_t{kStockRecordLength} * i, kItemNumberWidth);
        }
    }
}

// Under the write lock: the records other counters have added behind the last one
// indexed come into the index.
void IndexAddedElsewhere() {
    StockState& stock = Stock();
    const ReadChannel file(StockPath());
    const int records =
        static_cast<int>(std::min<int64_t>(file.Length() / kStockRecordLength, stock.capacity));
    if (records <= stock.count) return;
    IndexRecords(file, stock.count + 1, records);
    stock.count = records;
}

// Under the write lock: the first entry whose record is deleted on the disk now. A
// deleted place another counter has given to an item meanwhile takes that item's key.
int FreeDeletedEntry() {
    StockState& stock = Stock();
    const ReadChannel file(StockPath());
    for (int p = 1; p <= stock.count; ++p) {
        StockIndexEntry& entry = stock.index[p];
        if (!IsDeletedEntry(entry)) continue;
        file.ReadAt(RecordOffset(entry.recordNumber), entry.key, kItemNumberWidth);
        if (IsDeletedEntry(entry)) return p;
    }
    return 0;
}

void ShowIndexFull() {
    console::PlayTune(2);
    console::ClearScreen();
    console::Print("Exceeds available record space");
    console::PauseSeconds(2);
}

// The new quantity on hand; none when it does not fit the field.
std::optional<int16_t> NewQuantity(const StockRecord& record, double change) {
    // The sum is made in double, so it cannot wrap: 32767 + 1 gives 32768, which is refused.
    return SixteenBitWhole(record.quantity + change);
}

// A file longer than the index can hold keeps its records behind; they are never cut.
void ShowRecordsNotIndexed(int64_t records) {
    console::PlayTune(1);
    console::ShowCentred(" " + std::string(kStockFile) + " holds " +
                             core::NumberText(static_cast<double>(records)) + " items - only " +
                             core::NumberText(Stock().capacity) + " are indexed ",
                         15, 16);
    console::PauseSeconds(2);
}

void DecodeRecordAt(const char* bytes, StockRecord& record) {
    TextAt<kItemNumberAt, kItemNumberWidth>(bytes, record.itemNumber);
    TextAt<kDescriptionAt, kDescriptionWidth>(bytes, record.description);
    TextAt<kLocationAt, kLocationWidth>(bytes, record.location);
    TextAt<kUsageDateAt, kUsageDateWidth>(bytes, record.usageDate);
    record.usageQuantity = SingleAt(bytes, kUsageQuantityAt);
    TextAt<kNotesAt, kNotesWidth>(bytes, record.notes);
    record.reorderPoint = Int16At(bytes, kReorderPointAt);
    record.unitPrice = SingleAt(bytes, kUnitPriceAt);
    record.vendorCost = SingleAt(bytes, kVendorCostAt);
    record.quantity = Int16At(bytes, kQuantityAt);
}

// "SVC" in any case at the start of the notes.
bool MarksServiceCode(std::string_view notes) {
    constexpr std::string_view kMark = "SVC";
    return notes.size() >= kMark.size() &&
           std::equal(kMark.begin(), kMark.end(), notes.begin(),
                      [](char mark, char c) { return core::UpperCase(c) == mark; });
}

StockItemGlance GlanceAt(const char* bytes) {
    return {Int16At(bytes, kReorderPointAt), Int16At(bytes, kQuantityAt),
            MarksServiceCode({bytes + kNotesAt, kNotesWidth})};
}

// Key bytes 0-7 and 6-13 as big-endian words: compared in turn they order two keys as
// memcmp does, without a call for each entry.
std::pair<uint64_t, uint64_t> KeyWords(const StockIndexEntry& entry) {
    static_assert(kItemNumberWidth > 8 && kItemNumberWidth <= 16);
    uint64_t high, low;
    std::memcpy(&high, entry.key, 8);
    std::memcpy(&low, entry.key + kItemNumberWidth - 8, 8);
    if constexpr (std::endian::native == std::endian::little) {
        high = __builtin_bswap64(high);
        low = __builtin_bswap64(low);
    }
    return {high, low};
}

}  // namespace

StockRecordBytes EncodeStockRecord(const StockRecord& record) {
    // Starts uninitialised; the ten fields below cover all 111 bytes without a gap. A field left
    // out would put stray memory into the file.
    StockRecordBytes bytes;
    PutText(record.itemNumber, kItemNumberAt, kItemNumberWidth, bytes);
    PutText(record.description, kDescriptionAt, kDescriptionWidth, bytes);
    PutText(record.location, kLocationAt, kLocationWidth, bytes);
    PutText(record.usageDate, kUsageDateAt, kUsageDateWidth, bytes);
    PutSingle(record.usageQuantity, kUsageQuantityAt, bytes);
    PutText(record.notes, kNotesAt, kNotesWidth, bytes);
    PutInt16(record.reorderPoint, kReorderPointAt, bytes);
    PutSingle(record.unitPrice, kUnitPriceAt, bytes);
    PutSingle(record.vendorCost, kVendorCostAt, bytes);
    PutInt16(record.quantity, kQuantityAt, bytes);
    return bytes;
}

StockRecord DecodeStockRecord(const StockRecordBytes& bytes) {
    StockRecord record;
    DecodeStockRecord(bytes, record);
    return record;
}

void DecodeStockRecord(const StockRecordBytes& bytes, StockRecord& record) {
    DecodeRecordAt(bytes.data(), record);
}

// As a read gives it: every text its width.
StockRecord DeletedStockRecord() {
    StockRecord record;
    record.itemNumber = kDeletedItem;
    // Encoding and decoding pads the texts, so the result equals what a read of the deleted record
    // returns.
    return DecodeStockRecord(EncodeStockRecord(record));
}

bool IsServiceCode(const StockRecord& record) {
    return MarksServiceCode(record.notes);
}

StockState& Stock() {
    static StockState state;
    return state;
}

void ResetStock(int capacity) {
    StockState& stock = Stock();
    // Also forgets the item found last and the picked code, which would otherwise refer to the old
    // index.
    stock = StockState{};
    stock.capacity = std::clamp(capacity, 0, kStockCapacity);
    // One element more than the capacity, because positions run from 1. The vector has its full
    // size from here on, and adding an item only raises the count.
    stock.index.assign(stock.capacity + 1, StockIndexEntry{});
}

void ReadStockAgain() {
    StockState& stock = Stock();
    const int found = stock.foundRecord;
    const StockRecordBytes foundAsRead = stock.foundAsRead;
    std::string picked = std::move(stock.pickedCode);
    ResetStock();
    IndexStock();
    SortStockIndex();
    if (found <= stock.count) {
        stock.foundRecord = found;
        stock.foundAsRead = foundAsRead;
    }
    stock.pickedCode = std::move(picked);
}

void IndexStock() {
    StockState& stock = Stock();
    if (!core::FileExists(StockPath())) core::AppendDurably(StockPath(), "");
    const ReadChannel file(StockPath());
    const int64_t records = file.Length() / kStockRecordLength;
    stock.count = static_cast<int>(std::min<int64_t>(records, stock.capacity));
    if (stock.count == 0) return;
    console::ClearScreen();
    console::Locate(14, 17);
    console::Print(" Indexing " + core::PrintedNumber(stock.count) +
                   " Inventory and Service Code Items...");
    IndexRecords(file, 1, stock.count);
    if (records > stock.count) ShowRecordsNotIndexed(records);
}

void SortStockIndex() {
    StockState& stock = Stock();
    if (stock.count < 2) return;
    // Mostly the index is in order already (every report sorts it first): a stable
    // sort would leave it as it is.
    const auto begin = stock.index.begin() + 1;
    if (std::is_sorted(begin, begin + stock.count,
                       [](const auto& a, const auto& b) { return KeyWords(a) < KeyWords(b); }))
        return;
    console::SortRecords(&stock.index[1], stock.count, 0, sizeof(StockIndexEntry),
                         offsetof(StockIndexEntry, key), kItemNumberWidth);
}

// Halves the range until the key is met or the range is empty; this needs a sorted index. With 7
// entries it looks at 4, then 2 or 6, then one neighbour, so at most 3 comparisons. A position of
// 0 means not found.
IndexSearch SearchStockIndex(std::string_view code) {
    const StockState& stock = Stock();
    IndexSearch search;
    // Without this the resize below would cut a longer code, and it could match an item by its
    // first 14 characters.
    if (code.size() > kItemNumberWidth) return search;
    std::string padded(code);
    padded.resize(kItemNumberWidth, ' ');
    int low = 1, high = stock.count;
    while (low <= high) {
        const int middle = (low + high) / 2;
        ++search.comparisons;
        // By unsigned character codes, as the sort orders the keys.
        const int order = std::string_view(padded).compare(KeyOf(stock.index[middle]));
        if (order == 0) {
            // A code with blanks behind is no item number (a key's blanks are padding).
            const StockIndexEntry& entry = stock.index[middle];
            if (code == TrimmedKey(entry) && !IsDeletedEntry(entry)) search.position = middle;
            break;
        }
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return search;
}

bool IsDeletedEntry(const StockIndexEntry& entry) {
    // The key as it lies, "Z~" and blanks: no trimming for every entry of a report.
    static constexpr std::array<char, kItemNumberWidth> kKey = [] {
        std::array<char, kItemNumberWidth> key{};
        std::fill(key.begin(), key.end(), ' ');
        std::copy(kDeletedItem.begin(), kDeletedItem.end(), key.begin());
        return key;
    }();
    return std::memcmp(entry.key, kKey.data(), kItemNumberWidth) == 0;
}

// Deleted entries are not passed over, so "Z~" itself counts as taken as long as another record is
// deleted.
bool ItemNumberTaken(std::string_view code, int exceptRecord) {
    const StockState& stock = Stock();
    for (int p = 1; p <= stock.count; ++p)
        if (stock.index[p].recordNumber != exceptRecord && TrimmedKey(stock.index[p]) == code)
            return true;
    return false;
}

std::string_view KeyOf(const StockIndexEntry& entry) {
    // The view points into the entry and is not terminated; after a sort or SetKey it shows
    // whatever key then lies there.
    return {entry.key, kItemNumberWidth};
}

std::string_view TrimmedKey(const StockIndexEntry& entry) {
    const std::string_view key = KeyOf(entry);
    const size_t end = key.find_last_not_of(' ');
    return key.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

void UpperCaseCode(std::string& code) {
    std::transform(code.begin(), code.end(), code.begin(), core::UpperCase);
}

bool FindStockItem(std::string& code, StockRecord& record) {
    UpperCaseCode(code);
    const int position = SearchStockIndex(code).position;
    if (position == 0) return false;
    StockState& stock = Stock();
    stock.foundPosition = position;
    stock.foundRecord = stock.index[position].recordNumber;
    record = ReadFoundItem();
    return true;
}

StockRecord ReadFoundItem() {
    StockState& stock = Stock();
    stock.foundAsRead = StoredBytes(stock.foundRecord);
    return DecodeStockRecord(stock.foundAsRead);
}

void ForEachLiveItem(const std::function<void(const StockRecord&)>& take,
                     bool (*wanted)(const StockItemGlance&)) {
    const StockState& stock = Stock();
    const ReadChannel file(StockPath());
    // Blanked only behind what the file holds: the reports read megabytes of it.
    const size_t size = size_t{kStockRecordLength} * stock.count;
    const auto image = std::make_unique_for_overwrite<char[]>(size);
    std::fill(image.get() + file.ReadAt(0, image.get(), size), image.get() + size, ' ');
    StockRecord item;
    for (int p = 1; p <= stock.count; ++p) {
        const StockIndexEntry& entry = stock.index[p];
        if (IsDeletedEntry(entry) || entry.recordNumber < 1 || entry.recordNumber > stock.count)
            continue;
        const char* bytes = image.get() + RecordOffset(entry.recordNumber);
        if (wanted != nullptr && !wanted(GlanceAt(bytes))) continue;
        DecodeRecordAt(bytes, item);
        take(item);
    }
}

StockRecord ReadStockRecord(int recordNumber) {
    return DecodeStockRecord(StoredBytes(recordNumber));
}

bool WriteStockRecord(int recordNumber, const StockRecord& record) {
    return WriteStockBytes(recordNumber, EncodeStockRecord(record));
}

bool AddStockRecord(const StockRecord& record) {
    StockState& stock = Stock();
    // Two counters adding at once never take the same place.
    core::BeginChange("");
    IndexAddedElsewhere();
    int position = FreeDeletedEntry();
    const int recordNumber = position > 0 ? stock.index[position].recordNumber : stock.count + 1;
    if (position == 0 && stock.count >= stock.capacity) {
        core::DropChange();
        ShowIndexFull();
        return false;
    }
    // The same new item typed at two counters is stored once.
    const std::string_view code =
        core::TrimmedRight(std::string_view(record.itemNumber).substr(0, kItemNumberWidth));
    if (ItemNumberTaken(code, 0)) {
        core::DropChange();
        ShowItemNumberTaken(code);
        return false;
    }
    if (!core::EndChangeIf(WriteStockRecord(recordNumber, record))) {
        ShowStockWriteFailure();
        return false;
    }
    if (position == 0) {
        position = ++stock.count;
        stock.index[position].recordNumber = static_cast<int16_t>(recordNumber);
    }
    SetKey(stock.index[position], record.itemNumber);
    return true;
}

bool UpdateStockRecord(const StockRecord& record) {
    const int position = FoundEntry();
    if (position == 0) return false;
    StockState& stock = Stock();
    core::BeginChange("");
    if (StoredBytes(stock.foundRecord) != stock.foundAsRead) {
        core::DropChange();
        ShowStockChangedElsewhere();
        return false;
    }
    const StockRecordBytes bytes = EncodeStockRecord(record);
    if (!core::EndChangeIf(WriteStockBytes(stock.foundRecord, bytes))) {
        ShowStockWriteFailure();
        return false;
    }
    stock.foundAsRead = bytes;
    SetKey(stock.index[position], record.itemNumber);
    return true;
}

bool DeleteStockRecord(StockRecord& record) {
    const StockRecord deleted = DeletedStockRecord();
    // A deletion is an update with the item number "Z~": the record keeps its place in the file
    // and no other record moves.
    if (!UpdateStockRecord(deleted)) return false;
    record = deleted;
    // With no item found last, a further update or deletion finds no entry and returns false until
    // the next successful look-up.
    Stock().foundRecord = 0;
    Stock().foundPosition = 0;
    console::Locate(20, 20);
    console::Print("Item record deleted... Re-sorting Index");
    // The entry's key has just become "Z~" at its old position, which breaks the order the binary
    // search relies on.
    SortStockIndex();
    console::Locate(21, 35);
    console::Print(" Sort Done ");
    console::PauseSeconds(1);
    console::ClearScreen();
    return true;
}

bool QuantityChangeFits(const StockRecord& record, double onHandChange) {
    return NewQuantity(record, onHandChange).has_value();
}

bool ChangeStockQuantities(StockRecord& record, double onHandChange, double usageChange) {
    const std::optional<int16_t> quantity = NewQuantity(record, onHandChange);
    // Both changes are checked before either field is touched, so a refusal leaves the record as
    // it was.
    if (!quantity || !std::isfinite(usageChange)) {
        ShowSixteenBitRefused("Quantity on hand");
        return false;
    }
    record.quantity = *quantity;
    // Summed in double and held within the float range before narrowing, so a huge total stops at
    // the largest float instead of becoming infinite.
    record.usageQuantity = static_cast<float>(
        std::clamp<double>(record.usageQuantity + usageChange, -FLT_MAX, FLT_MAX));
    return true;
}

StockMove MoveStockQuantities(int recordNumber, StockRecord& record, const QuantityMove& move,
                              WrittenAlongside alongside) {
    // Given up with the lock let go: what is told waits for the user.
    auto givenUp = [](StockMove result, auto tell) {
        core::DropChange();
        tell();
        return result;
    };
    core::BeginChange("");
    const StockRecord now = ReadStockRecord(recordNumber);
    if (now.itemNumber != record.itemNumber)
        return givenUp(StockMove::NotWritten, ShowStockChangedElsewhere);
    if (move.notBelowZero && now.quantity + move.onHand < 0)
        return givenUp(StockMove::Refused, [] {
            ShowEntryRefused(" Quantity on hand can not go below 0 - not changed ");
        });
    if (!QuantityChangeFits(now, move.onHand) || !std::isfinite(move.usage))
        return givenUp(StockMove::Refused, [] { ShowSixteenBitRefused("Quantity on hand"); });
    StockRecord moved = now;
    ChangeStockQuantities(moved, move.onHand, move.usage);
    const bool written = WriteStockRecord(recordNumber, moved) &&
                         (alongside == nullptr || alongside(recordNumber, now, moved));
    if (!core::EndChangeIf(written)) {
        ShowStockWriteFailure();
        return StockMove::NotWritten;
    }
    record = moved;
    return StockMove::Moved;
}

std::optional<int16_t> SixteenBitWhole(double value) {
    // Written as a negated test because NaN fails every comparison and is refused this way. It
    // also keeps huge values away from the rounding.
    if (!(value > INT16_MIN - 1.0 && value < INT16_MAX + 1.0)) return std::nullopt;
    const long long rounded = core::RoundHalfEven(value);
    // Still needed after the first test: 32767.5 passes that one but rounds to 32768. At the other
    // end -32768.5 rounds to the even -32768 and is accepted.
    if (rounded < INT16_MIN || rounded > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(rounded);
}

std::optional<float> SingleField(double value) {
    // NaN and infinity fail this comparison as well as numbers that are too large, such as 1e39.
    // Smaller ones are rounded to single precision.
    if (!(std::fabs(value) <= FLT_MAX)) return std::nullopt;
    return static_cast<float>(value);
}

// An entry refused on the foot rows is asked again there, or the question that follows
// is: its refusal is told above it, on a row those screens leave blank.
void ShowEntryRefused(std::string_view message) {
    constexpr int kRow = 24, kRowAbove = 22;
    console::PlayTune(1);
    console::ShowCentredUntilKey(message, 15, console::CursorRow() < kRow ? kRow : kRowAbove);
    console::PauseSeconds(2);
}

void ShowSixteenBitRefused(std::string_view field) {
    ShowEntryRefused(" " + std::string(field) +
                     " must stay within -32768 and 32767 - not changed ");
}

void ShowSingleRefused(std::string_view field) {
    ShowEntryRefused(" " + std::string(field) + " is too large - not changed ");
}

void ShowItemNumberTaken(std::string_view code) {
    ShowEntryRefused(" Item number " + std::string(code) + " is already in the file ");
}

void ShowStockWriteFailure() {
    console::PlayTune(1);
    console::ShowCentred(
        core::FailureLine(" STOCK FILE COULD NOT BE WRITTEN TO DISK - NOTHING WAS CHANGED "), 15,
        24);
    console::PauseSeconds(2);
}

void ShowStockChangedElsewhere() {
    console::PlayTune(1);
    console::ShowCentred(kStockChangedElsewhere, 15, 24);
    console::PauseSeconds(2);
}

}  // namespace inventory
