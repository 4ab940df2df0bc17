// The CSV export and import of 31,999 customers against their baselines, taken in
// turns so that both meet the same load, the best turn of each counted: the export
// against reading "record.dta" and writing the same CSV bytes, the import against
// writing the same records through the record writer without reading any CSV. The
// syncs are skipped on both sides of the import: 96,000 of them would measure the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/csv.h"
#include "customer_database.h"
#include "customers/customer_index.h"
#include "exchange/customer_csv.h"
#include "platform/devices.h"
#include "support/counted_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Replaces the file's content with a single write call; a short write is not continued but counts
// as failure, like a file that did not open.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written =
        file >= 0 && write(file, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    if (file >= 0) close(file);
    return written;
}

// Made at the first call and kept until the process ends, so both benchmarks share one set of
// records.
CustomerDatabase& Customers() {
    static CustomerDatabase database({});
    return database;
}

// Lowers shortest to this run's time if it was quicker: turns of 9, 7 and 8 ms leave 7. The caller
// starts it at the largest duration, so the first turn always replaces it.
template <typename Run>
void Best(Run run, Clock::duration& shortest) {
    const auto start = Clock::now();
    run();
    shortest = std::min(shortest, Clock::now() - start);
}

// Counters carry the result because the benchmark's own time column covers both sides together. A
// ratio above 1 means slower than the baseline: 30 ms against 20 ms gives 1.5.
void Report(benchmark::State& state, Clock::duration measured, Clock::duration baseline) {
    state.counters["ms"] = std::chrono::duration<double, std::milli>(measured).count();
    state.counters["baseline_ms"] = std::chrono::duration<double, std::milli>(baseline).count();
    state.counters["ratio"] = double(measured.count()) / double(baseline.count());
}

// An untimed export first supplies the bytes that the baseline writes in every turn.
void BM_ExportCustomers(benchmark::State& state) {
    Customers();
    std::string csv;
    if (!exchange::ExportCustomers(csv)) state.SkipWithError("the export did not read steadily");
    const std::string bytes = csv;
    Clock::duration exported = Clock::duration::max(), baseline = Clock::duration::max();
    for (auto _ : state) {
        for (int turn = 0; turn < 20; ++turn) {
            Best(
                [&] {
                    ReadSequentially(std::string(customers::kRecordFile));
                    WriteWhole("baseline.csv", bytes);
                },
                baseline);
            Best(
                [&] {
                    exchange::ExportCustomers(csv);
                    WriteWhole("export.csv", csv);
                },
                exported);
        }
    }
    // csv now holds the last turn's export, so this compares that one with the first.
    if (csv != bytes) state.SkipWithError("the exports differ");
    Report(state, exported, baseline);
}
// One iteration is enough, since the turns are repeated inside it.
BENCHMARK(BM_ExportCustomers)->Unit(benchmark::kMillisecond)->Iterations(1);

// The records of the CSV file as the import makes them, for the baseline.
std::vector<customers::CustomerRecord> RecordsOf(const std::string& path) {
    std::vector<customers::CustomerRecord> records;
    std::ifstream in(path, std::ios::binary);
    core::CsvReader reader(in);
    std::vector<std::string> row;
    // The heading row is read and dropped.
    reader.Next(row);
    while (reader.Next(row)) {
        customers::CustomerRecord& record = records.emplace_back();
        // Column 0 is passed over and column i becomes field i, so each row needs at least
        // kFieldCount + 1 columns; the index is not checked.
        for (int i = 1; i <= customers::kFieldCount; ++i) record.fields[i] = row[size_t(i)];
    }
    return records;
}

// Removing a file that does not exist is no error, so the first turn may start in an empty folder.
void EmptyFolder(const std::string& folder) {
    for (const char* name : {"record.dta", "toprec.dta", "nameindx.dat"})
        fs::remove(folder + "/" + name);
}

void BM_ImportCustomers(benchmark::State& state) {
    Customers();
    std::string csv;
    exchange::ExportCustomers(csv);
    // Absolute, because the working directory changes before the import opens it.
    const std::string file = fs::absolute("customers.csv").string();
    WriteWhole(file, csv);
    const std::vector<customers::CustomerRecord> records = RecordsOf(file);
    headless::CountedFiles files;
    files.realSyncs = false;
    Customers().platform.SetFreeMemory(platform::kMaxFreeMemory);
    const fs::path home = fs::current_path();
    fs::create_directory("into");
    // Both sides write their record files here, which leaves the shared database as it was.
    fs::current_path("into");
    Clock::duration imported = Clock::duration::max(), baseline = Clock::duration::max();
    for (auto _ : state) {
        for (int turn = 0; turn < 3; ++turn) {
            EmptyFolder(".");
            Best(
                [&] {
                    // Inside the timed run, so the baseline also pays for resetting the customer
                    // state.
                    customers::ResetCustomers(customers::kMaxRecordCapacity);
                    customers::RecordFileState& state = customers::Records();
                    for (size_t r = 0; r < records.size(); ++r) {
                        // Records are numbered from 1: records[0] is written as record 1.
                        state.currentRecord = int(r) + 1;
                        state.record = records[r];
                        customers::WriteRecord();
                    }
                    // Once, after the last record, rather than for each one.
                    customers::SaveIndex();
                },
                baseline);
            // Emptied again so that the import does not start on the baseline's files.
            EmptyFolder(".");
            Best(
                [&] {
                    if (exchange::RunCustomerImport(file, false) != 0)
                        state.SkipWithError("the import failed");
                },
                imported);
        }
    }
    // Checked before leaving the folder; the import comes second in each turn, so the files there
    // are its own.
    if (customers::RecordFileCount() != kRecords) state.SkipWithError("records missing");
    fs::current_path(home);
    Report(state, imported, baseline);
}
BENCHMARK(BM_ImportCustomers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
