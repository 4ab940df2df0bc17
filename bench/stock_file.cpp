// The stock index at start-up on 30,000 items (3.3 MB of "STOCK.DAT") against one
// plain sequential read of the file, and one FindStockItem with its key comparisons
// and reads against std::lower_bound over the same codes and one read of the record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "baseline.h"
#include "inventory/stock_file.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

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
    Fixture() { shop_generator::MakeStock(folder.Path(), kItems); }
    headless::WorkFolder folder;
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

void ReadStockFile() {
    benchmark::DoNotOptimize(ReadSequentially(std::string(kStockFile)));
}

void BM_IndexStock(benchmark::State& state) {
    StockFolder();
    ResetStock();
    AgainstBaseline(state, IndexStock, ReadStockFile);
    if (Stock().count != kItems) state.SkipWithError("the file holds other items");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_IndexStock)->UseManualTime()->Unit(benchmark::kMillisecond);

// Start-up's whole step: a fresh index, the pass over the file and the sort.
void BM_LoadAndSortStock(benchmark::State& state) {
    StockFolder();
    AgainstBaseline(state, LoadStock, ReadStockFile);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_LoadAndSortStock)->UseManualTime()->Unit(benchmark::kMillisecond);

// One find per turn, through every item in turn; the counters are per find. The
// reads of the counts themselves (one call each, before and after) are taken off.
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
    // The baseline's table: the codes sorted, each with its record number.
    std::vector<std::pair<std::string, int>> sorted;
    for (int n = 1; n <= kItems; ++n) sorted.emplace_back(codes[n - 1], n);
    std::sort(sorted.begin(), sorted.end());
    const int file = open(std::string(kStockFile).c_str(), O_RDONLY | O_CLOEXEC);
    char bytes[kStockRecordLength];
    StockRecord record;
    size_t next = 0;
    std::string code;
    const ReadCounts empty0 = CountReads();
    const ReadCounts empty1 = CountReads();
    const long long countingBytes = empty1.bytes - empty0.bytes;
    const ReadCounts before = CountReads();
    AgainstBaseline(
        state, [&] { benchmark::DoNotOptimize(FindStockItem(code, record)); },
        [&] {
            const auto found =
                std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(codes[next], 0));
            benchmark::DoNotOptimize(
                pread(file, bytes, sizeof bytes, off_t{found->second - 1} * kStockRecordLength));
        },
        [&] {
            next = (next + 1) % codes.size();
            code = codes[next];
        });
    const ReadCounts after = CountReads();
    close(file);
    // Each turn's baseline reads once too.
    const double finds = double(state.iterations());
    state.counters["most_comparisons"] = most;
    state.counters["mean_comparisons"] = double(comparisons) / kItems;
    state.counters["reads_per_find"] = double(after.calls - before.calls - 1) / finds - 1;
    state.counters["bytes_per_find"] =
        double(after.bytes - before.bytes - countingBytes) / finds - kStockRecordLength;
}
BENCHMARK(BM_FindStockItem)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
