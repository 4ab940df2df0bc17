#include "repairtips/tips_table.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/durable_files.h"
#include "core/items.h"

namespace repairtips {
namespace {

// Another remedex on the same folder holds the database for a moment while it writes:
// SQLite's own locking waits that long for it before a step fails.
constexpr int kBusyTimeoutMs = 5000;

// OpenTable prepares three walks per index, then the two writes. Every walk visits
// (key, rowid) in order of key, then rowid, so that equal keys keep their insertion
// order: a seek from a key, and the records after or before one record, which is
// how a walk goes on after a write or a change of direction.
enum Walk { kSeek, kAfter, kBefore, kWalkCount };
constexpr int kInsert = kColumnCount * kWalkCount;
constexpr int kUpdate = kInsert + 1;
constexpr int kStatementCount = kUpdate + 1;

// SQLite's file header; its change counter moves with every write to the file.
constexpr size_t kHeaderBytes = 100;

std::string StoredValue(std::string_view text, int width) {
    text = text.substr(0, width);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

int IndexColumn(std::string_view indexName) {
    for (int column = 0; column < kColumnCount; ++column) {
        if (kColumns[column].indexName == indexName) return column;
    }
    return -1;
}

// entry(name, "?n") for every column n, joined by commas.
template <typename Entry>
std::string EachColumn(Entry entry) {
    std::string list;
    for (int column = 0; column < kColumnCount; ++column) {
        if (column > 0) list += ", ";
        list += entry(std::string(kColumns[column].name), "?" + std::to_string(column + 1));
    }
    return list;
}

std::string ColumnNames() {
    return EachColumn([](const std::string& name, auto) { return name; });
}

// Rows of rowid and the eight values.
std::string WalkSql(Walk walk, std::string_view columnName) {
    const std::string column(columnName);
    const std::string select =
        "SELECT rowid, " + ColumnNames() + " FROM " + std::string(kTableName) + " WHERE ";
    const std::string ascending = " ORDER BY " + column + ", rowid";
    const std::string descending = " ORDER BY " + column + " DESC, rowid DESC";
    switch (walk) {
        case kSeek:
            return select + column + " >= ?1" + ascending;
        case kAfter:
            return select + column + " = ?1 AND rowid > ?2 UNION ALL " + select + column + " > ?1" +
                   ascending;
        default:  // kBefore
            return select + column + " = ?1 AND rowid < ?2 UNION ALL " + select + column + " < ?1" +
                   descending;
    }
}

std::string WriteSql(int statement) {
    const std::string table(kTableName);
    if (statement == kInsert) {
        return "INSERT INTO " + table + " (" + ColumnNames() + ") VALUES (" +
               EachColumn([](auto, const std::string& parameter) { return parameter; }) + ")";
    }
    return "UPDATE " + table + " SET " +
           EachColumn([](const std::string& name, const std::string& parameter) {
               return name + " = " + parameter;
           }) +
           " WHERE rowid = ?" + std::to_string(kColumnCount + 1);
}

// The table as this store makes it, and as earlier builds made it, with BLOB columns.
// SQLite keeps these texts in its schema, without "IF NOT EXISTS".
std::string TableSql(std::string_view type) {
    return "CREATE TABLE " + std::string(kTableName) + " (" +
           EachColumn(
               [type](const std::string& name, auto) { return name + " " + std::string(type); }) +
           ")";
}
const std::string kTextTable = TableSql("TEXT COLLATE BINARY NOT NULL");
const std::string kBlobTable = TableSql("BLOB NOT NULL");

std::string IndexSql(int column) {
    return "CREATE INDEX " + std::string(kColumns[column].indexName) + " ON " +
           std::string(kTableName) + " (" + std::string(kColumns[column].name) + ")";
}

bool PrepareStatements(TipsTable& table) {
    table.statements.assign(kStatementCount, nullptr);
    for (int statement = 0; statement < kStatementCount; ++statement) {
        const std::string sql = statement < kInsert ? WalkSql(Walk(statement % kWalkCount),
                                                              kColumns[statement / kWalkCount].name)
                                                    : WriteSql(statement);
        if (sqlite3_prepare_v3(table.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               &table.statements[statement], nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void BindText(sqlite3_stmt* statement, int parameter, std::string_view text) {
    // A null pointer would bind NULL.
    sqlite3_bind_text(statement, parameter, text.empty() ? "" : text.data(), int(text.size()),
                      SQLITE_TRANSIENT);
}

// Valid until the statement steps or resets.
std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return {bytes ? bytes : "", size_t(sqlite3_column_bytes(statement, column))};
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first value of the first row of sql, text bound to ?1 when given; nullopt when
// there is no row or the query fails.
std::optional<std::string> QueryValue(sqlite3* db, const std::string& sql,
                                      std::optional<std::string_view> text = std::nullopt) {
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        if (text) BindText(statement, 1, *text);
        if (sqlite3_step(statement) == SQLITE_ROW) value = ColumnBytes(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

bool IsReadOnlyFile(const std::filesystem::file_status& status) {
    // Also for root, who could write it anyway.
    return (status.permissions() & std::filesystem::perms::owner_write) ==
           std::filesystem::perms::none;
}

// An empty database becomes the tips table; one that holds anything but no "Equips"
// is another program's and is not written to. The name compares without case, as
// SQLite's table names do.
bool IsTipsDatabase(sqlite3* db) {
    const std::string sql =
        "SELECT NOT EXISTS (SELECT 1 FROM sqlite_schema) OR EXISTS (SELECT 1 FROM sqlite_schema "
        "WHERE type = 'table' AND name = ?1 COLLATE NOCASE)";
    return QueryValue(db, sql, kTableName) == "1";
}

// The schema's text of the table or index of that name, nullopt when there is none.
std::optional<std::string> SchemaSql(sqlite3* db, std::string_view name) {
    return QueryValue(db, "SELECT sql FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE", name);
}

// The values as they are, in TEXT columns, in one transaction: rowids, and so the
// order of equal keys, stay, and the indexes are made anew.
bool ConvertToText(sqlite3* db) {
    const std::string table(kTableName), old = std::string(kTableName) + "Blob";
    std::string sql =
        "BEGIN IMMEDIATE; ALTER TABLE " + table + " RENAME TO " + old + "; " + kTextTable +
        "; INSERT INTO " + table + " (rowid, " + ColumnNames() + ") SELECT rowid, " +
        EachColumn([](const std::string& name, auto) { return "CAST(" + name + " AS TEXT)"; }) +
        " FROM " + old + "; DROP TABLE " + old + "; ";
    for (int column = 0; column < kColumnCount; ++column) sql += IndexSql(column) + "; ";
    if (Exec(db, sql + "COMMIT")) return true;
    Exec(db, "ROLLBACK");
    return false;
}

// "Equips" made, or as this store or an earlier build made it; each of the eight
// indexes absent or as CreateIndex makes it.
bool FitTable(sqlite3* db) {
    const std::optional<std::string> table = SchemaSql(db, kTableName);
    const bool fits = !table                 ? Exec(db, kTextTable)
                      : *table == kBlobTable ? ConvertToText(db)
                                             : *table == kTextTable;
    for (int column = 0; fits && column < kColumnCount; ++column) {
        const std::optional<std::string> index = SchemaSql(db, kColumns[column].indexName);
        if (index && *index != IndexSql(column)) return false;
    }
    return fits;
}

// What every open checks of the records, cheaply: the first and last entry of the
// table and of each index, which reads their pages from the root down to both ends.
bool EndsReadable(sqlite3* db) {
    const std::string table(kTableName);
    auto ends = [&](const std::string& key, const std::string& from) {
        return QueryValue(db, "SELECT (SELECT min(" + key + ") FROM " + from + "), (SELECT max(" +
                                  key + ") FROM " + from + ")")
            .has_value();
    };
    if (!ends("rowid", table)) return false;
    for (int column = 0; column < kColumnCount; ++column) {
        const std::string index(kColumns[column].indexName);
        if (SchemaSql(db, index) &&
            !ends(std::string(kColumns[column].name), table + " INDEXED BY " + index)) {
            return false;
        }
    }
    return true;
}

bool CountRecords(TipsTable& table) {
    const std::optional<std::string> count =
        QueryValue(table.db, "SELECT count(*) FROM " + std::string(kTableName));
    if (!count) return false;
    table.count = std::stoll(*count);
    return true;
}

// --- the mark of a clean close ---

std::string ClosedMarkPath(const std::string& file) {
    return file + "-closed";
}

bool HasJournal(const std::string& file) {
    return core::FileExists(file + "-journal") || core::FileExists(file + "-wal");
}

// The file's header and its size in decimal, "" when it is shorter than a header or has
// a journal beside it that SQLite would still roll back or play into it.
std::string SettledState(const std::string& file) {
    if (HasJournal(file)) return "";
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    std::string header(kHeaderBytes, '\0');
    in.seekg(0);
    in.read(header.data(), kHeaderBytes);
    if (in.gcount() != std::streamsize(kHeaderBytes)) return "";
    return header + std::to_string(size) + " ";
}

// What "<file>-closed" holds after a clean close: the settled state, then the count.
std::string ClosedMark(const std::string& file, int64_t count) {
    const std::string state = SettledState(file);
    return state.empty() ? "" : state + std::to_string(count);
}

// The record count at the last clean close when the file is still as that close left
// it; nullopt when it may have been written since.
std::optional<int64_t> CountAtCleanClose(const std::string& file, const std::string& mark) {
    const std::string state = SettledState(file);
    if (state.empty() || mark.size() <= state.size() || mark.compare(0, state.size(), state)) {
        return std::nullopt;
    }
    int64_t count = 0;
    const char* end = mark.data() + mark.size();
    const auto [last, error] = std::from_chars(mark.data() + state.size(), end, count);
    if (error != std::errc() || last != end || count < 0) return std::nullopt;
    return count;
}

// The mark written when it differs from what "<file>-closed" holds.
void KeepMark(TipsTable& table, const std::string& mark) {
    if (mark != table.closedMark && core::ReplaceFile(ClosedMarkPath(table.file), mark)) {
        table.closedMark = mark;
    }
}

// --- the cursor ---

// Every result of the store passes here: damage is kept, and writes stop for good.
bool Succeeded(TipsTable& table, int result, int expected) {
    if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB) table.damaged = true;
    return result == expected;
}

// A value of the current record: the walk's row while it goes on, which spares a
// copy for every step, else the values kept when it stopped.
std::string_view CurrentValue(const TipsTable& table, int column) {
    return table.walk ? ColumnBytes(table.walk, column + 1) : table.current.fields[column];
}

// Ends the walk under way, keeping the values of the record it is on; the next move
// starts a new walk from that record.
void StopWalk(TipsTable& table) {
    if (table.walk == nullptr) return;
    for (int column = 0; !table.atEnd && column < kColumnCount; ++column) {
        table.current.fields[column] = CurrentValue(table, column);
    }
    sqlite3_reset(table.walk);
    table.walk = nullptr;
}

// Lands on the walk's next record, or past the end when it has none.
void Step(TipsTable& table) {
    table.atEnd = !Succeeded(table, sqlite3_step(table.walk), SQLITE_ROW);
    if (table.atEnd) {
        StopWalk(table);
    } else {
        table.row = sqlite3_column_int64(table.walk, 0);
    }
}

// Starts a walk of the current index from key (and the current row) and lands on its
// first record. Without a key the walk starts above every text, from an empty blob,
// which SQLite sorts after them all.
void StartWalk(TipsTable& table, Walk walk, std::optional<std::string> key) {
    StopWalk(table);
    table.atEnd = true;
    if (table.db == nullptr || table.index < 0) return;
    table.walk = table.statements[table.index * kWalkCount + walk];
    table.walkingBack = walk == kBefore;
    if (key) {
        BindText(table.walk, 1, *key);
    } else {
        sqlite3_bind_zeroblob(table.walk, 1, 0);
    }
    if (walk != kSeek) sqlite3_bind_int64(table.walk, 2, table.row);
    Step(table);
}

// From the current record on, in the walk's direction.
void ResumeWalk(TipsTable& table, Walk walk) {
    StartWalk(table, walk, std::string(CurrentValue(table, table.index)));
}

// Insert or update with the record's stored values; true when it changed one row.
bool Write(TipsTable& table, int statementSlot, const TipRecord& record) {
    if (table.db == nullptr || table.damaged) return false;
    StopWalk(table);  // a read under way would hold the write's transaction open
    sqlite3_stmt* statement = table.statements[statementSlot];
    for (int column = 0; column < kColumnCount; ++column) {
        BindText(statement, column + 1, StoredValue(record.fields[column], kColumns[column].width));
    }
    if (statementSlot == kUpdate) sqlite3_bind_int64(statement, kColumnCount + 1, table.row);
    const bool done =
        Succeeded(table, sqlite3_step(statement), SQLITE_DONE) && sqlite3_changes(table.db) == 1;
    sqlite3_reset(statement);
    return done;
}

}  // namespace

TipRecord BlankRecord() {
    TipRecord record;
    for (int column = 0; column < kColumnCount; ++column) {
        record.fields[column] = std::string(kColumns[column].width, ' ');
    }
    return record;
}

bool OpenTable(TipsTable& table, const std::string& fileName) {
    CloseAll(table);
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    const bool exists = std::filesystem::exists(status);
    if (exists && IsReadOnlyFile(status)) return false;
    table.closedMark = core::ReadWholeFile(ClosedMarkPath(fileName));
    const std::optional<int64_t> cleanCount =
        exists ? CountAtCleanClose(fileName, table.closedMark) : std::nullopt;
    // An existing file is never created anew, and nothing is written to it before it
    // proved to be a sound database (checked through, or as a clean close left it),
    // empty or with an "Equips" of these columns. A
    // rollback journal, not a write-ahead log: once a change returns it is in
    // "Remdb.dat" itself, so a copy or a restore of that one file holds what was saved.
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    const bool opened = sqlite3_open_v2(fileName.c_str(), &table.db, flags, nullptr) == SQLITE_OK &&
                        sqlite3_busy_timeout(table.db, kBusyTimeoutMs) == SQLITE_OK &&
                        sqlite3_db_readonly(table.db, "main") == 0 &&
                        (cleanCount || QueryValue(table.db, "PRAGMA quick_check(1)") == "ok") &&
                        IsTipsDatabase(table.db) && Exec(table.db, "PRAGMA synchronous = FULL") &&
                        Exec(table.db, "PRAGMA journal_mode = DELETE") && FitTable(table.db) &&
                        EndsReadable(table.db) && PrepareStatements(table) &&
                        (cleanCount ? (table.count = *cleanCount, true) : CountRecords(table));
    if (!opened) {
        CloseAll(table);
        return false;
    }
    table.file = fileName;
    // Marked at once: a file last written by another program is checked through at
    // this start only, also when this run ends without a close.
    if (!cleanCount) KeepMark(table, ClosedMark(fileName, table.count));
    return true;
}

bool CreateIndex(TipsTable& table, std::string_view indexName, std::string_view columnName) {
    const int column = IndexColumn(indexName);
    if (table.db == nullptr || column < 0 || kColumns[column].name != columnName) return false;
    if (SchemaSql(table.db, indexName)) return true;
    StopWalk(table);
    return !table.damaged && Exec(table.db, IndexSql(column));
}

bool SetIndex(TipsTable& table, std::string_view indexName) {
    const int column = IndexColumn(indexName);
    if (column < 0) return false;
    StopWalk(table);
    table.index = column;
    return true;
}

std::string_view CurrentIndexName(const TipsTable& table) {
    return table.index < 0 ? std::string_view() : kColumns[table.index].indexName;
}

void SeekAtLeast(TipsTable& table, std::string_view key) {
    const int width = table.index < 0 ? 0 : kColumns[table.index].width;
    StartWalk(table, kSeek, StoredValue(key, width));
}

void MoveFirst(TipsTable& table) {
    StartWalk(table, kSeek, "");
}

void MoveNext(TipsTable& table) {
    if (table.atEnd) return;
    if (table.walk != nullptr && !table.walkingBack) {
        Step(table);
    } else {
        ResumeWalk(table, kAfter);
    }
}

void MoveBack(TipsTable& table) {
    if (table.atEnd) {
        StartWalk(table, kBefore, std::nullopt);
    } else if (table.walk != nullptr && table.walkingBack) {
        Step(table);
    } else {
        ResumeWalk(table, kBefore);
    }
}

bool AtEnd(const TipsTable& table) {
    return table.atEnd;
}

bool Retrieve(TipsTable& table, TipRecord& buffer) {
    if (table.atEnd) return false;
    for (int column = 0; column < kColumnCount; ++column) {
        std::string& field = buffer.fields[column];
        field = CurrentValue(table, column);
        field.resize(kColumns[column].width, ' ');
    }
    return true;
}

bool Insert(TipsTable& table, const TipRecord& record) {
    if (!Write(table, kInsert, record)) return false;
    ++table.count;
    return true;
}

bool Update(TipsTable& table, const TipRecord& record) {
    if (table.atEnd || !Write(table, kUpdate, record)) return false;
    for (int column = 0; column < kColumnCount; ++column) {
        table.current.fields[column] = StoredValue(record.fields[column], kColumns[column].width);
    }
    return true;
}

int64_t RecordCount(const TipsTable& table) {
    return table.count;
}

bool ForEachRecord(TipsTable& table, const std::function<void(const TipRecord&)>& visit) {
    if (table.db == nullptr) return false;
    StopWalk(table);
    sqlite3_stmt* statement = nullptr;
    const std::string sql =
        "SELECT " + ColumnNames() + " FROM " + std::string(kTableName) + " ORDER BY rowid";
    if (sqlite3_prepare_v2(table.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return false;
    TipRecord record;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < kColumnCount; ++column)
            record.fields[column] = ColumnBytes(statement, column);
        visit(record);
    }
    sqlite3_finalize(statement);
    return Succeeded(table, result, SQLITE_DONE);
}

bool BeginWrites(TipsTable& table) {
    if (table.db == nullptr || table.damaged) return false;
    StopWalk(table);
    return Exec(table.db, "BEGIN IMMEDIATE");
}

bool CommitWrites(TipsTable& table) {
    return Exec(table.db, "COMMIT");
}

void RollbackWrites(TipsTable& table) {
    Exec(table.db, "ROLLBACK");
    CountRecords(table);
}

bool Damaged(const TipsTable& table) {
    return table.damaged;
}

void CloseAll(TipsTable& table) {
    StopWalk(table);
    for (sqlite3_stmt* statement : table.statements) sqlite3_finalize(statement);
    const bool closed = sqlite3_close(table.db) == SQLITE_OK;
    if (closed && !table.file.empty()) {
        // Damage empties the mark, so that the next open checks the file through.
        KeepMark(table, table.damaged ? "" : ClosedMark(table.file, table.count));
    }
    table = TipsTable();
}

}  // namespace repairtips
