// Start-up of the main program on a full database (31,999 records) with the index
// file present: from the program start to the welcome screen's key wait, against
// the plain read of the files it reads (the index file and the settings files). The
// counter cpu_ms is the CPU time of the program's own thread per start.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "baseline.h"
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

// The files start-up reads: all but the record file, of which it reads no record.
std::vector<std::string> FilesRead(const headless::WorkFolder& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "record.dta" && name != "index.keep")
            files.push_back(name);
    }
    return files;
}

double CpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void BM_StartUpWithIndexFile(benchmark::State& state) {
    headless::WorkFolder folder;
    PrepareFolder(folder);
    const std::string index = folder.Read("index.keep");
    folder.Write("nameindx.dat", index);
    const std::vector<std::string> read = FilesRead(folder);
    std::optional<headless::Platform> platform;
    clockid_t programClock{};
    double cpu = 0;
    AgainstBaseline(
        state,
        [&] {
            platform->Start([&programClock] {
                pthread_getcpuclockid(pthread_self(), &programClock);
                return shell::RunMainProgram({});
            });
            if (!platform->WaitIdle()) state.SkipWithError("start-up did not reach the welcome");
            cpu += CpuMilliseconds(programClock);
        },
        [&] {
            for (const std::string& file : read) benchmark::DoNotOptimize(ReadSequentially(file));
        },
        [&] {
            platform.reset();
            folder.Write("nameindx.dat", index);
            folder.Write("remedexm.mkr", "");  // no key wait on the title screen
            platform.emplace();
            platform->SetFreeMemory(platform::kMaxFreeMemory);
        });
    platform.reset();
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpWithIndexFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
