// One confirmed record write: the record's 768 bytes, "toprec.dta" and the index
// entry, with its syncs and with them skipped, against the baseline of the bare
// writes of the same bytes (a positioned write into the record file and a whole
// write of the counters), nothing synced or renamed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "baseline.h"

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

// The baseline.
void BareWrites(const std::string& record, const std::string& counters) {
    const int64_t offset = int64_t{kRecords / 2 - 1} * kRecordLength;
    const int file = open("record.dta", O_WRONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(pwrite(file, record.data(), record.size(), offset));
    close(file);
    const int top = open("toprec.dta", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(write(top, counters.data(), counters.size()));
    close(top);
}

void WriteRecords(benchmark::State& state, bool syncs) {
    Shop shop;
    shop.files.realSyncs = syncs;
    const std::string record(kRecordLength, 'R');
    const std::string counters = "\"100\"\r\n\"0\"\r\n";
    AgainstBaseline(
        state,
        [&] {
            if (!WriteRecord()) state.SkipWithError("the record was not written");
        },
        [&] { BareWrites(record, counters); });
    const double writes = static_cast<double>(state.iterations());
    state.counters["fsyncs per write"] = shop.files.syncs / writes;
    state.counters["skipped fsyncs per write"] = shop.files.skippedSyncs / writes;
}

void BM_WriteRecordWithSyncs(benchmark::State& state) {
    WriteRecords(state, true);
}
BENCHMARK(BM_WriteRecordWithSyncs)->UseManualTime();

void BM_WriteRecordWithoutSyncs(benchmark::State& state) {
    WriteRecords(state, false);
}
BENCHMARK(BM_WriteRecordWithoutSyncs)->UseManualTime();

}  // namespace
