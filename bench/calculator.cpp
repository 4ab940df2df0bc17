// The calculator opened over a full screen and closed again with Esc in its first
// entry: the save of the 18 x 22 cells under the window, the window drawn, one key
// read, and the cells and the cursor put back. Args: 1 with a tape line printed
// first (F7 and an entry), 0 without. The baseline: the same cells copied out, the
// window's cells written blank and the copy put back, on the text memory directly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "baseline.h"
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

// The window's place: rows 4 to 21, columns 30 to 51.
constexpr int kTop = 4, kLeft = 30, kRows = 18, kColumns = 22;

void PlainWindow(std::vector<platform::Cell>& saved) {
    platform::TextDisplay& display = platform::Display();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            saved[row * kColumns + column] = display.At(kTop + row, kLeft + column);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            display.At(kTop + row, kLeft + column) = {' ', 0x1f};
    benchmark::DoNotOptimize(display.cells.data());
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            display.At(kTop + row, kLeft + column) = saved[row * kColumns + column];
}

void BM_OpenAndCloseCalculator(benchmark::State& state) {
    headless::Platform platform;
    FillScreen();
    const bool tape = state.range(0) == 1;
    std::vector<platform::Cell> saved(kRows * kColumns);
    AgainstBaseline(
        state,
        [] {
            popups::Calculator(kTop, kLeft, 10, 5);
            benchmark::DoNotOptimize(platform::Display().cells[0]);
        },
        [&] { PlainWindow(saved); },
        [&] {
            if (tape) {
                platform.Key(headless::key::F7);
                platform.Type("12.5+");
            }
            platform.Key(headless::key::Esc);
        });
    state.counters["tape bytes"] = benchmark::Counter(static_cast<double>(platform.printed.size()),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAndCloseCalculator)->Arg(0)->Arg(1)->UseManualTime();

}  // namespace
