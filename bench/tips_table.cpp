// The repair-tips table at 100,000 tips, each beside its baseline in SQLite itself: a
// look-up (seek and 20 records) on each index beside reading the same rows by one
// statement, one durable insert beside a plain insert into a table without indexes,
// the record count beside count(*), the open from 10,000 to 1,000,000 tips and after
// another program's write beside a plain open that reads the schema, and the file size per 1,000
// tips beside the bytes of their values.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "baseline.h"
#include "repairtips/tips_table.h"
#include "shop_generator/shop_generator.h"

namespace {

using namespace repairtips;

constexpr int kTips = 100000;

using shop_generator::TipMaker;

// A table of count tips in a temporary directory, made once for all benchmarks by the
// generator (the indexes first, so that they grow by inserts as a shop's do), then
// opened. The measured inserts each commit on their own.
struct Fixture {
    explicit Fixture(int count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tipsbench.XXXXXX").string();
        directory = mkdtemp(pattern.data());
        file = (directory / std::string(kDatabaseFile)).string();
        shop_generator::MakeTips(directory.string(), count);
        OpenTable(table, file);
        for (int n = 0; n < count; ++n) maker.Next();  // the inserts go on with new tips
    }
    ~Fixture() {
        CloseAll(table);
        std::filesystem::remove_all(directory);
    }
    // Closed, so that everything is in the file, and opened again.
    void Reopen() {
        CloseAll(table);
        OpenTable(table, file);
    }

    std::filesystem::path directory;
    std::string file;
    TipMaker maker;
    TipsTable table;
};

Fixture& Tips(int count = kTips) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& fixture = fixtures[count];
    if (!fixture) fixture = std::make_unique<Fixture>(count);
    return *fixture;
}

