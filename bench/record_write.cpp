// One confirmed record write: the record's 768 bytes, "toprec.dta" and the index
// entry, with its syncs and with them skipped, against the bare writes of the same
// bytes (a positioned write into the record file and a whole write of the counters).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "shop_generator/shop_generator.h"
#include "support/counted_files.h"
#include "support/headless.h"

namespace {

using namespace customers;

constexpr int kRecords = 100;

// A folder of kRecords customers with record kRecords / 2 to rewrite again and again.
struct Shop {
    Shop() {
        shop_generator::MakeCustomers(folder.Path(), kRecords);
        ResetCustomers(kRecords);
        Records().topRecord = kRecords;
        Records().currentRecord = kRecords / 2;
        ReadRecord();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    headless::CountedFiles files;
};

void WriteRecords(benchmark::State& state, bool syncs) {
    Shop shop;
    shop.files.realSyncs = syncs;
    for (auto _ : state) {
        if (!WriteRecord()) state.SkipWithError("the record was not written");
    }
    state.counters["fsyncs per write"] =
        static_cast<double>(shop.files.syncs) / static_cast<double>(state.iterations());
}

void BM_WriteRecordWithSyncs(benchmark::State& state) {
    WriteRecords(state, true);
}
BENCHMARK(BM_WriteRecordWithSyncs)->UseRealTime();

void BM_WriteRecordWithoutSyncs(benchmark::State& state) {
    WriteRecords(state, false);
}
BENCHMARK(BM_WriteRecordWithoutSyncs);

// The baseline: the same bytes written the plainest way, nothing synced or renamed.
void BM_BareWritesOfTheSameBytes(benchmark::State& state) {
    Shop shop;
    const std::string record(kRecordLength, 'R');
    const std::string counters = "\"100\"\r\n\"0\"\r\n";
    const int64_t offset = int64_t{kRecords / 2 - 1} * kRecordLength;
    for (auto _ : state) {
        const int file = open("record.dta", O_WRONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(pwrite(file, record.data(), record.size(), offset));
        close(file);
        const int top = open("toprec.dta", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(write(top, counters.data(), counters.size()));
        close(top);
    }
}
BENCHMARK(BM_BareWritesOfTheSameBytes);

}  // namespace
