// The stock file "STOCK.DAT": 111-byte records of stock items and service codes, and
// the stock index in memory, sorted by item number, that finds a record by its code
// with a binary search. Invoice line items and stock maintenance read, change and
// write the records through here.
//
// Records are read as they lie: a file whose length is not whole records holds
// count = length / 111 of them (no more than the capacity), the bytes behind are never
// read. A number that is no number (NaN, infinite) reads as 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inventory {

constexpr std::string_view kStockFile = "STOCK.DAT";
constexpr int kStockRecordLength = 111;
// Record numbers in the index are 16-bit.
constexpr int kStockCapacity = 32767;
// The item number of a deleted record; its place is reused by the next add.
constexpr std::string_view kDeletedItem = "Z~";

// Text widths in the record, in file order.
constexpr int kItemNumberWidth = 14, kDescriptionWidth = 25, kLocationWidth = 10,
              kUsageDateWidth = 8, kNotesWidth = 38;

// One record. After a read every text is exactly its width long (blank-padded);
// a write cuts or pads whatever the texts hold.
struct StockRecord {
    std::string itemNumber;  // the code typed on invoices
    std::string description;
    std::string location;
    std::string usageDate;    // mm-dd-yy, start of the usage count
    float usageQuantity = 0;  // units taken by invoices since the usage date
    std::string notes;        // "SVC" first (any case) marks a service code
    int16_t reorderPoint = 0;
    float unitPrice = 0;
    float vendorCost = 0;
    int16_t quantity = 0;  // on hand; negative after returns or overselling
};

using StockRecordBytes = std::array<char, kStockRecordLength>;

// The file layout: texts at offsets 0, 14, 39, 49 and 61, the usage quantity at 57,
// reorder point at 99, unit price at 101, vendor cost at 105 and quantity at 109;
// numbers little-endian, floats single precision.
StockRecordBytes EncodeStockRecord(const StockRecord& record);
StockRecord DecodeStockRecord(const StockRecordBytes& bytes);
// The same into a record whose texts keep their room.
void DecodeStockRecord(const StockRecordBytes& bytes, StockRecord& record);

// Item number "Z~", every other text blank and every number 0.
StockRecord DeletedStockRecord();
bool IsServiceCode(const StockRecord& record);

// The file image of an entry is these 16 bytes: record number, then the key.
struct StockIndexEntry {
    int16_t recordNumber = 0;
    char key[kItemNumberWidth] = {};  // the record's item number field
};
static_assert(sizeof(StockIndexEntry) == 16);

struct StockState {
    std::vector<StockIndexEntry> index;  // positions 1..capacity; element 0 unused
    int capacity = 0;
    int count = 0;          // entries 1..count in use
    int foundRecord = 0;    // the item FindStockItem found last, 0 = none yet
    int foundPosition = 0;  // its index position
    // Its bytes as this program last read or wrote them: what a write of it compares
    // the disk with.
    StockRecordBytes foundAsRead{};
    std::string pickedCode;  // what BrowseStockList picked last
};

StockState& Stock();

// A fresh start: an empty index of capacity entries (cut to kStockCapacity).
void ResetStock(int capacity = kStockCapacity);

// Sets the count from the file length and entry i to (i, item number of record i),
// reading the file in one pass; a missing file is created empty. With items it says
// so on a cleared screen first; a file of more records than the capacity is told too
// (the records behind stay in the file). The caller sorts the index.
void IndexStock();
// Entries 1..count ascending by key, byte by byte.
void SortStockIndex();
// The file indexed and sorted again, as another counter may have changed it: the item
// found last stays found (with its bytes as this program read them, so that a write of
// it still finds another counter's change) while the file still holds its record.
void ReadStockAgain();

// How a binary search of the index went: the position found (0 = none) and how
// many keys it compared the code with.
struct IndexSearch {
    int position = 0;
    int comparisons = 0;
};
// The code, blank-padded to the key width, against the keys of entries 1..count byte
// by byte, as the sort compares them. A deleted entry ("Z~") is never found, nor a
// code wider than a key or with blanks behind.
IndexSearch SearchStockIndex(std::string_view code);
bool IsDeletedEntry(const StockIndexEntry& entry);

// True when an entry other than that of record exceptRecord holds the code. Reads
// every entry: the index need not be sorted (an add loop sorts only at its end).
bool ItemNumberTaken(std::string_view code, int exceptRecord);

// The entry's key as stored, and right-trimmed: the code that finds it.
std::string_view KeyOf(const StockIndexEntry& entry);
std::string_view TrimmedKey(const StockIndexEntry& entry);
// Letters a-z as A-Z, as codes are looked up.
void UpperCaseCode(std::string& code);

