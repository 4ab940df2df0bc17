// The customer index at full capacity (31,999 records in "record.dta"), each beside
// its baseline: the rebuild against one plain sequential read of the file, the save
// and load of "nameindx.dat" against a plain write and read of the same bytes, and
// name and account searches that walk every entry against the plainest walk of the
// same entries that reads the same records.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "baseline.h"
#include "customer_database.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

using namespace customers;

constexpr int kRecords = kMaxRecordCapacity;

// The generated customers, record 1 the only AARDVARK and every COMPANY starting
// with S, so that a name search for S passes the key filter at every entry.
void Shape(int r, CustomerRecord& record) {
    if (r == 1) record.fields[kName] = "AARDVARK,ZED";
    record.fields[kCompany] = "SERVICE CENTER " + std::to_string(r);
}

// The database in a temporary working directory, made once for all benchmarks. The
// screen messages go to the text memory only: no terminal is needed.
struct Fixture {
    Fixture() {
        shop_generator::MakeCustomers(folder.Path(), kRecords, Shape);
        ResetCustomers(kMaxRecordCapacity);
        Records().topRecord = kRecords;
        RebuildIndex();
    }
    headless::WorkFolder folder;
};

Fixture& Database() {
    static Fixture fixture;
    return fixture;
}

void ReadRecordFile() {
    benchmark::DoNotOptimize(ReadSequentially(std::string(kRecordFile)));
}

void BM_RebuildIndex(benchmark::State& state) {
    Database();
    AgainstBaseline(
        state, [] { RebuildIndex(); }, ReadRecordFile, [] { Records().topRecord = kRecords; });
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * kRecordLength);
}
BENCHMARK(BM_RebuildIndex)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: the index's bytes written to a file of their own in one write and
// read back in one read.
void BM_SaveAndLoadIndex(benchmark::State& state) {
    Database();
    const std::vector<IndexEntry>& entries = Index().entries;
    std::vector<IndexEntry> copy(entries.size());
    const size_t bytes = entries.size() * sizeof(IndexEntry);
    AgainstBaseline(
        state,
        [&] {
            SaveIndex();
            if (!LoadIndex()) state.SkipWithError("the saved index was not loaded");
        },
        [&] {
            const int out = open("index.copy", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            benchmark::DoNotOptimize(write(out, entries.data(), bytes));
            close(out);
            const int in = open("index.copy", O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(read(in, copy.data(), bytes));
            close(in);
        });
}
BENCHMARK(BM_SaveAndLoadIndex)->UseManualTime()->Unit(benchmark::kMillisecond);

// Records a name search reads: the entries whose key holds the entry's first letter.
int CandidateReads(char initial) {
    const std::vector<IndexEntry>& entries = Index().entries;
    return static_cast<int>(std::count_if(
        entries.begin() + 1, entries.end(),
        [&](const IndexEntry& e) { return e.key[0] == initial || e.key[1] == initial; }));
}

void Search(benchmark::State& state, const std::string& entry, bool expectFound) {
    Database();
    const bool byName = entry[0] < '0' || entry[0] > '9';
    const int file = open(std::string(kRecordFile).c_str(), O_RDONLY | O_CLOEXEC);
    AgainstBaseline(
        state,
        [&] {
            if (FindNextMatch(entry) != expectFound)
                state.SkipWithError("unexpected search result");
        },
        [&] { benchmark::DoNotOptimize(PlainSearch(entry, file)); },
        [] { Index().searchStarted = false; });
    close(file);
    state.counters["records_read"] = byName ? CandidateReads(entry[0]) : 0;
}

void BM_FindNameNoMatchEveryKeyPasses(benchmark::State& state) {
    Search(state, "SZZZ", false);
}
BENCHMARK(BM_FindNameNoMatchEveryKeyPasses)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindNameLowestRecord(benchmark::State& state) {
    Search(state, "AARDVARK", true);
}
BENCHMARK(BM_FindNameLowestRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindAccountNoMatch(benchmark::State& state) {
    Search(state, "99999", false);
}
BENCHMARK(BM_FindAccountNoMatch)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindAccountLowestRecord(benchmark::State& state) {
    Search(state, "32001", true);
}
BENCHMARK(BM_FindAccountLowestRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
