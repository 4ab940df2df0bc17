// Field search on a full database (31,999 records, 24.6 MB in the page cache) beside
// one sequential read of the same file: a plain search of NAME, ALL FIELDS, a
// cross-search within half the records, and the search report's calculate-only pass
// over half the records. One name in five shares its first six characters.
#include <benchmark/benchmark.h>

#include "customer_database.h"
#include "lists/field_search.h"

namespace {

using namespace lists;

BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, const SearchCriteria& criteria, bool cross, int expected) {
    Database& database = TheDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        database.MarkHalf();
        state.ResumeTiming();
        if (RunSearch(criteria, cross).found != expected) state.SkipWithError("unexpected count");
    }
}

void BM_SearchName(benchmark::State& state) {
    Search(state, {customers::kName, SearchMode::Text, "SMITHSON"}, false, kRecords / 5);
}
BENCHMARK(BM_SearchName)->Unit(benchmark::kMillisecond);

// A text no field holds: every field of every record is looked at.
void BM_SearchAllFields(benchmark::State& state) {
    Search(state, {kAllFields, SearchMode::Text, "ZZZ"}, false, 0);
}
BENCHMARK(BM_SearchAllFields)->Unit(benchmark::kMillisecond);

// Within the even records: every tenth record is an even SMITHSON.
void BM_CrossSearchName(benchmark::State& state) {
    Search(state, {customers::kName, SearchMode::Text, "SMITHSON"}, true, kRecords / 10);
}
BENCHMARK(BM_CrossSearchName)->Unit(benchmark::kMillisecond);

// C at the report's first prompt, then the key at its end.
void BM_SearchReportCalculateOnly(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    for (auto _ : state) {
        database.platform.Key('C');
        database.platform.Key(headless::key::Enter);
        SearchReport(false);
    }
}
BENCHMARK(BM_SearchReportCalculateOnly)->Unit(benchmark::kMillisecond);

}  // namespace
