// Sort by NAME on a full database (31,999 records, 24.6 MB in the page cache) beside
// one sequential read of the same file: the key pass over every record, the ordering
// of its entries beside std::stable_sort of the same entries by their six-character
// key alone, and the sort report's calculate-only pass over the even records in their
// sorted order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "customer_database.h"
#include "lists/sort_listing.h"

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

}  // namespace
