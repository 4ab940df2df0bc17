// The statement reports on a full database (31,999 records, four open slots each,
// ages over the five classes) beside one sequential read of "record.dta": the
// management report with hard copy, the batch statements and one individual
// statement, each from an unsorted index, the printer a null sink; each against its fair
// baseline in the same run. The initials are
// spread so that the sorted index visits the records out of file order; one customer
// in ten has two adjacent records of one account.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "customer_database.h"
#include "customers/customer_index.h"
#include "fair_baseline.h"
#include "receivables/batch_statements.h"
#include "receivables/individual_statements.h"
#include "receivables/management_report.h"

namespace {

// 07-04-2026 is the platform's day: 14, 45, 75, 106 and 165 days old.
const char* const kDates[] = {"06-20-26", "05-20-26", "04-20-26", "03-20-26", "01-20-26"};

// Records 10n+1 and 10n+2 are one customer.
int CustomerOf(int r) {
    return r % 10 == 2 ? r - 1 : r;
}

void Shape(int r, customers::CustomerRecord& record) {
    const int c = CustomerOf(r);
    const unsigned spread = static_cast<unsigned>(c) * 2654435761u;
    record.fields[customers::kAccount] = std::to_string(32000 + c);
    record.fields[customers::kName] =
        std::string(1, static_cast<char>('A' + spread % 26)) + "CUSTOMER," + std::to_string(c);
    record.fields[customers::kCompany] =
        std::string(1, static_cast<char>('A' + spread / 26 % 26)) + " CO";
    for (int slot = 1; slot <= 4; ++slot) {
        using customers::SlotItem;
        auto item = [&](SlotItem i) -> std::string& {
            return record.summary[customers::SummaryIndex(slot, i)];
        };
        item(SlotItem::Number) = std::to_string(100000 + 4 * r + slot);
        item(SlotItem::Date) = kDates[(r + slot) % 5];
        item(SlotItem::Total) = "125.5";
        item(SlotItem::Balance) = slot == 4 ? "-12.25" : "37.75";
    }
}

struct Statements : CustomerDatabase {
    Statements() : CustomerDatabase(Shape) {
        customers::RebuildIndex();
        unsorted = customers::Index().entries;
    }
    // Every run sorts the index as the user finds it.
    void Unsort() { customers::Index().entries = unsorted; }
    std::vector<customers::IndexEntry> unsorted;
};

Statements& TheStatements() {
    static Statements statements;
    return statements;
}

void BM_SequentialRead(benchmark::State& state) {
    TheStatements();
    ReadRecordFile(state);
}
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);

// The report runs until its closing key wait, where the script ends. Its baseline:
// the record file read and the bytes of one run of the report formatted again.
template <typename Keys>
void Run(benchmark::State& state, void (*report)(), Keys keys) {
    Statements& statements = TheStatements();
    auto prepare = [&statements, keys] {
        statements.Unsort();
        keys(statements.platform);
    };
    auto run = [report] {
        try {
            report();
        } catch (const headless::ScriptEnded&) {
        }
    };
    CapturingPrinter capture;
    InstallPrinter(capture);
    prepare();
    run();
    InstallPrinter(statements.printer);
    FairBaseline baseline(capture.writes);
    std::string printed;
    for (const std::string& write : capture.writes) printed += write;
    if (baseline.Bytes() != printed) state.SkipWithError("the baseline prints other bytes");
    AgainstBaseline(state, prepare, run, [&baseline, &statements] {
        ReadSequentially(std::string(customers::kRecordFile));
        baseline.Print(statements.printer);
    });
    state.counters["printed_MB"] = static_cast<double>(printed.size()) / 1e6;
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
