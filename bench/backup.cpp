// "q84mn backup" of the large shop (31,999 customers, 30,000 stock items, 100,000
// tips) beside `tar czf` of the same folder, each run as its own process; the
// archive sizes as counters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shop_generator/shop_generator.h"
#include "support/headless.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// The large shop, made once for both benchmarks; the archives go beside it.
struct LargeShop {
    LargeShop() {
        shop = fs::path(work.Path()) / "shop";
        made = shop_generator::MakeLargeShop(shop.string());
        fs::current_path(work.Path());
    }
    headless::WorkFolder work;
    fs::path shop;
    bool made = false;
};

LargeShop& Shop() {
    static const std::unique_ptr<LargeShop> shop = std::make_unique<LargeShop>();
    return *shop;
}

void Measure(benchmark::State& state, const std::vector<std::string>& command,
             const fs::path& folder, const fs::path& archive) {
    if (!Shop().made) {
        state.SkipWithError("the large shop could not be made");
        return;
    }
    for (auto _ : state) {
        fs::current_path(folder);
        const int status = tmux::RunProgram(command).status;
        fs::current_path(Shop().work.Path());
        if (status != 0) state.SkipWithError("the archive was not written");
    }
    state.counters["archive_MB"] = double(fs::file_size(archive)) / 1e6;
}

void BM_Q84mnBackup(benchmark::State& state) {
    const fs::path archive = fs::path(Shop().work.Path()) / "backup.tar.gz";
    Measure(state, {std::string(ORVANE_BUILD_DIR) + "/q84mn", "backup", archive.string()},
            Shop().shop, archive);
}
BENCHMARK(BM_Q84mnBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: the same folder by tar and gzip.
void BM_TarCzf(benchmark::State& state) {
    const fs::path archive = fs::path(Shop().work.Path()) / "tar.tar.gz";
    Measure(state, {"tar", "czf", archive.string(), "."}, Shop().shop, archive);
}
BENCHMARK(BM_TarCzf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
