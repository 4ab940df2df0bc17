// The inventory reports into a counting printer, an add with its re-sort and the
// start-up load, on 10,000 and 32,767 generated items (5 % deleted), each beside its
// baseline in the same run: for a report its fair baseline ("STOCK.DAT" read, the same
// bytes laid out with std::to_chars and written to the same sink), std::sort of the
// same 16-byte entries for the sorts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "baseline.h"
#include "console/console.h"
#include "counting_printer.h"
#include "fair_baseline.h"
#include "inventory/stock_file.h"
#include "inventory/stock_maintenance.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

using namespace inventory;

// A working folder with the generated file (every twentieth record deleted), indexed
// and sorted as at start-up, and the headless devices; the printer a sink.
struct StockRun {
    explicit StockRun(int items) {
        InstallPrinter(printer);
        shop_generator::MakeStock(folder.Path(), items, 20);
        console::ResetConsole();
        shell::ResetSettings();
        ResetStock();
        IndexStock();
        SortStockIndex();
    }
    CountingPrinter printer;  // outlives the platform that it stands in for
    headless::WorkFolder folder;
    headless::Platform platform;
};

// The baseline of the sorts: entries sorted by std::sort on their keys.
void StdSort(std::vector<StockIndexEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::memcmp(a.key, b.key, kItemNumberWidth) < 0;
    });
    benchmark::DoNotOptimize(entries.data());
}

// The index's live entries.
std::vector<StockIndexEntry> Entries() {
    return {Stock().index.begin() + 1, Stock().index.begin() + 1 + Stock().count};
}

// The whole report: the choice, the file read once, the layout, the printer job.
void BM_StockReport(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    const char choice = static_cast<char>(state.range(1));
    auto report = [&] {
        run.platform.Type(std::string(" ") + choice + " ");
        InventoryMenu(kPrintInventory);
    };
    ReportAgainstFairBaseline(
        state, {std::string(kStockFile)}, run.printer, [] {}, report);
}
BENCHMARK(BM_StockReport)
    ->ArgsProduct({{10000, 32767}, {'R', 'A', 'C', 'P'}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Start-up's step: a fresh index, the pass over the file and the sort, against the
// entries in file order sorted by std::sort.
void BM_LoadAndSort(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    ResetStock();
    IndexStock();
    const std::vector<StockIndexEntry> unsorted = Entries();
    AgainstBaseline(
        state,
        [] {
            ResetStock();
            IndexStock();
            SortStockIndex();
        },
        [&] { StdSort(unsorted); });
}
BENCHMARK(BM_LoadAndSort)->Arg(10000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMillisecond);

// One new item into a deleted place, written durably, and the index re-sorted; the
// place is given back untimed, so every turn does the same work. The baseline: the
// sorted entries, one out of place as after an add, sorted by std::sort.
void BM_AddAndSort(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    std::vector<StockIndexEntry> entries = Entries();
    std::swap(entries.front(), entries.back());
    StockRecord added;
    added.itemNumber = "NEW-ITEM";
    added.description = "ADDED BY THE BENCHMARK";
    AgainstBaseline(
        state,
        [&] {
            AddStockRecord(added);
            SortStockIndex();
        },
        [&] { StdSort(entries); }, [] {},
        [] {
            std::string code = "NEW-ITEM";
            StockRecord found;
            if (FindStockItem(code, found)) DeleteStockRecord(found);
        });
}
BENCHMARK(BM_AddAndSort)->Arg(10000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
