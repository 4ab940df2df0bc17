// Look-up by name on a full database (31,999 records): a name that no record has,
// although every entry passes the key filter (the worst case), and the name of the
// lowest record. Each run types the name at the prompt and leaves with Esc; the
// counter records_read is what the run read from disk, in records. The baseline: the
// plainest walk down the same entries that reads the same records.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "customer_database.h"
#include "customers/customer_index.h"
#include "customers/look_up.h"
#include "customers/record_file.h"
#include "shell/main_program.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

using namespace customers;

// The generated customers, record 1 the only AARDVARK, every other a SMITH and every
// COMPANY starting with S, so that a name starting with S passes the key filter at
// every entry.
void Shape(int r, CustomerRecord& record) {
    record.fields[kName] = r == 1 ? "AARDVARK,ZED" : "SMITH," + std::to_string(r);
    record.fields[kCompany] = "SERVICE CENTER";
}

struct LookUpDatabase {
    LookUpDatabase() {
        shop_generator::MakeCustomers(folder.Path(), kRecords, Shape);
        ResetCustomers(kRecords);
        Records().topRecord = kRecords;
        RebuildIndex();
        LoadFieldHeadings();
        shell::ResetSettings();
        shell::ConnectFloors();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

void LookUpByName(benchmark::State& state, const std::string& keys, int expectedRecord) {
    static LookUpDatabase database;
    const std::string name = keys.substr(0, keys.find('\r'));
    const int file = open(std::string(kRecordFile).c_str(), O_RDONLY | O_CLOEXEC);
    long long bytes = 0;
    AgainstBaseline(
        state,
        [&] {
            const long long before = CountReads().bytes;
            LookUp(1);
            bytes = CountReads().bytes - before;
            if (LookUpModes().lastRecord != expectedRecord)
                state.SkipWithError("unexpected record");
        },
        [&] { benchmark::DoNotOptimize(PlainSearch(name, file)); },
        [&] {
            database.platform.Type(keys);
            database.platform.Key(headless::key::Esc);  // the display, or the prompt again
        });
    close(file);
    state.counters["records_read"] = static_cast<double>(bytes) / kRecordLength;
}

void BM_LookUpNameNoMatchEveryKeyPasses(benchmark::State& state) {
    LookUpByName(state, "SZZZ\r", 0);
}
BENCHMARK(BM_LookUpNameNoMatchEveryKeyPasses)->UseManualTime()->Unit(benchmark::kMillisecond);

// Eight characters fill the field: no Enter.
void BM_LookUpNameLowestRecord(benchmark::State& state) {
    LookUpByName(state, "AARDVARK", 1);
}
BENCHMARK(BM_LookUpNameLowestRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
