// A full customer database for the benchmarks: 31,999 records (24.6 MB, in the page
// cache after the first read), one name in five sharing its first six characters
// ("SMITHSON,<r>"), every record with one invoice; half of them can be marked.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "customers/field_headings.h"
#include "customers/record_file.h"
#include "lists/last_search.h"
#include "sequential_read.h"
#include "shell/settings_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

constexpr int kRecords = customers::kMaxRecordCapacity;

inline std::string RecordBytes(int r) {
    const std::string name = r % 5 == 0 ? "SMITHSON," + std::to_string(r) : "N" + std::to_string(r);
    return headless::RecordImage(
        {{1, "07-04-26"}, {2, std::to_string(32000 + r)}, {3, name}, {6, "PEORIA IL 61602"}},
        {{1, std::to_string(100000 + r)}, {2, "07-04-26"}, {3, "106"}, {4, "6"}, {17, "6"}});
}

struct Database {
    Database() {
        std::string records;
        records.reserve(size_t{kRecords} * customers::kRecordLength);
        for (int r = 1; r <= kRecords; ++r) records += RecordBytes(r);
        folder.Write(std::string(customers::kRecordFile), records);
        customers::ResetCustomers(kRecords);
        customers::Records().topRecord = kRecords;
        customers::LoadFieldHeadings();
        shell::ResetSettings();
        lists::ResetLastSearch(kRecords);
    }
    // The even records.
    void MarkHalf() {
        for (int k = 1; k <= kRecords; ++k) lists::SetMark(k, k % 2 == 0);
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

inline Database& TheDatabase() {
    static Database database;
    return database;
}

// The baseline: the whole file in 1 MB reads.
inline void BM_SequentialRead(benchmark::State& state) {
    TheDatabase();
    for (auto _ : state) {
        const size_t total = ReadSequentially(std::string(customers::kRecordFile));
        if (total != size_t{kRecords} * customers::kRecordLength) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * customers::kRecordLength);
}
