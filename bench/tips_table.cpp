// The repair-tips table at 100,000 tips: a look-up (seek and 20 records) on each
// index beside SQLite reading the same rows by one statement, one durable insert, the
// record count, the open from 10,000 to 1,000,000 tips and after another program's
// write, and the file size per 1,000 tips.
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

void BM_SeekAnd20Records(benchmark::State& state) {
    Fixture& tips = Tips();
    const ColumnInfo& column = kColumns[state.range(0)];
    SetIndex(tips.table, column.indexName);
    TipMaker keys;
    TipRecord buffer;
    for (auto _ : state) {
        SeekAtLeast(tips.table, keys.Next().fields[state.range(0)].substr(0, 2));
        for (int step = 0; step < 20 && !AtEnd(tips.table); ++step) {
            Retrieve(tips.table, buffer);
            MoveNext(tips.table);
        }
        benchmark::DoNotOptimize(buffer);
    }
    state.SetLabel(std::string(column.indexName));
}
BENCHMARK(BM_SeekAnd20Records)->DenseRange(0, kColumnCount - 1)->Unit(benchmark::kMicrosecond);

// SQLite itself: the same 21 rows, from the same keys, by one prepared statement
// stepped on the same connection, every value copied out. No walk of the store is
// under way meanwhile: it would keep SQLite's read transaction, and its locks, open
// for this one.
void BM_OneStatement21Rows(benchmark::State& state) {
    Fixture& tips = Tips();
    const ColumnInfo& column = kColumns[state.range(0)];
    SetIndex(tips.table, column.indexName);
    const std::string name(column.name);
    std::string sql = "SELECT rowid";
    for (const ColumnInfo& each : kColumns) sql += ", " + std::string(each.name);
    sql += " FROM " + std::string(kTableName) + " WHERE " + name + " >= ?1 ORDER BY " + name +
           ", rowid";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(tips.table.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                       nullptr);
    TipMaker keys;
    TipRecord buffer;
    int64_t row = 0;
    for (auto _ : state) {
        const std::string key = keys.Next().fields[state.range(0)].substr(0, 2);
        sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        for (int rows = 0; rows < 21 && sqlite3_step(statement) == SQLITE_ROW; ++rows) {
            row = sqlite3_column_int64(statement, 0);
            for (int field = 0; field < kColumnCount; ++field) {
                buffer.fields[field].assign(
                    static_cast<const char*>(sqlite3_column_blob(statement, field + 1)),
                    sqlite3_column_bytes(statement, field + 1));
            }
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(row);
    }
    sqlite3_finalize(statement);
    state.SetLabel(std::string(column.indexName));
}
BENCHMARK(BM_OneStatement21Rows)->DenseRange(0, kColumnCount - 1)->Unit(benchmark::kMicrosecond);

void BM_Insert(benchmark::State& state) {
    Fixture& tips = Tips();
    for (auto _ : state) {
        if (!Insert(tips.table, tips.maker.Next())) state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_Insert)->Unit(benchmark::kMicrosecond);

void BM_RecordCount(benchmark::State& state) {
    Fixture& tips = Tips();
    for (auto _ : state) benchmark::DoNotOptimize(RecordCount(tips.table));
}
BENCHMARK(BM_RecordCount);

// The open of a file closed cleanly, at 10,000 to 1,000,000 tips: it should not grow
// with them.
void BM_OpenTable(benchmark::State& state) {
    Fixture& tips = Tips(int(state.range(0)));
    for (auto _ : state) {
        CloseAll(tips.table);
        if (!OpenTable(tips.table, tips.file)) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenTable)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The open after another program wrote to the file, at 10,000 and 100,000 tips: the
// start that follows the one which checked the file through and then ended without a
// close, as when its terminal was closed.
void BM_OpenAfterAnotherProgramsWrite(benchmark::State& state) {
    Fixture& tips = Tips(int(state.range(0)));
    CloseAll(tips.table);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        sqlite3_open(tips.file.c_str(), &db);
        sqlite3_exec(db, "UPDATE Equips SET Model = Model || 'X' WHERE rowid = 1", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        const pid_t run = fork();
        if (run == 0) {
            TipsTable table;
            _exit(OpenTable(table, tips.file) ? 0 : 1);
        }
        int status = 0;
        waitpid(run, &status, 0);
        if (status != 0) state.SkipWithError("the first open failed");
        state.ResumeTiming();
        if (!OpenTable(tips.table, tips.file)) state.SkipWithError("open failed");
        state.PauseTiming();
        CloseAll(tips.table);
        state.ResumeTiming();
    }
    OpenTable(tips.table, tips.file);
}
BENCHMARK(BM_OpenAfterAnotherProgramsWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The size of the file, everything in it, per 1,000 of the tips it holds then.
void BM_FileSize(benchmark::State& state) {
    Fixture& tips = Tips();
    tips.Reopen();
    const double kilobytes = double(std::filesystem::file_size(tips.file)) / 1024;
    const double thousands = double(RecordCount(tips.table)) / 1000;
    for (auto _ : state) benchmark::DoNotOptimize(kilobytes);
    state.counters["KB_per_1000_tips"] = kilobytes / thousands;
    state.counters["tips"] = double(RecordCount(tips.table));
}
BENCHMARK(BM_FileSize)->Iterations(1);

}  // namespace