// Upper-cases the code (the caller's text too) and looks it up; when found, the
// entry becomes the item found last and its record is read into record. Otherwise
// the record and the item found last are left as they were.
bool FindStockItem(std::string& code, StockRecord& record);
// The item found last read again as the disk holds it now (an empty record when none
// is found), noted as read.
StockRecord ReadFoundItem();

// What a report chooses its items by, read from a record's bytes before its texts.
struct StockItemGlance {
    int16_t reorderPoint = 0;
    int16_t quantity = 0;
    bool serviceCode = false;  // as IsServiceCode tells it
};

// The records of the live entries 1..count, in index order, each read by its record
// number from one read of the file and handed to take in turn: with wanted, only those
// it accepts, the others never decoded.
void ForEachLiveItem(const std::function<void(const StockRecord&)>& take,
                     bool (*wanted)(const StockItemGlance&) = nullptr);

// Record recordNumber from the file; bytes beyond the end of the file read as those
// of an empty record.
StockRecord ReadStockRecord(int recordNumber);
// One durable positioned write of the record; false when it is not on the disk or
// the record number is outside 1..capacity (the caller tells the user, as
// ShowStockWriteFailure does).
bool WriteStockRecord(int recordNumber, const StockRecord& record);

// A new item, in the first deleted record's place, else behind the last record. The
// place is chosen under the write lock as the disk holds it then: the records other
// counters have added since the index was read and the deleted places they have
// given to items come into the index first. The caller re-sorts the index when the
// user has finished adding. False when nothing was stored: the index is full
// ("Exceeds available record space"), another counter has added an item of the same
// number meanwhile, or the write failed (each told on the screen); the index then
// holds no more than what the disk holds.
bool AddStockRecord(const StockRecord& record);
// The item found last written back as record, its index key set to record's item
// number. False (told on the screen, index unchanged) when the write failed, no item
// has been found yet, or the record on the disk is no longer the one this program
// read (another counter changed it meanwhile: nothing is written).
bool UpdateStockRecord(const StockRecord& record);
// The item found last becomes a deleted record, in the file and in the sorted index;
// record is filled as a deleted record and no item is found last any more. False, as
// UpdateStockRecord.
bool DeleteStockRecord(StockRecord& record);

// The quantity on hand is a 16-bit field: moved by onHandChange, the result rounded
// to a whole number (halves to even), it must stay within -32768..32767. When it
// would not, nothing changes and the user is told. The usage quantity moves by
// usageChange with it.
bool QuantityChangeFits(const StockRecord& record, double onHandChange);
bool ChangeStockQuantities(StockRecord& record, double onHandChange, double usageChange);

// A move of the quantity on hand and the usage; a move that must not take the
// quantity on hand below 0 (a subtraction by hand) is refused when it would.
struct QuantityMove {
    double onHand = 0;
    double usage = 0;
    bool notBelowZero = false;
};
// Written with a move, within its change: the record before and after it.
using WrittenAlongside = bool (*)(int recordNumber, const StockRecord& before,
                                  const StockRecord& after);
// The move applied to record recordNumber as the disk holds it now, read again under
// the write lock, so that another counter's move of the item counts too, and the record
// written back in one change with what alongside writes. record is the item as the
// caller read it, and the record as moved once it is written. Refused when the quantity
// would leave its field or go below 0 where it must not; NotWritten when a write failed
// or another counter has put another item in the record meanwhile. Each is told on the
// screen with the lock let go, and the record and the file are then as they were.
enum class StockMove { Moved, Refused, NotWritten };
StockMove MoveStockQuantities(int recordNumber, StockRecord& record, const QuantityMove& move,
                              WrittenAlongside alongside = nullptr);

// A typed number as a 16-bit field takes it: rounded to a whole number (halves to
// even); none outside -32768..32767 (NaN too).
std::optional<int16_t> SixteenBitWhole(double value);
// A typed number as a single-precision field takes it; none when it is out of range.
std::optional<float> SingleField(double value);
// A refused entry told with tune 1, centred on row 24 (row 22 when the cursor is on
// row 24 or 25), for 2 seconds and then until the next key is typed. The cursor stays
// where it was.
void ShowEntryRefused(std::string_view message);
// The refusals of a 16-bit number and of a single-precision one.
void ShowSixteenBitRefused(std::string_view field);
void ShowSingleRefused(std::string_view field);
// The refusal of an item number another record holds.
void ShowItemNumberTaken(std::string_view code);

// The failed write of a stock record, told on the screen it happened on.
void ShowStockWriteFailure();
// A write refused because another counter changed the record since it was read.
inline constexpr std::string_view kStockChangedElsewhere =
    " This stock item was changed at another counter - look it up again. ";
void ShowStockChangedElsewhere();

}  // namespace inventory
