// A long report to the pdf: printer: 500 pages of 60 full lines (30,000 lines, as a
// report of a full database has) with a form feed after each. Beside it, the same
// bytes to the spool file, the destination the shop had, and the page layout alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/pdf_printer.h"
#include "platform/real_devices.h"
#include "support/headless.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 500;

const std::string& Report() {
    static const std::string report = [] {
        std::string bytes =
            "\x1b"
            "CB";
        for (int page = 1; page <= kPages; ++page) {
            for (int line = 1; line <= 60; ++line) {
                std::string text = "RECORD # " + std::to_string(page * 100 + line) + " ";
                text.resize(80, line % 2 ? '.' : '\xc4');
                bytes += text + "\r\n";
            }
            bytes += "\x0c\r\n";
        }
        return bytes;
    }();
    return report;
}

// One job through the spool printer, its file removed again outside the timing.
void PrintJob(benchmark::State& state, const std::string& destination) {
    headless::WorkFolder folder;
    headless::ScopedEnv printer("ORVANE_PRINTER", destination);
    platform::SpoolPrinter spool;
    for (auto _ : state) {
        if (!spool.Write(Report()) || !spool.EndJob()) state.SkipWithError("the job failed");
        state.PauseTiming();
        for (const auto& entry : fs::directory_iterator(folder.Path())) fs::remove(entry.path());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Report().size()));
}

void BM_SpoolFile(benchmark::State& state) {
    PrintJob(state, "lpt1.prn");
}
BENCHMARK(BM_SpoolFile)->Unit(benchmark::kMillisecond);

void BM_PdfPageLayout(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<platform::PrintedPage> pages = platform::LayOutPages(Report());
        if (pages.size() != kPages) state.SkipWithError("pages missing");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Report().size()));
}
BENCHMARK(BM_PdfPageLayout)->Unit(benchmark::kMillisecond);

void BM_PdfFile(benchmark::State& state) {
    PrintJob(state, "pdf:.");
}
BENCHMARK(BM_PdfFile)->Unit(benchmark::kMillisecond);

}  // namespace
