#include "repairtips/tips_table.h"

#include <sqlite3.h>

#include <filesystem>

namespace repairtips {
namespace {

// OpenTable prepares four walks per index, then the three row statements. Every
// walk finds one (key, rowid) in the order of key, then rowid, so that equal keys
// keep their insertion order.
enum Walk { kAtLeast, kNext, kBack, kLast, kWalkCount };
constexpr int kFetch = kColumnCount * kWalkCount;
constexpr int kInsert = kFetch + 1;
constexpr int kUpdate = kFetch + 2;
constexpr int kStatementCount = kFetch + 3;

std::string StoredValue(std::string_view text, int width) {
    text = text.substr(0, width);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::string Padded(std::string value, int width) {
    value.resize(width, ' ');
    return value;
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

std::string WalkSql(Walk walk, std::string_view columnName) {
    const std::string column(columnName);
    const std::string select = "SELECT " + column + ", rowid FROM " + std::string(kTableName);
    const std::string ascending = " ORDER BY " + column + ", rowid LIMIT 1";
    const std::string descending = " ORDER BY " + column + " DESC, rowid DESC LIMIT 1";
    // Next and back: a record of the same key further on, else the nearest other key.
    switch (walk) {
        case kAtLeast:
            return select + " WHERE " + column + " >= ?1" + ascending;
        case kNext:
            return "SELECT * FROM (" + select + " WHERE " + column +
                   " = ?1 AND rowid > ?2 ORDER BY rowid LIMIT 1) UNION ALL SELECT * FROM (" +
                   select + " WHERE " + column + " > ?1" + ascending + ") LIMIT 1";
        case kBack:
            return "SELECT * FROM (" + select + " WHERE " + column +
                   " = ?1 AND rowid < ?2 ORDER BY rowid DESC LIMIT 1) UNION ALL SELECT * FROM (" +
                   select + " WHERE " + column + " < ?1" + descending + ") LIMIT 1";
        default:  // kLast
            return select + descending;
    }
}

std::string RowSql(int statement) {
    const std::string table(kTableName);
    const std::string names = EachColumn([](const std::string& name, auto) { return name; });
    switch (statement) {
        case kFetch:
            return "SELECT " + names + " FROM " + table + " WHERE rowid = ?1";
        case kInsert:
            return "INSERT INTO " + table + " (" + names + ") VALUES (" +
                   EachColumn([](auto, const std::string& parameter) { return parameter; }) + ")";
    }
    // kUpdate
    return "UPDATE " + table + " SET " +
           EachColumn([](const std::string& name, const std::string& parameter) {
               return name + " = " + parameter;
           }) +
           " WHERE rowid = ?" + std::to_string(kColumnCount + 1);
}

bool PrepareStatements(TipsTable& table) {
    table.statements.assign(kStatementCount, nullptr);
    for (int statement = 0; statement < kStatementCount; ++statement) {
        const std::string sql = statement < kFetch ? WalkSql(Walk(statement % kWalkCount),
                                                             kColumns[statement / kWalkCount].name)
                                                   : RowSql(statement);
        if (sqlite3_prepare_v3(table.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               &table.statements[statement], nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void BindBytes(sqlite3_stmt* statement, int parameter, std::string_view bytes) {
    // A null pointer would bind NULL, so an empty value is bound as an empty blob.
    if (bytes.empty()) {
        sqlite3_bind_zeroblob(statement, parameter, 0);
    } else {
        sqlite3_bind_blob(statement, parameter, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    }
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(statement, column)) : std::string();
}

bool Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first value of the first row of sql, or "" when it fails.
std::string QueryValue(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = ColumnBytes(statement, 0);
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
        "WHERE type = 'table' AND name = '" +
        std::string(kTableName) + "' COLLATE NOCASE)";
    return QueryValue(db, sql.c_str()) == "1";
}

std::string CreateTableSql() {
    return "CREATE TABLE IF NOT EXISTS " + std::string(kTableName) + " (" +
           EachColumn([](const std::string& name, auto) { return name + " BLOB NOT NULL"; }) + ")";
}

bool CountRecords(TipsTable& table) {
    const std::string count =
        QueryValue(table.db, ("SELECT count(*) FROM " + std::string(kTableName)).c_str());
    if (count.empty()) return false;
    table.count = std::stoll(count);
    return true;
}

bool FetchRow(TipsTable& table, int64_t row, TipRecord& stored) {
    if (table.db == nullptr) return false;
    sqlite3_stmt* statement = table.statements[kFetch];
    sqlite3_bind_int64(statement, 1, row);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    for (int column = 0; found && column < kColumnCount; ++column) {
        stored.fields[column] = ColumnBytes(statement, column);
    }
    sqlite3_reset(statement);
    return found;
}

// Runs a walk of the current index from key (and the current row) and lands on the
// record it finds, or past the end.
void Land(TipsTable& table, Walk walk, const std::string& key) {
    table.atEnd = true;
    if (table.db == nullptr || table.index < 0) return;
    sqlite3_stmt* statement = table.statements[table.index * kWalkCount + walk];
    const int parameters = sqlite3_bind_parameter_count(statement);
    if (parameters >= 1) BindBytes(statement, 1, key);
    if (parameters >= 2) sqlite3_bind_int64(statement, 2, table.row);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        table.atEnd = false;
        table.key = ColumnBytes(statement, 0);
        table.row = sqlite3_column_int64(statement, 1);
    }
    sqlite3_reset(statement);
}

// Insert or update with the record's stored values; true when it changed one row.
bool Write(TipsTable& table, int statementSlot, const TipRecord& record) {
    if (table.db == nullptr) return false;
    sqlite3_stmt* statement = table.statements[statementSlot];
    for (int column = 0; column < kColumnCount; ++column) {
        BindBytes(statement, column + 1,
                  StoredValue(record.fields[column], kColumns[column].width));
    }
    if (sqlite3_bind_parameter_count(statement) > kColumnCount) {
        sqlite3_bind_int64(statement, kColumnCount + 1, table.row);
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(table.db) == 1;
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
    // An existing file is never created anew, and nothing is written to it before it
    // proved to be a sound database, empty or with an "Equips" that has these
    // columns. A rollback journal, not a write-ahead log: once a change returns it is
    // in "Remdb.dat" itself, so a copy or a restore of that one file holds what was
    // saved.
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    const bool opened = sqlite3_open_v2(fileName.c_str(), &table.db, flags, nullptr) == SQLITE_OK &&
                        sqlite3_db_readonly(table.db, "main") == 0 &&
                        QueryValue(table.db, "PRAGMA quick_check(1)") == "ok" &&
                        IsTipsDatabase(table.db) && Exec(table.db, "PRAGMA synchronous = FULL") &&
                        Exec(table.db, CreateTableSql()) && PrepareStatements(table) &&
                        Exec(table.db, "PRAGMA journal_mode = DELETE") && CountRecords(table);
    if (!opened) CloseAll(table);
    return opened;
}

bool CreateIndex(TipsTable& table, std::string_view indexName, std::string_view columnName) {
    const int column = IndexColumn(indexName);
    if (table.db == nullptr || column < 0 || kColumns[column].name != columnName) return false;
    return Exec(table.db, "CREATE INDEX IF NOT EXISTS " + std::string(kColumns[column].indexName) +
                              " ON " + std::string(kTableName) + " (" +
                              std::string(kColumns[column].name) + ")");
}

bool SetIndex(TipsTable& table, std::string_view indexName) {
    const int column = IndexColumn(indexName);
    if (column < 0) return false;
    table.index = column;
    TipRecord stored;
    if (!table.atEnd && FetchRow(table, table.row, stored)) {
        table.key = stored.fields[column];
    } else {
        table.atEnd = true;
    }
    return true;
}

std::string_view CurrentIndexName(const TipsTable& table) {
    return table.index < 0 ? std::string_view() : kColumns[table.index].indexName;
}

void SeekAtLeast(TipsTable& table, std::string_view key) {
    const int width = table.index < 0 ? 0 : kColumns[table.index].width;
    Land(table, kAtLeast, StoredValue(key, width));
}

void MoveFirst(TipsTable& table) {
    Land(table, kAtLeast, "");
}

void MoveNext(TipsTable& table) {
    if (!table.atEnd) Land(table, kNext, table.key);
}

void MoveBack(TipsTable& table) {
    Land(table, table.atEnd ? kLast : kBack, table.key);
}

bool AtEnd(const TipsTable& table) {
    return table.atEnd;
}

bool Retrieve(TipsTable& table, TipRecord& buffer) {
    TipRecord stored;
    if (table.atEnd || !FetchRow(table, table.row, stored)) return false;
    for (int column = 0; column < kColumnCount; ++column) {
        buffer.fields[column] = Padded(std::move(stored.fields[column]), kColumns[column].width);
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
    table.key = StoredValue(record.fields[table.index], kColumns[table.index].width);
    return true;
}

int64_t RecordCount(const TipsTable& table) {
    return table.count;
}

void CloseAll(TipsTable& table) {
    for (sqlite3_stmt* statement : table.statements) sqlite3_finalize(statement);
    sqlite3_close(table.db);
    table = TipsTable();
}

}  // namespace repairtips
