// The repair-tips table: "Equips" in "Remdb.dat", eight fixed-width text columns with
// one index each, and a cursor that walks the records in the order of one index.
//
// Values are CP437 bytes, kept as they are in TEXT columns of the binary collation:
// stored without their trailing blanks, cut to the column's width, and padded with
// blanks again when read. Keys compare byte by byte as unsigned bytes on that stored
// form, a key before every longer key it begins; for texts without bytes below the
// blank this is the order of the padded values. Records with equal keys follow in the
// order they were inserted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace repairtips {

enum Column { Equip, Make, Model, ModelNum, ChassisNum, Symptom, Cure, Comments };
constexpr int kColumnCount = 8;

struct ColumnInfo {
    std::string_view name;  // the table's column
    int width;
    std::string_view indexName;  // its index, as the Look-up menu names it
    std::string_view screenLabel;
    std::string_view promptLabel;
};

inline constexpr std::array<ColumnInfo, kColumnCount> kColumns = {{
    {"Equip", 20, "Equipment", "     Equipment: ", "      Equip type: "},
    {"Make", 20, "Manuf", "  Manufacturer: ", "            Make: "},
    {"Model", 20, "Size", "         Model: ", "           Model: "},
    {"ModelNum", 20, "ModNum", "       Model #: ", "         Model #: "},
    {"ChassisNum", 20, "Chassis", "     Chassis #: ", "       Chassis #: "},
    {"Symptom", 60, "Problems", "   Malfunction: ", "         Symptom: "},
    {"Cure", 60, "Fixes", "          Cure: ", "            Cure: "},
    {"Comments", 60, "Notes", "      Comments: ", "        Comments: "},
}};

constexpr std::string_view kDatabaseFile = "Remdb.dat";
constexpr std::string_view kTableName = "Equips";

// The record buffer, indexed by Column. Retrieve fills every field blank-padded to
// its width; Insert and Update take fields of any length.
struct TipRecord {
    std::array<std::string, kColumnCount> fields;
};

TipRecord BlankRecord();

// The open table and its cursor. The walk under way stays one SQLite statement that
// each move steps; a write or another index starts a new one from the current record.
struct TipsTable {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;  // prepared by OpenTable
    int index = -1;                         // Column of the current index; -1 before SetIndex
    bool atEnd = true;
    int64_t row = 0;               // rowid of the current record
    TipRecord current;             // its stored values, once its walk stopped
    sqlite3_stmt* walk = nullptr;  // the statement stepped by the next move, if any
    bool walkingBack = false;      // walk goes towards the first record
    int64_t count = 0;
    bool damaged = false;    // SQLite found the file damaged
    std::string file;        // set once the open proved the file sound
    std::string closedMark;  // what "<file>-closed" holds
};

// Opens "Equips" in fileName, creating the file when it does not exist and the table
// in an empty file or database. Fails, leaving the file exactly as it was, when it is
// not an SQLite database, is damaged, is read-only, holds other tables and no "Equips",
// or holds an "Equips" without these columns or with an index of its names on another.
// The whole file is checked only when the last run may not have closed it cleanly:
// "<fileName>-closed" holds the file's header, size and record count as CloseAll left
// them, and a file that differs, or has a journal beside it, is checked through and,
// when it passes, marked so at once. Otherwise only the schema and the first and last
// entry of the table and each index are read. An "Equips" of BLOB columns, from an
// earlier build, is turned into TEXT columns once, in one transaction.
bool OpenTable(TipsTable& table, const std::string& fileName = std::string(kDatabaseFile));
// indexName must be one of kColumns' index names, on its own column. An index that
// exists already is left as it is.
bool CreateIndex(TipsTable& table, std::string_view indexName, std::string_view columnName);
// Later moves follow that index; the current record stays current. False for a name
// that is not one of the eight.
bool SetIndex(TipsTable& table, std::string_view indexName);
std::string_view CurrentIndexName(const TipsTable& table);  // "" before SetIndex

// Moves land on a record or past the end (also when the store fails, so loops end).
// Damage met on the way lands past the end and sets Damaged.
// Before SetIndex there is no order and every move lands past the end.
// SeekAtLeast compares the key in stored form: cut to the column's width, trailing
// blanks removed; "AB" lands on the first key beginning "AB" or the next greater one.
void SeekAtLeast(TipsTable& table, std::string_view key);
void MoveFirst(TipsTable& table);
void MoveNext(TipsTable& table);  // past the end stays there
// From past the end to the last record; from the first record past the end.
void MoveBack(TipsTable& table);
bool AtEnd(const TipsTable& table);

// False, with buffer unchanged, when there is no current record.
bool Retrieve(TipsTable& table, TipRecord& buffer);
// Durable when they return true; on false the table is unchanged. Insert leaves the
// position where it was; Update keeps the updated record current, in its new place
// in the order when its key changed.
bool Insert(TipsTable& table, const TipRecord& record);
bool Update(TipsTable& table, const TipRecord& record);
int64_t RecordCount(const TipsTable& table);
// Every record in the order it was inserted, its values as stored, read in one
// statement and so from one state of the file. False when the read failed.
bool ForEachRecord(TipsTable& table, const std::function<void(const TipRecord&)>& visit);
// Inserts made one transaction: on the disk together at CommitWrites, none of them
// after RollbackWrites. False when the transaction could not be begun or committed.
bool BeginWrites(TipsTable& table);
bool CommitWrites(TipsTable& table);
void RollbackWrites(TipsTable& table);
// True once SQLite found the file damaged: every write is refused from then on, and
// CloseAll leaves the file as it is, so that the next open checks it through.
bool Damaged(const TipsTable& table);
void CloseAll(TipsTable& table);

}  // namespace repairtips
