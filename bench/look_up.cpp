// Look-up by name on a full database (31,999 records): a name that no record has,
// although every entry passes the key filter (the worst case), and the name of the
// lowest record. Each run types the name at the prompt and leaves with Esc; the
// counter records_read is what the run read from disk, in records.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "customers/customer_index.h"
#include "customers/field_headings.h"
#include "customers/look_up.h"
#include "customers/record_file.h"
#include "shell/settings_files.h"
#include "support/headless.h"

namespace {

using namespace customers;

constexpr int kRecords = kMaxRecordCapacity;

std::string Padded(std::string text, int width) {
    text.resize(width, ' ');
    return text;
}

// Every COMPANY starts with S, so a name starting with S passes the key filter at
// every entry; record 1 is the only AARDVARK.
std::string RecordBytes(int r) {
    const std::string name = r == 1 ? "AARDVARK,ZED" : "SMITH," + std::to_string(r);
    return Padded(Padded("07-04-26", 8) + Padded(std::to_string(32000 + r), 11) + Padded(name, 19) +
                      Padded("SERVICE CENTER", 30),
                  kRecordLength);
}

// Bytes this process has read through system calls so far.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

struct Database {
    Database() {
        std::string records;
        records.reserve(size_t{kRecords} * kRecordLength);
        for (int r = 1; r <= kRecords; ++r) records += RecordBytes(r);
        folder.Write(std::string(kRecordFile), records);
        ResetCustomers(kRecords);
        Records().topRecord = kRecords;
        RebuildIndex();
        LoadFieldHeadings();
        shell::ResetSettings();
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

void LookUpByName(benchmark::State& state, const std::string& keys, int expectedRecord) {
    static Database database;
    long long bytes = 0;
    for (auto _ : state) {
        database.platform.Type(keys);
        database.platform.Key(headless::key::Esc);  // the display, or the prompt again
        const long long before = BytesRead();
        LookUp(1);
        bytes = BytesRead() - before;
        if (LookUpModes().lastRecord != expectedRecord) state.SkipWithError("unexpected record");
    }
    state.counters["records_read"] = static_cast<double>(bytes) / kRecordLength;
}

void BM_LookUpNameNoMatchEveryKeyPasses(benchmark::State& state) {
    LookUpByName(state, "SZZZ\r", 0);
}
BENCHMARK(BM_LookUpNameNoMatchEveryKeyPasses)->Unit(benchmark::kMillisecond);

// Eight characters fill the field: no Enter.
void BM_LookUpNameLowestRecord(benchmark::State& state) {
    LookUpByName(state, "AARDVARK", 1);
}
BENCHMARK(BM_LookUpNameLowestRecord)->Unit(benchmark::kMillisecond);

}  // namespace
