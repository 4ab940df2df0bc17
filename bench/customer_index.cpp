// The customer index at full capacity (31,999 records in "record.dta"): the rebuild
// against one plain sequential read of the file, loading and saving "nameindx.dat",
// and name and account searches that walk every entry.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "sequential_read.h"
#include "shop_generator/shop_generator.h"

namespace {

using namespace customers;

constexpr int kRecords = kMaxRecordCapacity;

// The generated customers, record 1 the only AARDVARK and every COMPANY starting
// with S, so that a name search for S passes the key filter at every entry.
void Shape(int r, CustomerRecord& record) {
    if (r == 1) record.fields[kName] = "AARDVARK,ZED";
    record.fields[kCompany] = "SERVICE CENTER " + std::to_string(r);
}

// The database in a temporary working directory, made once for all benchmarks. The
// screen messages go to the text memory only: no terminal is needed.
struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "customersbench.XXXXXX").string();
        directory = mkdtemp(pattern.data());
        std::filesystem::current_path(directory);
        shop_generator::MakeCustomers(directory.string(), kRecords, Shape);
        ResetCustomers(kMaxRecordCapacity);
        Records().topRecord = kRecords;
        RebuildIndex();
    }
    ~Fixture() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory;
};

Fixture& Database() {
    static Fixture fixture;
    return fixture;
}

void BM_SequentialRead(benchmark::State& state) {
    Database();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSequentially(std::string(kRecordFile)));
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * kRecordLength);
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

void BM_RebuildIndex(benchmark::State& state) {
    Database();
    for (auto _ : state) {
        Records().topRecord = kRecords;
        RebuildIndex();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * kRecordLength);
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMillisecond);

// Best of several runs of each, taken in turns so both see the same cache.
void BM_RebuildOverSequentialRead(benchmark::State& state) {
    Database();
    using Clock = std::chrono::steady_clock;
    auto best = [](auto&& run, Clock::duration& shortest) {
        auto start = Clock::now();
        run();
        shortest = std::min(shortest, Clock::now() - start);
    };
    Clock::duration read = Clock::duration::max(), rebuild = Clock::duration::max();
    for (auto _ : state) {
        for (int turn = 0; turn < 5; ++turn) {
            best([] { benchmark::DoNotOptimize(ReadSequentially(std::string(kRecordFile))); },
                 read);
            best([] { RebuildIndex(); }, rebuild);
        }
    }
    state.counters["read_ms"] = std::chrono::duration<double, std::milli>(read).count();
    state.counters["rebuild_ms"] = std::chrono::duration<double, std::milli>(rebuild).count();
    state.counters["ratio"] = double(rebuild.count()) / double(read.count());
}
BENCHMARK(BM_RebuildOverSequentialRead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoadIndex(benchmark::State& state) {
    Database();
    for (auto _ : state) {
        SaveIndex();
        if (!LoadIndex()) state.SkipWithError("the saved index was not loaded");
    }
}
BENCHMARK(BM_SaveAndLoadIndex)->Unit(benchmark::kMillisecond);

// Records a name search reads: the entries whose key holds the entry's first letter.
int CandidateReads(char initial) {
    const std::vector<IndexEntry>& entries = Index().entries;
    return static_cast<int>(std::count_if(
        entries.begin() + 1, entries.end(),
        [&](const IndexEntry& e) { return e.key[0] == initial || e.key[1] == initial; }));
}

void Search(benchmark::State& state, const std::string& entry, bool expectFound) {
    Database();
    for (auto _ : state) {
        Index().searchStarted = false;
        if (FindNextMatch(entry) != expectFound) state.SkipWithError("unexpected search result");
    }
    bool byName = entry[0] < '0' || entry[0] > '9';
    state.counters["records_read"] = byName ? CandidateReads(entry[0]) : 0;
}

void BM_FindNameNoMatchEveryKeyPasses(benchmark::State& state) {
    Search(state, "SZZZ", false);
}
BENCHMARK(BM_FindNameNoMatchEveryKeyPasses)->Unit(benchmark::kMillisecond);

void BM_FindNameLowestRecord(benchmark::State& state) {
    Search(state, "AARDVARK", true);
}
BENCHMARK(BM_FindNameLowestRecord)->Unit(benchmark::kMillisecond);

void BM_FindAccountNoMatch(benchmark::State& state) {
    Search(state, "99999", false);
}
BENCHMARK(BM_FindAccountNoMatch)->Unit(benchmark::kMillisecond);

void BM_FindAccountLowestRecord(benchmark::State& state) {
    Search(state, "32001", true);
}
BENCHMARK(BM_FindAccountLowestRecord)->Unit(benchmark::kMillisecond);

}  // namespace
