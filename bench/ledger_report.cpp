// The yearly ledger report on paper over twelve monthly files of 10,000 entries each
// (9.4 MB in the page cache), into a printer that only counts, beside one sequential
// read of the same twelve files.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "baseline.h"
#include "counting_printer.h"
#include "receivables/ledger_report.h"
#include "support/headless.h"

namespace {

constexpr int kMonths = 12;
constexpr int kEntries = 10000;

std::string MonthFile(int month) {
    return (month < 10 ? "0" : "") + std::to_string(month) + "26.dat";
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

// Past the title: all files, all accounts, a full year of 26 on paper; the key after
// the yearly totals, then Esc leaves. The baseline: each of the twelve files in 1 MB
// reads.
void BM_YearlyLedgerReport(benchmark::State& state) {
    Ledger& ledger = TheLedger();
    const std::vector<int16_t> marks(3001, 0);
    ledger.printer = CountingPrinter{};
    AgainstBaseline(
        state, [&] { receivables::LedgerReportUtility(marks); },
        [&] {
            size_t total = 0;
            for (int m = 1; m <= kMonths; ++m) total += ReadSequentially(MonthFile(m));
            if (total != ledger.size) state.SkipWithError("short read");
        },
        [&] {
            ledger.platform.pauseScreens.clear();
            ledger.platform.Keys({' ', 'A', 'A', 'F', headless::key::Enter, '2', '6',
                                  headless::key::Enter, 'p', headless::key::Enter,
                                  headless::key::Esc});
        });
    const double reports = static_cast<double>(state.iterations());
    state.counters["print jobs per report"] = ledger.printer.jobs / reports;
    state.counters["printed MB per report"] = ledger.printer.bytes / reports / 1e6;
    if (ledger.printer.jobs != state.iterations()) state.SkipWithError("not one job per report");
}
BENCHMARK(BM_YearlyLedgerReport)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
