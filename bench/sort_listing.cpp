// Sort by NAME on a full database (31,999 records, 24.6 MB in the page cache): the key
// pass over every record and the sort report's calculate-only pass over the even
// records in their sorted order, each in turns with one sequential read of the same
// file, and the ordering of the key pass's entries in turns with std::stable_sort of
// the same entries by their six-character key alone.
// The sort summary with hard copy (from the choice of records) and the full report
// with hard copy run beside their fair baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "customer_database.h"
#include "fair_baseline.h"
#include "lists/sort_listing.h"

namespace {

using namespace lists;

void BM_SortKeyPass(benchmark::State& state) {
    AgainstRead(state, [&] {
        if (CollectSortKeys(customers::kName, false).entries.size() != kRecords)
            state.SkipWithError("unexpected count");
    });
}
BENCHMARK(BM_SortKeyPass)->UseManualTime()->Unit(benchmark::kMillisecond);

const SortTable& AllByName() {
    TheDatabase();
    static const SortTable table = CollectSortKeys(customers::kName, false);
    return table;
}

void StableSortOfTheKeys(SortTable& table) {
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [](const SortEntry& a, const SortEntry& b) {
                         return std::memcmp(a.key.data(), b.key.data(), kSortKeyLength) < 0;
                     });
}

// Each turn orders a fresh copy of the entries in record-number order, and the
// baseline another.
void BM_SortOrdering(benchmark::State& state) {
    SortTable table = AllByName(), baseline = AllByName();
    AgainstBaseline(
        state,
        [&] {
            OrderSortTable(table);
            benchmark::DoNotOptimize(table.entries.data());
        },
        [&] {
            StableSortOfTheKeys(baseline);
            benchmark::DoNotOptimize(baseline.entries.data());
        },
        [&] { table.entries = baseline.entries = AllByName().entries; });
}
BENCHMARK(BM_SortOrdering)->UseManualTime()->Unit(benchmark::kMillisecond);

// C at the report's first prompt; nothing else is read.
void BM_SortReportCalculateOnly(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    SortTable table = CollectSortKeys(customers::kName, true);
    OrderSortTable(table);
    if (table.entries.size() != kRecords / 2) state.SkipWithError("unexpected count");
    AgainstRead(state, [&] {
        database.platform.Key('C');
        SortReport(table, false);
    });
}
BENCHMARK(BM_SortReportCalculateOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// The report learnt once into a keeping printer, then beside its baseline.
template <typename Report>
void PrintedAgainstBaseline(benchmark::State& state, Report report) {
    Database& database = TheDatabase();
    ReportAgainstFairBaseline(
        state, {std::string(customers::kRecordFile)}, database.printer, [] {}, report);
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
