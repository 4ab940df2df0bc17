// Mailing labels for a full database (31,999 records, 24.6 MB in the page cache), every
// record marked, the printer a sink that takes every byte: the sort of the index from
// record order, the reading of the records and the printing of the labels, beside
// one sequential read of the same file. One name in five shares its first six
// characters. The labels run beside their fair baseline too.
#include <benchmark/benchmark.h>

#include <vector>

#include "customer_database.h"
#include "customers/customer_index.h"
#include "lists/mailing_labels.h"
#include "report_baseline.h"

namespace {

void Shape(int r, customers::CustomerRecord& record) {
    record.fields[customers::kName] =
        r % 5 == 0 ? "SMITHSON," + std::to_string(r) : "N" + std::to_string(r);
}

struct Labels : CustomerDatabase {
    Labels() : CustomerDatabase(Shape) {
        customers::RebuildIndex();
        inRecordOrder = customers::Index().entries;
        for (int k = 1; k <= kRecords; ++k) lists::SetMark(k, true);
    }
    std::vector<customers::IndexEntry> inRecordOrder;
};

Labels& TheLabels() {
    static Labels labels;
    return labels;
}

void BM_SequentialRead(benchmark::State& state) {
    TheLabels();
    ReadRecordFile(state);
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

// Any key at the alignment screen; the script ends at "Print same label(s) again?".
// Every name differs, so every record gets its label.
void BM_MailingLabels(benchmark::State& state) {
    Labels& labels = TheLabels();
    for (auto _ : state) {
        state.PauseTiming();
        customers::Index().entries = labels.inRecordOrder;
        labels.printer.writes = 0;
        labels.platform.Key(headless::key::Enter);
        state.ResumeTiming();
        try {
            lists::PrintMailingLabels();
        } catch (const headless::ScriptEnded&) {
        }
        if (labels.printer.writes != kRecords) state.SkipWithError("a label is missing");
    }
    state.SetItemsProcessed(state.iterations() * int64_t{kRecords});
}
BENCHMARK(BM_MailingLabels)->Unit(benchmark::kMillisecond);

void PrintLabels(Labels& labels) {
    customers::Index().entries = labels.inRecordOrder;
    labels.platform.Key(headless::key::Enter);
    try {
        lists::PrintMailingLabels();
    } catch (const headless::ScriptEnded&) {
    }
}

void BM_MailingLabelsAgainstBaseline(benchmark::State& state) {
    Labels& labels = TheLabels();
    KeepingPrinter keeping;
    InstallPrinter(keeping);
    PrintLabels(labels);
    InstallPrinter(labels.printer);
    FairBaseline baseline({std::string(customers::kRecordFile)}, keeping.kept);
    AgainstBaseline(state, baseline, labels.printer, [&] { PrintLabels(labels); });
    state.counters["printed_bytes"] = double(keeping.kept.size());
}
BENCHMARK(BM_MailingLabelsAgainstBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
