// The repair-tips table at 100,000 tips: a look-up (seek and 20 records) on each
// index, one durable insert, the record count, and the file size per 1,000 tips.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "repairtips/tips_table.h"

namespace {

using namespace repairtips;

constexpr int kTips = 100000;

// Tips shaped like a shop's: short types and makes, part-number models, sentences.
class TipMaker {
  public:
    TipRecord Next() {
        static const std::vector<std::string> kEquips = {
            "TV", "VCR", "STEREO", "CAMCORDER", "CD PLAYER", "MICROWAVE", "AMPLIFIER", "MONITOR"};
        static const std::vector<std::string> kMakes = {
            "ZENITH",  "RCA",      "SONY",    "PANASONIC", "MAGNAVOX",   "SANYO",        "SHARP",
            "TOSHIBA", "SYLVANIA", "GE",      "HITACHI",   "JVC",        "FISHER",       "EMERSON",
            "QUASAR",  "PHILCO",   "SAMSUNG", "GOLDSTAR",  "MITSUBISHI", "CURTIS MATHES"};
        TipRecord record;
        record.fields = {Pick(kEquips), Pick(kMakes),     Code(4, 10),      Code(6, 12),
                         Code(5, 9),    Sentence(15, 50), Sentence(15, 55), Sentence(0, 40)};
        return record;
    }

  private:
    const std::string& Pick(const std::vector<std::string>& list) {
        return list[random_() % list.size()];
    }
    int Between(int low, int high) { return low + int(random_() % (high - low + 1)); }
    std::string Code(int low, int high) {
        static const std::string kSymbols = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789-";
        std::string code;
        for (int length = Between(low, high); length > 0; --length) code += Pick1(kSymbols);
        return code;
    }
    char Pick1(const std::string& symbols) { return symbols[random_() % symbols.size()]; }
    std::string Sentence(int low, int high) {
        static const std::vector<std::string> kWords = {
            "NO",       "RASTER",  "SOUND",   "PICTURE", "INTERMITTENT", "SHUTDOWN", "VERTICAL",
            "COLLAPSE", "HORIZ",   "OUTPUT",  "SHORTED", "OPEN",         "RESISTOR", "CAPACITOR",
            "LEAKY",    "REPLACE", "FLYBACK", "DIODE",   "COLD",         "SOLDER",   "TUNER",
            "DRIFT",    "HUM",     "BELT",    "IDLER",   "WORN",         "FUSE",     "BLOWN"};
        std::string text;
        for (int length = Between(low, high); int(text.size()) < length;) {
            if (!text.empty()) text += ' ';
            text += Pick(kWords);
        }
        return text;
    }

    std::mt19937 random_{1987};
};

// One table of kTips tips in a temporary directory, made once for all benchmarks.
struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tipsbench.XXXXXX").string();
        directory = mkdtemp(pattern.data());
        file = (directory / std::string(kDatabaseFile)).string();
        OpenTable(table, file);
        for (const ColumnInfo& column : kColumns) CreateIndex(table, column.indexName, column.name);
        // One transaction for the load; the measured inserts each commit on their own.
        sqlite3_exec(table.db, "BEGIN", nullptr, nullptr, nullptr);
        for (int n = 0; n < kTips; ++n) Insert(table, maker.Next());
        sqlite3_exec(table.db, "COMMIT", nullptr, nullptr, nullptr);
        CloseAll(table);
        bytesPerThousand = double(std::filesystem::file_size(file)) / (kTips / 1000.0);
        OpenTable(table, file);
    }
    ~Fixture() {
        CloseAll(table);
        std::filesystem::remove_all(directory);
    }

    std::filesystem::path directory;
    std::string file;
    TipMaker maker;
    TipsTable table;
    double bytesPerThousand = 0;
};

Fixture& Tips() {
    static Fixture fixture;
    return fixture;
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

// Opening checks the whole file before it is trusted.
void BM_OpenTable(benchmark::State& state) {
    Fixture& tips = Tips();
    for (auto _ : state) {
        CloseAll(tips.table);
        OpenTable(tips.table, tips.file);
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_FileSize(benchmark::State& state) {
    Fixture& tips = Tips();
    for (auto _ : state) benchmark::DoNotOptimize(tips.bytesPerThousand);
    state.counters["KB_per_1000_tips"] = tips.bytesPerThousand / 1024;
}
BENCHMARK(BM_FileSize)->Iterations(1);

}  // namespace
