// The customer index: one 8-byte entry per record number, kept in memory for the
// whole run, so that names and account numbers are found without reading every
// record. "nameindx.dat" holds it between runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "customers/record_file.h"

namespace customers {

constexpr std::string_view kIndexFile = "nameindx.dat";
constexpr char kFreeMark = '~';

// The file image of an entry is these 8 bytes in this order, little-endian.
struct IndexEntry {
    int16_t recordNumber = 0;        // 0 in an entry never filled
    char key[2] = {kFreeMark, ' '};  // initials of NAME and COMPANY; "~" = free
    float account = 0;               // ACCOUNT # as a number, 0 when it is none
};
static_assert(sizeof(IndexEntry) == 8);

struct CustomerIndex {
    std::vector<IndexEntry> entries;  // positions 1..RecordCapacity; element 0 unused
    // By record number, the first position naming it (0 for none), so that a write
    // finds its entry without walking the index: the statements and the interest run
    // leave the index sorted by key, where a position is not a record number.
    std::vector<int> positions;
    // FindNextMatch walks down from searchPosition (1..TopRecord + 1) while a search
    // is started; a new look-up clears searchStarted to begin again at the top.
    int searchPosition = 0;
    bool searchStarted = false;
};

CustomerIndex& Index();

// Key of entries 1..RecordCapacity := "~".
void MarkAllFree();
// Entries 1..TopRecord from "nameindx.dat" when it is what SaveIndex writes: the
// entries of positions 1..TopRecord, 8 bytes each with no header, so exactly
// 8 x TopRecord bytes, and no entry naming a record outside 0..TopRecord or one record
// twice (0 marks an entry never filled and may repeat). Otherwise false, with the
// entries untouched: the index is to be rebuilt. The caller deletes the file afterwards.
bool LoadIndex();
// Entries 1..TopRecord to "nameindx.dat"; false when the file could not be written.
bool SaveIndex();
// The same without a word on the screen.
bool SaveIndexFile();
// The entry of the record written into "nameindx.dat" as the disk holds it, grown to
// TopRecord, in the change under way: every change of a record keeps the file current
// for the other programs on the folder, whatever this program's index holds of
// theirs. In place where the file has its position; otherwise the file is cut to
// TopRecord, and one that is not an index, or has no place for the entry, is made again
// from "record.dta" in the order of the records. Once in a change: a second would not
// fit the first.
bool SaveIndexEntry(int recordNumber, const IndexEntry& entry);
// The entry of CurrentRecord as the working copy makes it.
IndexEntry CurrentEntry();
// "toprec.dta" and the index read again as another program left them, the index from
// its file or, where that is not its image, from "record.dta"; the working copy stays.
void ReloadCustomers();
// Entries 1..TopRecord from "record.dta", read in one pass with the file kept open.
void RebuildIndex();
// The table of positions made again from the entries, after they were reordered.
void RenewPositions();
// The entry of CurrentRecord from the working copy.
void UpdateEntry();
// Marks the entry of a deleted record free.
void FreeEntry(int recordNumber);
// The next record, below the last one examined, whose account equals the entry's
// number or, for a name, whose NAME or COMPANY begins with it. Sets CurrentRecord
// (0 when none is left) and tells whether one was found. Free entries never match.
bool FindNextMatch(std::string_view entry);

}  // namespace customers
