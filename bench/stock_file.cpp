// The stock index at start-up on 30,000 items (3.3 MB of "STOCK.DAT") against one
// plain sequential read of the file, and FindStockItem's key comparisons and reads.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "inventory/stock_file.h"
#include "sequential_read.h"
#include "shop_generator/shop_generator.h"

namespace {

using namespace inventory;

constexpr int kItems = 30000;

// The generator's item numbers: twenty part families in turn, so the file is not in
// the order of its codes and the sort has work to do.
std::string Code(int n) {
    return shop_generator::StockItem(n).itemNumber;
}

// The file in a temporary working directory, made once for all benchmarks. The
// screen messages go to the text memory only: no terminal is needed.
struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stockbench.XXXXXX").string();
        directory = mkdtemp(pattern.data());
        std::filesystem::current_path(directory);
        shop_generator::MakeStock(directory.string(), kItems);
    }
    ~Fixture() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory;
};

Fixture& StockFolder() {
    static Fixture fixture;
    return fixture;
}

constexpr int64_t kFileBytes = int64_t{kItems} * kStockRecordLength;

void LoadStock() {
    ResetStock();
    IndexStock();
    SortStockIndex();
}

void BM_SequentialRead(benchmark::State& state) {
    StockFolder();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSequentially(std::string(kStockFile)));
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

void BM_IndexStock(benchmark::State& state) {
    StockFolder();
    ResetStock();
    for (auto _ : state) IndexStock();
    if (Stock().count != kItems) state.SkipWithError("the file holds other items");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_IndexStock)->Unit(benchmark::kMillisecond);

// Start-up's whole step: a fresh index, the pass over the file and the sort.
void BM_LoadAndSortStock(benchmark::State& state) {
    StockFolder();
    for (auto _ : state) LoadStock();
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_LoadAndSortStock)->Unit(benchmark::kMillisecond);

// Best of several runs of each, taken in turns so both see the same cache.
void BM_StartUpLoadOverSequentialRead(benchmark::State& state) {
    StockFolder();
    using Clock = std::chrono::steady_clock;
    auto best = [](auto&& run, Clock::duration& shortest) {
        auto start = Clock::now();
        run();
        shortest = std::min(shortest, Clock::now() - start);
    };
    Clock::duration read = Clock::duration::max(), index = Clock::duration::max(),
                    load = Clock::duration::max();
    ResetStock();
    for (auto _ : state) {
        for (int turn = 0; turn < 5; ++turn) {
            best([] { benchmark::DoNotOptimize(ReadSequentially(std::string(kStockFile))); }, read);
            best([] { IndexStock(); }, index);
            best([] { LoadStock(); }, load);
        }
    }
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    state.counters["read_ms"] = ms(read);
    state.counters["index_ms"] = ms(index);
    state.counters["load_sort_ms"] = ms(load);
    state.counters["index_ratio"] = double(index.count()) / double(read.count());
    state.counters["load_sort_ratio"] = double(load.count()) / double(read.count());
}
BENCHMARK(BM_StartUpLoadOverSequentialRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// The read calls and bytes of this thread, as the kernel counts them.
struct ReadCounts {
    long long calls = 0, bytes = 0;
};

ReadCounts CountReads() {
    char text[512] = {};
    const int fd = open("/proc/thread-self/io", O_RDONLY);
    if (fd >= 0) {
        if (read(fd, text, sizeof text - 1) < 0) text[0] = '\0';
        close(fd);
    }
    ReadCounts counts;
    sscanf(text, "rchar: %lld\nwchar: %*d\nsyscr: %lld", &counts.bytes, &counts.calls);
    return counts;
}

// Every item found once per run; the counters are per find. The reads of the counts
// themselves (one call each, before and after) are taken off.
void BM_FindStockItem(benchmark::State& state) {
    StockFolder();
    LoadStock();
    std::vector<std::string> codes;
    for (int n = 1; n <= kItems; ++n) codes.push_back(Code(n));
    int most = 0;
    long long comparisons = 0;
    for (const std::string& code : codes) {
        const IndexSearch search = SearchStockIndex(code);
        most = std::max(most, search.comparisons);
        comparisons += search.comparisons;
    }
    StockRecord record;
    const ReadCounts empty0 = CountReads();
    const ReadCounts empty1 = CountReads();
    const long long countingBytes = empty1.bytes - empty0.bytes;
    const ReadCounts before = CountReads();
    for (auto _ : state) {
        for (std::string code : codes) benchmark::DoNotOptimize(FindStockItem(code, record));
    }
    const ReadCounts after = CountReads();
    const double finds = double(state.iterations()) * kItems;
    state.counters["most_comparisons"] = most;
    state.counters["mean_comparisons"] = double(comparisons) / kItems;
    state.counters["reads_per_find"] = double(after.calls - before.calls - 1) / finds;
    state.counters["bytes_per_find"] = double(after.bytes - before.bytes - countingBytes) / finds;
    state.SetItemsProcessed(int64_t(finds));
}
BENCHMARK(BM_FindStockItem)->Unit(benchmark::kMillisecond);

}  // namespace
