// The four inventory reports into a counting printer on 10,000 and 32,767 generated
// items (5 % deleted), each beside its fair baseline in the same run: "STOCK.DAT"
// read, the same bytes laid out with std::to_chars and written to the same sink.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "counting_printer.h"
#include "inventory/stock_file.h"
#include "inventory/stock_maintenance.h"
#include "report_baseline.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

using namespace inventory;

// The generated file indexed and sorted as at start-up; the printer a sink.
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

// The whole report: the choice, the file read once, the layout, the printer job.
void BM_StockReport(benchmark::State& state) {
    StockRun run(static_cast<int>(state.range(0)));
    const char choice = static_cast<char>(state.range(1));
    auto report = [&] {
        run.platform.Type(std::string(" ") + choice + " ");
        InventoryMenu(kPrintInventory);
    };
    KeepingPrinter keeping;
    InstallPrinter(keeping);
    report();
    InstallPrinter(run.printer);
    FairBaseline baseline({std::string(kStockFile)}, keeping.kept);
    AgainstBaseline(state, baseline, run.printer, report);
    state.counters["printed_bytes"] = double(keeping.kept.size());
}
BENCHMARK(BM_StockReport)
    ->ArgsProduct({{10000, 32767}, {'R', 'A', 'C', 'P'}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
