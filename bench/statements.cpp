// The statement reports on a full database (31,999 records, four open slots each,
// ages over the five classes) beside one sequential read of "record.dta": the
// management report with hard copy, the batch statements and one individual
// statement, each from an unsorted index, the printer a null sink. The initials are
// spread so that the sorted index visits the records out of file order; one customer
// in ten has two adjacent records of one account.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "customers/customer_index.h"
#include "customers/field_headings.h"
#include "customers/record_file.h"
#include "platform/devices.h"
#include "receivables/batch_statements.h"
#include "receivables/individual_statements.h"
#include "receivables/management_report.h"
#include "sequential_read.h"
#include "shell/settings_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

constexpr int kRecords = customers::kMaxRecordCapacity;
// 07-04-2026 is the platform's day: 14, 45, 75, 106 and 165 days old.
const char* const kDates[] = {"06-20-26", "05-20-26", "04-20-26", "03-20-26", "01-20-26"};

class NullPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        benchmark::DoNotOptimize(bytes.data());
        written += bytes.size();
        return true;
    }
    void EndJob() override {}
    size_t written = 0;
};

// Records 10n+1 and 10n+2 are one customer.
int CustomerOf(int r) {
    return r % 10 == 2 ? r - 1 : r;
}

std::string RecordBytes(int r) {
    const int c = CustomerOf(r);
    const unsigned spread = static_cast<unsigned>(c) * 2654435761u;
    const std::string name =
        std::string(1, static_cast<char>('A' + spread % 26)) + "CUSTOMER," + std::to_string(c);
    const std::string company = std::string(1, static_cast<char>('A' + spread / 26 % 26)) + " CO";
    headless::Fields slots;
    for (int slot = 1; slot <= 4; ++slot) {
        const int first = 4 * slot - 3;
        slots[first] = std::to_string(100000 + 4 * r + slot);
        slots[first + 1] = kDates[(r + slot) % 5];
        slots[first + 2] = "125.5";
        slots[first + 3] = slot == 4 ? "-12.25" : "37.75";
    }
    return headless::RecordImage({{1, "07-04-26"},
                                  {2, std::to_string(32000 + c)},
                                  {3, name},
                                  {4, company},
                                  {5, "12 MAIN ST"},
                                  {6, "PEORIA IL 61602"}},
                                 slots);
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
        customers::RebuildIndex();
        unsorted = customers::Index().entries;
        platform::DeviceSet devices = platform::Devices();
        devices.printer = &printer;
        platform::Install(devices);
    }
    // Every run sorts the index as the user finds it.
    void Unsort() { customers::Index().entries = unsorted; }

    headless::WorkFolder folder;
    headless::Platform platform;
    NullPrinter printer;
    std::vector<customers::IndexEntry> unsorted;
};

Database& TheDatabase() {
    static Database database;
    return database;
}

void BM_SequentialRead(benchmark::State& state) {
    TheDatabase();
    for (auto _ : state) {
        const size_t total = ReadSequentially(std::string(customers::kRecordFile));
        if (total != size_t{kRecords} * customers::kRecordLength) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * customers::kRecordLength);
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

// The report runs until its closing key wait, where the script ends.
template <typename Keys>
void Run(benchmark::State& state, void (*report)(), Keys keys) {
    Database& database = TheDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        database.Unsort();
        keys(database.platform);
        state.ResumeTiming();
        try {
            report();
        } catch (const headless::ScriptEnded&) {
        }
    }
    state.counters["printed_MB"] =
        benchmark::Counter(static_cast<double>(database.printer.written) / 1e6 /
                           static_cast<double>(state.iterations()));
    database.printer.written = 0;
}

void BM_ManagementReportHardCopy(benchmark::State& state) {
    Run(state, receivables::ShowManagementReport, [](headless::Platform& p) { p.Key('H'); });
}
BENCHMARK(BM_ManagementReportHardCopy)->Unit(benchmark::kMillisecond);

void BM_BatchStatements(benchmark::State& state) {
    Run(state, receivables::PrintBatchStatements, [](headless::Platform& p) {
        p.Type("07-04-26\r");
        p.Key(headless::key::Enter);
    });
}
BENCHMARK(BM_BatchStatements)->Unit(benchmark::kMillisecond);

// The customer of records 20001 and 20002.
void BM_IndividualStatement(benchmark::State& state) {
    Run(state, receivables::PrintIndividualStatements, [](headless::Platform& p) {
        p.Type("07-04-26\r");
        p.Key(headless::key::Enter);
        p.Type("52001\r");
    });
}
BENCHMARK(BM_IndividualStatement)->Unit(benchmark::kMillisecond);

}  // namespace
