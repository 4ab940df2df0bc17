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
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

constexpr int kRecords = customers::kMaxRecordCapacity;

// The generated customers under names of the benchmarks' choosing, each with an
// invoice in slot A for the reports' figures.
inline void Shape(int r, customers::CustomerRecord& record) {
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
