// The calculator opened over a full screen and closed again with Esc in its first
// entry: the save of the 18 x 22 cells under the window, the window drawn, one key
// read, and the cells and the cursor put back. Args: 1 with a tape line printed
// first (F7 and an entry), 0 without.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/text_display.h"
#include "popups/calculator.h"
#include "support/headless.h"

namespace {

void FillScreen() {
    platform::TextDisplay& display = platform::Display();
    for (size_t i = 0; i < display.cells.size(); ++i)
        display.cells[i] = {static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 128)};
    display.cursorRow = 12;
    display.cursorColumn = 40;
    display.cursorVisible = true;
}

void BM_OpenAndCloseCalculator(benchmark::State& state) {
    headless::Platform platform;
    FillScreen();
    const bool tape = state.range(0) == 1;
    for (auto _ : state) {
        if (tape) {
            platform.Key(headless::key::F7);
            platform.Type("12.5+");
        }
        platform.Key(headless::key::Esc);
        popups::Calculator(4, 30, 10, 5);
        benchmark::DoNotOptimize(platform::Display().cells[0]);
    }
    state.counters["tape bytes"] = benchmark::Counter(static_cast<double>(platform.printed.size()),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAndCloseCalculator)->Arg(0)->Arg(1);

}  // namespace
