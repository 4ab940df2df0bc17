// Sort by NAME on a full database (31,999 records, 24.6 MB in the page cache) beside
// one sequential read of the same file: the key pass over every record, the ordering
// of its entries beside std::stable_sort of the same entries by their six-character
// key alone, and the sort report's calculate-only pass over the even records in their
// sorted order. The sort summary with hard copy (from the choice of records) and the
// full report with hard copy run beside their fair baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "customer_database.h"
#include "lists/sort_listing.h"
#include "report_baseline.h"

namespace {

using namespace lists;

BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

void BM_SortKeyPass(benchmark::State& state) {
    TheDatabase();
    for (auto _ : state) {
        const SortTable table = CollectSortKeys(customers::kName, false);
        if (table.entries.size() != kRecords) state.SkipWithError("unexpected count");
    }
}
BENCHMARK(BM_SortKeyPass)->Unit(benchmark::kMillisecond);

void BM_SortKeyPassOverRead(benchmark::State& state) {
    AgainstRead(state, [&] {
        if (CollectSortKeys(customers::kName, false).entries.size() != kRecords)
            state.SkipWithError("unexpected count");
    });
}
BENCHMARK(BM_SortKeyPassOverRead)->Iterations(1)->Unit(benchmark::kMillisecond);

const SortTable& AllByName() {
    TheDatabase();
    static const SortTable table = CollectSortKeys(customers::kName, false);
    return table;
}

// Each run sorts a fresh copy of the entries in record-number order.
template <typename Order>
void Ordering(benchmark::State& state, Order order) {
    SortTable table = AllByName();
    for (auto _ : state) {
        state.PauseTiming();
        table.entries = AllByName().entries;
        state.ResumeTiming();
        order(table);
        benchmark::DoNotOptimize(table.entries.data());
    }
}

void BM_StableSortOfTheKeys(benchmark::State& state) {
    Ordering(state, [](SortTable& table) {
        std::stable_sort(table.entries.begin(), table.entries.end(),
                         [](const SortEntry& a, const SortEntry& b) {
                             return std::memcmp(a.key.data(), b.key.data(), kSortKeyLength) < 0;
                         });
    });
}
BENCHMARK(BM_StableSortOfTheKeys)->Unit(benchmark::kMillisecond);

void BM_SortOrdering(benchmark::State& state) {
    Ordering(state, OrderSortTable);
}
BENCHMARK(BM_SortOrdering)->Unit(benchmark::kMillisecond);

// C at the report's first prompt; nothing else is read.
void BM_SortReportCalculateOnly(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    SortTable table = CollectSortKeys(customers::kName, true);
    OrderSortTable(table);
    if (table.entries.size() != kRecords / 2) state.SkipWithError("unexpected count");
    for (auto _ : state) {
        database.platform.Key('C');
        SortReport(table, false);
    }
}
BENCHMARK(BM_SortReportCalculateOnly)->Unit(benchmark::kMillisecond);

void BM_SortReportCalculateOnlyOverRead(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    SortTable table = CollectSortKeys(customers::kName, true);
    OrderSortTable(table);
    AgainstRead(state, [&] {
        database.platform.Key('C');
        SortReport(table, false);
    });
}
BENCHMARK(BM_SortReportCalculateOnlyOverRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// The report learnt once into a keeping printer, then beside its baseline.
template <typename Report>
void PrintedAgainstBaseline(benchmark::State& state, Report report) {
    Database& database = TheDatabase();
    KeepingPrinter keeping;
    InstallPrinter(keeping);
    report();
    InstallPrinter(database.printer);
    FairBaseline baseline({std::string(customers::kRecordFile)}, keeping.kept);
    AgainstBaseline(state, baseline, database.printer, report);
    state.counters["printed_bytes"] = double(keeping.kept.size());
}

// The last search's records, the summary on paper; the script ends at the choice of the
// full report.
void BM_SortSummaryWithHardCopy(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    PrintedAgainstBaseline(state, [&] {
        database.platform.Keys({'1', 'H'});
        try {
            SortListing();
        } catch (const headless::ScriptEnded&) {
        }
    });
}
BENCHMARK(BM_SortSummaryWithHardCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

// D at the report's first prompt: every record shown and printed.
void BM_SortReportWithHardCopy(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    SortTable table = CollectSortKeys(customers::kName, true);
    OrderSortTable(table);
    PrintedAgainstBaseline(state, [&] {
        database.platform.Key('D');
        SortReport(table, true);
    });
}
BENCHMARK(BM_SortReportWithHardCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
