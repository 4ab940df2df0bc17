// Field search on a full database (31,999 records, 24.6 MB in the page cache) beside
// one sequential read of the same file: a plain search of NAME, ALL FIELDS, a
// cross-search within half the records, and the search report's calculate-only pass
// over half the records. One name in five shares its first six characters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "customers/field_headings.h"
#include "customers/record_file.h"
#include "lists/field_search.h"
#include "lists/last_search.h"
#include "sequential_read.h"
#include "shell/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

using namespace lists;

constexpr int kRecords = customers::kMaxRecordCapacity;

// The generated customers under names of the search's choosing, each with an invoice
// in slot A for the report's figures.
void Shape(int r, customers::CustomerRecord& record) {
    record.fields[customers::kName] =
        r % 5 == 0 ? "SMITHSON," + std::to_string(r) : "N" + std::to_string(r);
    record.summary[1] = std::to_string(100000 + r);
    record.summary[2] = "07-04-26";
    record.summary[3] = "106";
    record.summary[4] = "6";
    record.summary[17] = "6";
}

struct Database {
    Database() {
        shop_generator::MakeCustomers(folder.Path(), kRecords, Shape);
        customers::ResetCustomers(kRecords);
        customers::Records().topRecord = kRecords;
        customers::LoadFieldHeadings();
        shell::ResetSettings();
        ResetLastSearch(kRecords);
    }
    void MarkHalf() {
        for (int k = 1; k <= kRecords; ++k) SetMark(k, k % 2 == 0);
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

Database& TheDatabase() {
    static Database database;
    return database;
}

// The baseline: the whole file in 1 MB reads.
void BM_SequentialRead(benchmark::State& state) {
    TheDatabase();
    for (auto _ : state) {
        const size_t total = ReadSequentially(std::string(customers::kRecordFile));
        if (total != size_t{kRecords} * customers::kRecordLength) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * customers::kRecordLength);
}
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
