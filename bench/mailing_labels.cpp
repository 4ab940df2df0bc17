// Mailing labels for a full database (31,999 records, 24.6 MB in the page cache), every
// record marked, the printer a sink that takes every byte: the sort of the index from
// record order, the reading of the records and the printing of the labels, beside
// their fair baseline. One name in five shares its first six characters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "customer_database.h"
#include "customers/customer_index.h"
#include "fair_baseline.h"
#include "lists/mailing_labels.h"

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

// Any key at the alignment screen; the script ends at "Print same label(s) again?".
// Every name differs, so every record gets its label.
void PrintLabels(Labels& labels) {
    customers::Index().entries = labels.inRecordOrder;
    labels.platform.Key(headless::key::Enter);
    try {
        lists::PrintMailingLabels();
    } catch (const headless::ScriptEnded&) {
    }
}

// Beside the fair baseline: the record file read, the same labels made again and
// written to the same printer in the same writes.
void BM_MailingLabels(benchmark::State& state) {
    Labels& labels = TheLabels();
    const std::string allPrinted = " " + std::to_string(kRecords) + "  labels were printed.";
    ReportAgainstFairBaseline(
        state, {std::string(customers::kRecordFile)}, labels.printer, [] {},
        [&] {
            PrintLabels(labels);
            if (labels.platform.Screen().find(allPrinted) == std::string::npos)
                state.SkipWithError("a label is missing");
        });
    state.SetItemsProcessed(state.iterations() * int64_t{kRecords});
}
BENCHMARK(BM_MailingLabels)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
