// The inventory reports into a memory printer, an add with its re-sort and the
// start-up load, on 10,000 and 32,767 generated items (5 % deleted), each beside its
// baseline in the same run: one sequential read of "STOCK.DAT" for a report, std::sort
// of the same 16-byte entries for the sorts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "inventory/stock_file.h"
#include "inventory/stock_maintenance.h"
#include "sequential_read.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

using namespace inventory;

// A working folder with the generated file (every twentieth record deleted), indexed
// and sorted as at start-up, and the headless devices: the printer keeps what it is
// sent in memory.
struct StockRun {
    explicit StockRun(int items) {
        shop_generator::MakeStock(folder.Path(), items, 20);
        console::ResetConsole();
        shell::ResetSettings();
        ResetStock();
        IndexStock();
        SortStockIndex();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

void BM_SequentialRead(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadSequentially(std::string(kStockFile)));
}
BENCHMARK(BM_SequentialRead)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

// The whole report: the choice, the file read once, the layout, the printer job.
void BM_Report(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    const char choice = static_cast<char>(state.range(1));
    size_t printed = 0;
    for (auto _ : state) {
        run.platform.Type(std::string(" ") + choice + " ");
        InventoryMenu(kPrintInventory);
        printed = run.platform.printed.size();
        run.platform.printed.clear();
    }
    state.counters["printed_bytes"] = static_cast<double>(printed);
}
BENCHMARK(BM_Report)
    ->ArgsProduct({{10000, 32767}, {'R', 'A', 'C', 'P'}})
    ->Unit(benchmark::kMillisecond);

// The baseline of the re-sort: the same entries sorted by std::sort on their keys.
void BM_StdSortOfTheEntries(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    const std::vector<StockIndexEntry> sorted(Stock().index.begin() + 1,
                                              Stock().index.begin() + 1 + Stock().count);
    for (auto _ : state) {
        std::vector<StockIndexEntry> entries = sorted;
        std::swap(entries.front(), entries.back());  // one entry out of place, as after an add
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return std::memcmp(a.key, b.key, kItemNumberWidth) < 0;
        });
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_StdSortOfTheEntries)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

// Start-up's step: a fresh index, the pass over the file and the sort.
void BM_LoadAndSort(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ResetStock();
        IndexStock();
        SortStockIndex();
    }
}
BENCHMARK(BM_LoadAndSort)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

// Its baseline: the entries in file order sorted by std::sort on their keys.
void BM_StdSortOfTheFileOrder(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    ResetStock();
    IndexStock();
    const std::vector<StockIndexEntry> unsorted(Stock().index.begin() + 1,
                                                Stock().index.begin() + 1 + Stock().count);
    for (auto _ : state) {
        std::vector<StockIndexEntry> entries = unsorted;
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return std::memcmp(a.key, b.key, kItemNumberWidth) < 0;
        });
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_StdSortOfTheFileOrder)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

// One new item into a deleted place, written durably, and the index re-sorted; the
// place is given back untimed, so every run does the same work.
void BM_AddAndSort(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    StockRecord added;
    added.itemNumber = "NEW-ITEM";
    added.description = "ADDED BY THE BENCHMARK";
    for (auto _ : state) {
        AddStockRecord(added);
        SortStockIndex();
        state.PauseTiming();
        std::string code = "NEW-ITEM";
        StockRecord found;
        FindStockItem(code, found);
        DeleteStockRecord(found);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddAndSort)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
