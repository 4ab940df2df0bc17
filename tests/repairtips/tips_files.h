// "Remdb.dat" files made past the store: one as builds before TEXT columns made it,
// and one damaged in a page that only a walk over the records reads.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "repairtips/tips_table.h"

namespace repairtips {

// While it stands, the tables opened take SQLite's busy waits without sleeping: SQLite
// counts its timeout by the sleeps it asks for, so a refusal comes at once.
class SleeplessSqlite {
  public:
    SleeplessSqlite() {
        vfs_ = *sqlite3_vfs_find(nullptr);
        vfs_.zName = "sleepless";
        vfs_.xSleep = [](sqlite3_vfs*, int microseconds) { return microseconds; };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SleeplessSqlite() { sqlite3_vfs_unregister(&vfs_); }
    SleeplessSqlite(const SleeplessSqlite&) = delete;
    SleeplessSqlite& operator=(const SleeplessSqlite&) = delete;

  private:
    sqlite3_vfs vfs_{};
};

// The records in this order in a new "Remdb.dat" with BLOB columns and the eight
// indexes, each value cut to its width and without trailing blanks, as those builds
// stored them; an empty value is an empty blob.
inline void WriteBlobDatabase(const std::vector<TipRecord>& records) {
    std::filesystem::remove("Remdb.dat");
    sqlite3* db = nullptr;
    sqlite3_open("Remdb.dat", &db);
    sqlite3_exec(db,
                 "CREATE TABLE Equips (Equip BLOB NOT NULL, Make BLOB NOT NULL, Model BLOB NOT "
                 "NULL, ModelNum BLOB NOT NULL, ChassisNum BLOB NOT NULL, Symptom BLOB NOT NULL, "
                 "Cure BLOB NOT NULL, Comments BLOB NOT NULL); "
                 "CREATE INDEX Equipment ON Equips (Equip); CREATE INDEX Notes ON Equips "
                 "(Comments); CREATE INDEX Problems ON Equips (Symptom); CREATE INDEX Manuf ON "
                 "Equips (Make); CREATE INDEX Size ON Equips (Model); CREATE INDEX ModNum ON "
                 "Equips (ModelNum); CREATE INDEX Chassis ON Equips (ChassisNum); CREATE INDEX "
                 "Fixes ON Equips (Cure)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Equips VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                       &insert, nullptr);
    for (const TipRecord& record : records) {
        for (int column = 0; column < kColumnCount; ++column) {
            std::string value = record.fields[column].substr(0, kColumns[column].width);
            value.erase(value.find_last_not_of(' ') + 1);
            sqlite3_bind_blob(insert, column + 1, value.data(), int(value.size()),
                              SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// count tips, each of its own make "MAKE0000" on, in one transaction, closed cleanly
// by the store.
inline void WriteNumberedTips(int count) {
    std::filesystem::remove("Remdb.dat");
    TipsTable table;
    OpenTable(table, "Remdb.dat");
    for (const ColumnInfo& column : kColumns) CreateIndex(table, column.indexName, column.name);
    sqlite3_exec(table.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int n = 0; n < count; ++n) {
        char number[12];
        std::snprintf(number, sizeof number, "%04d", n);
        TipRecord record = BlankRecord();
        record.fields[Make] = std::string("MAKE") + number;
        record.fields[Cure] = std::string("CURE") + number;
        record.fields[Comments] = std::string("NOTE") + number;
        Insert(table, record);
    }
    sqlite3_exec(table.db, "COMMIT", nullptr, nullptr, nullptr);
    CloseAll(table);
}

// The bytes of a file of WriteNumberedTips with the table page holding tip n
// overwritten: the page where its cure and comment lie side by side, as only a record
// of the table holds them.
inline std::string DamagedAtTip(std::string bytes, int n) {
    char number[12];
    std::snprintf(number, sizeof number, "%04d", n);
    const size_t at = bytes.find(std::string("CURE") + number + "NOTE" + number);
    const size_t pageSize = size_t(uint8_t(bytes[16])) << 8 | uint8_t(bytes[17]);
    if (at == std::string::npos || pageSize == 0) return bytes;
    bytes.replace(at / pageSize * pageSize, pageSize, std::string(pageSize, '\xa5'));
    return bytes;
}

}  // namespace repairtips
