// Field search on a full database (31,999 records, 24.6 MB in the page cache) beside
// one sequential read of the same file: a plain search of NAME, ALL FIELDS, a
// cross-search within half the records, and the search report's calculate-only pass
// over half the records. One name in five shares its first six characters. Each also
// taken in turns with the read, for the ratio to it. The search report shown and
// printed over half the records runs beside its fair baseline.
#include <benchmark/benchmark.h>

#include "customer_database.h"
#include "lists/field_search.h"
#include "report_baseline.h"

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

void SearchAgainstRead(benchmark::State& state, const SearchCriteria& criteria, bool cross,
                       int expected) {
    AgainstRead(state, [&] {
        if (RunSearch(criteria, cross).found != expected) state.SkipWithError("unexpected count");
    });
}

const SearchCriteria kNameCriteria = {customers::kName, SearchMode::Text, "SMITHSON"};
// A text no field holds: every field of every record is looked at.
const SearchCriteria kAllFieldsCriteria = {kAllFields, SearchMode::Text, "ZZZ"};

void BM_SearchName(benchmark::State& state) {
    Search(state, kNameCriteria, false, kRecords / 5);
}
BENCHMARK(BM_SearchName)->Unit(benchmark::kMillisecond);

void BM_SearchNameOverRead(benchmark::State& state) {
    SearchAgainstRead(state, kNameCriteria, false, kRecords / 5);
}
BENCHMARK(BM_SearchNameOverRead)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchAllFields(benchmark::State& state) {
    Search(state, kAllFieldsCriteria, false, 0);
}
BENCHMARK(BM_SearchAllFields)->Unit(benchmark::kMillisecond);

void BM_SearchAllFieldsOverRead(benchmark::State& state) {
    SearchAgainstRead(state, kAllFieldsCriteria, false, 0);
}
BENCHMARK(BM_SearchAllFieldsOverRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// Within the even records: every tenth record is an even SMITHSON.
void BM_CrossSearchName(benchmark::State& state) {
    Search(state, kNameCriteria, true, kRecords / 10);
}
BENCHMARK(BM_CrossSearchName)->Unit(benchmark::kMillisecond);

void BM_CrossSearchNameOverRead(benchmark::State& state) {
    SearchAgainstRead(state, kNameCriteria, true, kRecords / 10);
}
BENCHMARK(BM_CrossSearchNameOverRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// C at the report's first prompt, then the key at its end.
void CalculateOnlyReport(headless::Platform& platform) {
    platform.Key('C');
    platform.Key(headless::key::Enter);
    SearchReport(false);
}

void BM_SearchReportCalculateOnly(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    for (auto _ : state) CalculateOnlyReport(database.platform);
}
BENCHMARK(BM_SearchReportCalculateOnly)->Unit(benchmark::kMillisecond);

void BM_SearchReportCalculateOnlyOverRead(benchmark::State& state) {
    AgainstRead(state, [] { CalculateOnlyReport(TheDatabase().platform); });
}
BENCHMARK(BM_SearchReportCalculateOnlyOverRead)->Iterations(1)->Unit(benchmark::kMillisecond);

// D at the report's first prompt; the script ends at the key wait after the last
// record.
void DisplayAndPrintReport(headless::Platform& platform) {
    platform.Key('D');
    try {
        SearchReport(true);
    } catch (const headless::ScriptEnded&) {
    }
}

void BM_SearchReportWithHardCopy(benchmark::State& state) {
    Database& database = TheDatabase();
    database.MarkHalf();
    KeepingPrinter keeping;
    InstallPrinter(keeping);
    DisplayAndPrintReport(database.platform);
    InstallPrinter(database.printer);
    FairBaseline baseline({std::string(customers::kRecordFile)}, keeping.kept);
    AgainstBaseline(state, baseline, database.printer,
                    [&] { DisplayAndPrintReport(database.platform); });
    state.counters["printed_bytes"] = double(keeping.kept.size());
}
BENCHMARK(BM_SearchReportWithHardCopy)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
