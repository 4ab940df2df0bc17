// Mailing labels for a full database (31,999 records, 24.6 MB in the page cache), every
// record marked, the printer a sink that takes every byte: the sort of the index from
// record order, the reading of the records and the printing of the labels, beside
// one sequential read of the same file. One name in five shares its first six
// characters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "customers/customer_index.h"
#include "customers/field_headings.h"
#include "customers/record_file.h"
#include "lists/last_search.h"
#include "lists/mailing_labels.h"
#include "platform/devices.h"
#include "sequential_read.h"
#include "shell/settings_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace {

constexpr int kRecords = customers::kMaxRecordCapacity;

class NullPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        benchmark::DoNotOptimize(bytes.data());
        ++labels;
        return true;
    }
    void EndJob() override {}
    int labels = 0;  // one write per label
};

std::string RecordBytes(int r) {
    const std::string name = r % 5 == 0 ? "SMITHSON," + std::to_string(r) : "N" + std::to_string(r);
    return headless::RecordImage({{1, "07-04-26"},
                                  {2, std::to_string(32000 + r)},
                                  {3, name},
                                  {4, "ACME RADIO"},
                                  {5, std::to_string(r) + " ELM ST"},
                                  {6, "PEORIA IL 61602"}});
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
        inRecordOrder = customers::Index().entries;
        lists::ResetLastSearch(kRecords);
        for (int k = 1; k <= kRecords; ++k) lists::SetMark(k, true);
        platform::DeviceSet devices = platform::Devices();
        devices.printer = &printer;
        platform::Install(devices);
    }
    NullPrinter printer;  // outlives the platform that it stands in for
    headless::WorkFolder folder;
    headless::Platform platform;
    std::vector<customers::IndexEntry> inRecordOrder;
};

Database& TheDatabase() {
    static Database database;
    return database;
}

// The baseline: the whole file in 1 MB reads.
void BM_SequentialRead(benchmark::State& state) {
    TheDatabase();
    for (auto _ : state) {
        const size_t total = ReadSequentially(std::string(customers::kRecordFile));
        if (total != size_t{kRecords} * customers::kRecordLength) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kRecords} * customers::kRecordLength);
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

// Any key at the alignment screen; the script ends at "Print same label(s) again?".
// Every name differs, so every record gets its label.
void BM_MailingLabels(benchmark::State& state) {
    Database& database = TheDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        customers::Index().entries = database.inRecordOrder;
        database.printer.labels = 0;
        database.platform.Key(headless::key::Enter);
        state.ResumeTiming();
        try {
            lists::PrintMailingLabels();
        } catch (const headless::ScriptEnded&) {
        }
        if (database.printer.labels != kRecords) state.SkipWithError("a label is missing");
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kRecords});
}
BENCHMARK(BM_MailingLabels)->Unit(benchmark::kMillisecond);

}  // namespace
