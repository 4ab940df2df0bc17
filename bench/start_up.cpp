// Start-up of the main program on a full database (31,999 records) with the index
// file present: from the program start to the welcome screen's key wait.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "customers/record_file.h"
#include "shell/main_program.h"
#include "support/headless.h"

namespace {

constexpr int kRecords = 31999;

void PrepareFolder(const headless::WorkFolder& folder) {
    std::string records;
    records.reserve(size_t(kRecords) * customers::kRecordLength);
    std::string index;
    for (int r = 1; r <= kRecords; ++r) {
        std::string record = "01-02-26" + std::to_string(40000 + r);
        record.resize(customers::kRecordLength, ' ');
        records += record;
        const char entry[8] = {char(r & 0xff), char(r >> 8), 'S', 'A', 0, 0, 0, 0};
        index.append(entry, 8);
    }
    folder.Write("record.dta", records);
    folder.Write("toprec.dta", "\"" + std::to_string(kRecords) + "\"\r\n\"0\"\r\n");
    folder.Write("cohead.dta", "\"ACME\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
    folder.Write("colordef.dat", "\"9\"\r\n");
    folder.Write("closing.dat", "\"THANKS\"\r\n");
    folder.Write("dontread.dta", "\"482\"\r\n");
    folder.Write("taxdef.dat", "\"0.06\"\r\n");
    folder.Write("index.keep", index);
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_StartUpWithIndexFile(benchmark::State& state) {
    headless::WorkFolder folder;
    PrepareFolder(folder);
    const std::string index = folder.Read("index.keep");
    for (auto _ : state) {
        state.PauseTiming();
        folder.Write("nameindx.dat", index);
        folder.Write("remedexm.mkr", "");  // no key wait on the title screen
        headless::Platform platform;
        platform.SetFreeMemory(platform::kMaxFreeMemory);
        const double before = ProcessCpuSeconds();
        state.ResumeTiming();
        platform.Start([] { return shell::RunMainProgram({}); });
        const bool idle = platform.WaitIdle();  // the welcome screen
        state.PauseTiming();
        state.counters["cpu_ms"] = (ProcessCpuSeconds() - before) * 1000;
        if (!idle) state.SkipWithError("start-up did not reach the welcome screen");
        platform.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpWithIndexFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
