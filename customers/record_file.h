// The customer record file "record.dta": 768-byte records of fixed-width text fields,
// the working copy of the current record, and the counters in "toprec.dta".
//
// Record numbers outside 1..RecordCapacity never reach the file: such a record reads
// as blanks and is not written. Bytes missing from a short file read as blanks, and a
// write past the end fills the gap with blank records, so no record holds stray bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace customers {

constexpr std::string_view kRecordFile = "record.dta";
constexpr std::string_view kCountersFile = "toprec.dta";

constexpr int kFieldCount = 20;  // customer fields, and as many summary fields
constexpr int kRecordLength = 768;
constexpr int kCustomerPartLength = 616;  // fields 1..20; the summaries follow
// Record numbers are 16-bit and the look-up screen takes 32000 and more as accounts.
constexpr int kMaxRecordCapacity = 31999;

// Widths by field number; element 0 is unused.
inline constexpr std::array<int, kFieldCount + 1> kFieldWidths = {
    0, 8, 11, 19, 30, 30, 27, 25, 30, 30, 30, 30, 30, 30, 40, 40, 50, 50, 50, 50, 6};
inline constexpr std::array<int, kFieldCount + 1> kSummaryWidths = {0, 6, 8, 8, 8, 6, 8, 8, 8, 6, 8,
                                                                    8, 8, 6, 8, 8, 8, 8, 8, 8, 8};

// Where each field starts in the record, by field number.
constexpr std::array<int, kFieldCount + 1> FieldOffsets(
    const std::array<int, kFieldCount + 1>& widths, int start) {
    std::array<int, kFieldCount + 1> offsets{};
    for (int i = 1; i <= kFieldCount; ++i) {
        offsets[i] = start;
        start += widths[i];
    }
    return offsets;
}
inline constexpr std::array<int, kFieldCount + 1> kFieldOffsets = FieldOffsets(kFieldWidths, 0);
inline constexpr std::array<int, kFieldCount + 1> kSummaryOffsets =
    FieldOffsets(kSummaryWidths, kCustomerPartLength);

// The customer fields named where they are used: the index is made of ACCOUNT #,
// NAME and COMPANY; invoices copy the first six and take the TAX RATE.
enum Field {
    kDate = 1,
    kAccount = 2,
    kName = 3,
    kCompany = 4,
    kAddress = 5,
    kCityStateZip = 6,
    kTaxRate = 20
};

// The working copy: fields[1..20] and summary[1..20]; element 0 is unused. After
// ReadRecord the fields are upper-cased and exactly their width long; WriteRecord
// cuts or pads whatever they hold.
struct CustomerRecord {
    std::array<std::string, kFieldCount + 1> fields;
    std::array<std::string, kFieldCount + 1> summary;
};

// A record's bytes as this program last read or wrote them.
struct RecordAsRead {
    int recordNumber = 0;  // 0: none
    std::array<char, kRecordLength> bytes{};
};

struct RecordFileState {
    CustomerRecord record;   // CustomerRecord
    int currentRecord = 0;   // CurrentRecord, 0 = no active record
    int topRecord = 0;       // TopRecord, the highest record number in use
    int recordCapacity = 0;  // RecordCapacity, fixed at start-up
    bool keepOpen = false;   // set by OpenRecordFile for a run of reads
    int32_t lastInvoiceNumber = 0;
    RecordAsRead asRead;            // what a write compares the disk with
    bool changedElsewhere = false;  // the last write was refused for that
};

constexpr std::string_view kChangedElsewhere =
    " This record was changed at another counter - read it again. ";

RecordFileState& Records();

// A fresh start: no active record, TopRecord 0, the index sized for the capacity
// (cut to kMaxRecordCapacity) with every entry free.
void ResetCustomers(int recordCapacity);

// Loads record CurrentRecord (1 when it is 0) into the working copy.
void ReadRecord();
// A record's bytes as the file holds them (not upper-cased), for a run over many
// records that leaves the working copy alone: valid until the next read.
std::string_view ReadStoredRecord(int recordNumber);
// Customer field i and summary field i of such bytes.
inline std::string_view FieldOf(std::string_view recordBytes, int i) {
    return recordBytes.substr(kFieldOffsets[i], kFieldWidths[i]);
}
inline std::string_view SummaryOf(std::string_view recordBytes, int i) {
    return recordBytes.substr(kSummaryOffsets[i], kSummaryWidths[i]);
}
// The fields the index is made of, as the file holds them, for a run over every
// record: the working copy is left alone. Views of the bytes read, valid until the next
// read.
struct IndexFields {
    std::string_view account, name, company;
};
IndexFields ReadIndexFields(int recordNumber);
// Stores the working copy as record CurrentRecord, raises TopRecord, saves
// "toprec.dta", updates the index entry and saves the index; the record, the counters
// and the index are one change (core/change_journal.h). False when nothing was
// stored: the record number is outside 1..RecordCapacity, a file could not be
// written, or another program changed the record on the disk since this one read it
// (changedElsewhere; told by the caller once its change has let the lock go).
bool WriteRecord();
// The line a failed write is told with: kChangedElsewhere when that was the cause,
// else own (or the line of a journal left alone).
std::string WriteFailureLine(std::string_view own);
// The record's bytes on the disk noted as read, for a record about to be filled in
// anew (its working copy is not read from the disk).
void NoteRecordAsRead();

// The keep-open window for reading many records in a row: ReadRecord then reads
// through the one open channel, a large block at a time. A run that visits every
// record in no order of the file (the index's sorted order) reads the whole file at
// once instead: by blocks it would read a block again for nearly every record.
enum class Reading { ByBlock, WholeFile };
void OpenRecordFile(Reading reading = Reading::ByBlock);
void CloseRecordFile();

// Whole records in "record.dta" (0 when the file is missing).
int RecordFileCount();

// "toprec.dta": TopRecord and the last invoice number. Text that is not a number and
// negative numbers load as 0; TopRecord is lowered to RecordCapacity.
void LoadCounters();
bool SaveCounters();
// "toprec.dta" read again as another program left it; the invoice counter never goes
// back. Blocks read through a kept-open channel are read again too.
void ReloadCounters();
// TopRecord lowered to RecordCapacity when above it.
void LimitTopRecord();

// Invoice slot k (1 = A ... 4 = D) in the summary fields.
enum class SlotItem { Number, Date, Total, Balance, Tax };
constexpr int SummaryIndex(int slot, SlotItem item) {
    return item == SlotItem::Tax ? 16 + slot : 4 * slot - 3 + static_cast<int>(item);
}
inline std::string& SlotText(CustomerRecord& record, int slot, SlotItem item) {
    return record.summary[SummaryIndex(slot, item)];
}
// A slot is free when its invoice number is zero (blank counts as zero).
bool SlotIsFree(const CustomerRecord& record, int slot);

}  // namespace customers
