// The ledger report on paper, a year over twelve monthly files of 10,000 entries each
// (9.4 MB in the page cache) and one month, into a printer that only counts, each
// against its fair baseline in the same run, beside one sequential read of the files.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "baseline.h"
#include "counting_printer.h"
#include "fair_baseline.h"
#include "receivables/ledger_report.h"
#include "support/headless.h"

namespace {

constexpr int kMonths = 12;
constexpr int kEntries = 10000;

std::string MonthFile(int month) {
    std::string name = std::to_string(month) + "26.dat";
    if (month < 10) name.insert(name.begin(), '0');
    return name;
}

// Payments and every tenth a debit, over 3,000 records.
std::string MonthBytes(int month) {
    std::string bytes;
    const std::string date = MonthFile(month).substr(0, 2) + "1526";
    for (int i = 0; i < kEntries; ++i) {
        const bool debit = i % 10 == 9;
        bytes += "\"" + date + "\"\"" + std::to_string(33000 + i % 1000) + "      \"\"" +
                 (debit ? "-25" : "123.45") + "\"\r\n\"" + (debit ? "RETURNED" : "CHECK 1234") +
                 "\"\"" + std::to_string(100001 + i) + "\"\"" + std::to_string(1 + i % 3000) +
                 "\"\r\n" + (debit ? "\"-10\"\"-12.5\"\"-2.5\"" : "\"100.5\"\"20\"\"2.95\"") +
                 "\r\n";
    }
    return bytes;
}

struct Ledger {
    Ledger() {
        for (int m = 1; m <= kMonths; ++m) {
            const std::string bytes = MonthBytes(m);
            folder.Write(MonthFile(m), bytes);
            size += bytes.size();
        }
        InstallPrinter(printer);
        platform.SetPauseScreensNoted(false);
    }
    headless::WorkFolder folder;
    headless::Platform platform;
    CountingPrinter printer;
    size_t size = 0;
};

Ledger& TheLedger() {
    static Ledger ledger;
    return ledger;
}

// The keys: past the title, all files, all accounts, the period, on paper, the keys after
// the report and Esc to leave. Its baseline: the months' files read and the bytes of one
// run of the report formatted again.
void RunReport(benchmark::State& state, std::initializer_list<int16_t> keys, int months) {
    Ledger& ledger = TheLedger();
    const std::vector<int16_t> marks(3001, 0);
    auto prepare = [&ledger, keys] { ledger.platform.Keys(keys); };
    auto run = [&marks] { receivables::LedgerReportUtility(marks); };
    std::vector<std::string> inputs;
    for (int m = 1; m <= months; ++m) inputs.push_back(MonthFile(m));
    ledger.printer = CountingPrinter{};
    ReportAgainstFairBaseline(state, std::move(inputs), ledger.printer, prepare, run);
    // The report's jobs and its baseline's, one each a turn.
    if (ledger.printer.jobs != 2 * state.iterations())
        state.SkipWithError("not one job per report");
}

void BM_YearlyLedgerReport(benchmark::State& state) {
    RunReport(state,
              {' ', 'A', 'A', 'F', headless::key::Enter, '2', '6', headless::key::Enter, 'p',
               headless::key::Enter, headless::key::Esc},
              kMonths);
}
BENCHMARK(BM_YearlyLedgerReport)->UseManualTime()->Unit(benchmark::kMillisecond);

// January of 26.
void BM_MonthlyLedgerReport(benchmark::State& state) {
    RunReport(
        state,
        {' ', 'A', 'A', '0', '1', '/', '2', '6', headless::key::Enter, 'p', headless::key::Esc}, 1);
}
BENCHMARK(BM_MonthlyLedgerReport)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
