// Start-up of the main program on a full database (31,999 records) with the index
// file present: from the program start to the welcome screen's key wait.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "shell/main_program.h"
#include "shop_generator/shop_generator.h"
#include "support/headless.h"

namespace {

constexpr int kRecords = 31999;

// The generated settings and customers; the index file kept, as start-up deletes it.
void PrepareFolder(const headless::WorkFolder& folder) {
    shop_generator::MakeSettings(folder.Path());
    shop_generator::MakeCustomers(folder.Path(), kRecords);
    folder.Write("index.keep", folder.Read("nameindx.dat"));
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
