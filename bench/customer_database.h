// Full customer databases for the benchmarks: 31,999 records (24.6 MB, in the page
// cache after the first read) made by the shop generator through the programs' own
// writers, each benchmark shaping the records it needs, and the printer a sink.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "counting_printer.h"
#include "customers/record_file.h"
#include "sequential_read.h"
#include "shop/field_headings.h"
#include "shop/last_search.h"
#include "shop/settings_files.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

constexpr int kRecords = customers::kMaxRecordCapacity;

// The records written, the working state as start-up leaves it (index loaded, no
// search yet), the printer the counting sink.
struct CustomerDatabase {
    explicit CustomerDatabase(const shop_generator::CustomerShape& shape, int count = kRecords) {
        InstallPrinter(printer);
        shop_generator::MakeCustomers(folder.Path(), count, shape);
        customers::ResetCustomers(kRecords);
        customers::Records().topRecord = count;
        customers::LoadFieldHeadings();
        shell::ResetSettings();
        lists::ResetLastSearch(kRecords);
    }
    CountingPrinter printer;  // outlives the platform that it stands in for
    headless::WorkFolder folder;
    headless::Platform platform;
};

// The baseline: the whole record file in 1 MB reads.
inline void ReadRecordFile(benchmark::State& state) {
    const size_t size = size_t{kRecords} * customers::kRecordLength;
    for (auto _ : state)
        if (ReadSequentially(std::string(customers::kRecordFile)) != size)
            state.SkipWithError("short read");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The search's and the sort's database: one name in five shares its first six
// characters ("SMITHSON,<r>"), every record with one invoice in slot A; half of them
// can be marked.
struct Database : CustomerDatabase {
    Database() : CustomerDatabase(Shape) {}
    static void Shape(int r, customers::CustomerRecord& record) {
        record.fields[customers::kName] =
            r % 5 == 0 ? "SMITHSON," + std::to_string(r) : "N" + std::to_string(r);
        record.summary[1] = std::to_string(100000 + r);
        record.summary[2] = "07-04-26";
        record.summary[3] = "106";
        record.summary[4] = "6";
        record.summary[17] = "6";
    }
    // The even records.
    void MarkHalf() {
        for (int k = 1; k <= kRecords; ++k) lists::SetMark(k, k % 2 == 0);
    }
};

inline Database& TheDatabase() {
    static Database database;
    return database;
}

inline void BM_SequentialRead(benchmark::State& state) {
    TheDatabase();
    ReadRecordFile(state);
}

// The machine is shared, and the read alone varies by half from one run to the next:
// the best of many runs of each, taken in turns so that both meet the same load, gives
// both times and their ratio. Half the records are marked before each turn.
template <typename Work>
inline void AgainstRead(benchmark::State& state, Work work) {
    using Clock = std::chrono::steady_clock;
    Database& database = TheDatabase();
    auto best = [](auto&& run, Clock::duration& shortest) {
        const auto start = Clock::now();
        run();
        shortest = std::min(shortest, Clock::now() - start);
    };
    Clock::duration read = Clock::duration::max(), measured = Clock::duration::max();
    for (auto _ : state) {
        for (int turn = 0; turn < 30; ++turn) {
            best([] { ReadSequentially(std::string(customers::kRecordFile)); }, read);
            database.MarkHalf();
            best(work, measured);
        }
    }
    state.counters["read_ms"] = std::chrono::duration<double, std::milli>(read).count();
    state.counters["ms"] = std::chrono::duration<double, std::milli>(measured).count();
    state.counters["ratio"] = double(measured.count()) / double(read.count());
}