// SQLite's rows from one prepared statement, every value copied out.
class Rows {
  public:
    Rows(sqlite3* db, const std::string& sql) {
        sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    }
    ~Rows() { sqlite3_finalize(statement_); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    // Up to count rows after binding key to ?1 (none without a key).
    void Read(const std::string* key, int count) {
        if (key) sqlite3_bind_text(statement_, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
        for (int rows = 0; rows < count && sqlite3_step(statement_) == SQLITE_ROW; ++rows) {
            for (int field = 0; field < sqlite3_column_count(statement_); ++field) {
                value_.assign(static_cast<const char*>(sqlite3_column_blob(statement_, field)),
                              sqlite3_column_bytes(statement_, field));
                benchmark::DoNotOptimize(value_.data());
            }
        }
        sqlite3_reset(statement_);
    }

  private:
    sqlite3_stmt* statement_ = nullptr;
    std::string value_;
};

// The same 21 rows, from the same keys, by one statement stepped on the same
// connection. No walk of the store is under way meanwhile: it would keep SQLite's read
// transaction, and its locks, open for this one.
void BM_SeekAnd20Records(benchmark::State& state) {
    Fixture& tips = Tips();
    const ColumnInfo& column = kColumns[state.range(0)];
    SetIndex(tips.table, column.indexName);
    const std::string name(column.name);
    std::string sql = "SELECT rowid";
    for (const ColumnInfo& each : kColumns) sql += ", " + std::string(each.name);
    sql += " FROM " + std::string(kTableName) + " WHERE " + name + " >= ?1 ORDER BY " + name +
           ", rowid";
    Rows rows(tips.table.db, sql);
    TipMaker keys;
    TipRecord buffer;
    std::string key;
    AgainstBaseline(
        state,
        [&] {
            SeekAtLeast(tips.table, key);
            for (int step = 0; step < 20 && !AtEnd(tips.table); ++step) {
                Retrieve(tips.table, buffer);
                MoveNext(tips.table);
            }
            benchmark::DoNotOptimize(buffer);
        },
        [&] { rows.Read(&key, 21); },
        [&] { key = keys.Next().fields[state.range(0)].substr(0, 2); },
        [&] { SetIndex(tips.table, column.indexName); });
    state.SetLabel(std::string(column.indexName));
}
BENCHMARK(BM_SeekAnd20Records)
    ->DenseRange(0, kColumnCount - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The plain insert: the same values into a table of the same columns without indexes,
// in a file of its own with the store's durability.
void BM_Insert(benchmark::State& state) {
    Fixture& tips = Tips();
    sqlite3* plain = nullptr;
    const std::string file = (tips.directory / "plain.db").string();
    sqlite3_open(file.c_str(), &plain);
    std::string columns, values;
    for (int column = 0; column < kColumnCount; ++column) {
        columns += std::string(column ? ", " : "") + std::string(kColumns[column].name);
        values += (column ? ", ?" : "?") + std::to_string(column + 1);
    }
    sqlite3_exec(plain,
                 ("PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE; CREATE TABLE IF NOT "
                  "EXISTS Plain (" +
                  columns + ")")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(plain, ("INSERT INTO Plain VALUES (" + values + ")").c_str(), -1, &insert,
                       nullptr);
    TipRecord record;
    AgainstBaseline(
        state,
        [&] {
            if (!Insert(tips.table, record)) state.SkipWithError("insert failed");
        },
        [&] {
            for (int column = 0; column < kColumnCount; ++column) {
                sqlite3_bind_text(insert, column + 1, record.fields[column].data(),
                                  int(record.fields[column].size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("plain insert failed");
            sqlite3_reset(insert);
        },
        [&] { record = tips.maker.Next(); });
    sqlite3_finalize(insert);
    sqlite3_close(plain);
}
BENCHMARK(BM_Insert)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RecordCount(benchmark::State& state) {
    Fixture& tips = Tips();
    Rows count(tips.table.db, "SELECT count(*) FROM " + std::string(kTableName));
    AgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(RecordCount(tips.table)); },
        [&] { count.Read(nullptr, 1); });
}
// The count is kept, count(*) walks the table: the turns are fixed, as the baseline
// would otherwise run for each of the millions that the count's own time asks for.
BENCHMARK(BM_RecordCount)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The plain open: the file opened and its schema read.
void PlainOpen(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Rows(db, "SELECT * FROM sqlite_schema").Read(nullptr, 100);
    sqlite3_close(db);
}

// The open of a file closed cleanly, at 10,000 to 1,000,000 tips: it should not grow
// with them.
void BM_OpenTable(benchmark::State& state) {
    Fixture& tips = Tips(int(state.range(0)));
    AgainstBaseline(
        state,
        [&] {
            if (!OpenTable(tips.table, tips.file)) state.SkipWithError("open failed");
        },
        [&] { PlainOpen(tips.file); }, [&] { CloseAll(tips.table); });
}
BENCHMARK(BM_OpenTable)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Another program's write, and the start that follows the one which checked the file
// through and then ended without a close, as when its terminal was closed.
void WriteAndOpenOnce(const std::string& file, benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "UPDATE Equips SET Model = Model || 'X' WHERE rowid = 1", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    const pid_t run = fork();
    if (run == 0) {
        TipsTable table;
        _exit(OpenTable(table, file) ? 0 : 1);
    }
    int status = 0;
    waitpid(run, &status, 0);
    if (status != 0) state.SkipWithError("the first open failed");
}

// The open after another program wrote to the file, at 10,000 and 100,000 tips.
void BM_OpenAfterAnotherProgramsWrite(benchmark::State& state) {
    Fixture& tips = Tips(int(state.range(0)));
    CloseAll(tips.table);
    AgainstBaseline(
        state,
        [&] {
            if (!OpenTable(tips.table, tips.file)) state.SkipWithError("open failed");
        },
        [&] { PlainOpen(tips.file); }, [&] { WriteAndOpenOnce(tips.file, state); },
        [&] { CloseAll(tips.table); });
    OpenTable(tips.table, tips.file);
}
BENCHMARK(BM_OpenAfterAnotherProgramsWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The size of the file, everything in it, per 1,000 of the tips it holds then; its
// ratio is that size over the bytes of the values stored.
void BM_FileSize(benchmark::State& state) {
    Fixture& tips = Tips();
    tips.Reopen();
    const double kilobytes = double(std::filesystem::file_size(tips.file)) / 1024;
    const double thousands = double(RecordCount(tips.table)) / 1000;
    for (auto _ : state) benchmark::DoNotOptimize(kilobytes);
    sqlite3_stmt* sum = nullptr;
    sqlite3_prepare_v2(tips.table.db,
                       ("SELECT total(length(Equip) + length(Make) + length(Model)"
                        " + length(ModelNum) + length(ChassisNum) + length(Symptom)"
                        " + length(Cure) + length(Comments)) FROM " +
                        std::string(kTableName))
                           .c_str(),
                       -1, &sum, nullptr);
    const double valueKilobytes =
        sqlite3_step(sum) == SQLITE_ROW ? sqlite3_column_double(sum, 0) / 1024 : 0;
    sqlite3_finalize(sum);
    state.counters["KB_per_1000_tips"] = kilobytes / thousands;
    state.counters["tips"] = double(RecordCount(tips.table));
    state.counters["ratio"] = valueKilobytes > 0 ? kilobytes / valueKilobytes : 0;
}
BENCHMARK(BM_FileSize)->Iterations(1);

}  // namespace
