// What one Show costs on a real terminal type: CPU time and bytes sent, for a repaint
// of all 2000 cells and for a change of one cell. The terminal writes into a memory
// file (curses writes to the descriptor, not through the stream), measured and
// emptied now and then outside the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <memory>

#include "platform/terminal_ncurses.h"
#include "platform/text_display.h"

namespace {

using platform::TextDisplay;

class Sink {
  public:
    Sink()
        : fd_(memfd_create("terminal", MFD_CLOEXEC)),
          out_(fdopen(fd_, "w")),
          in_(std::fopen("/dev/null", "r")) {}
    ~Sink() {
        std::fclose(out_);
        std::fclose(in_);
    }
    FILE* Out() const { return out_; }
    FILE* In() const { return in_; }
    // The bytes written since the last call.
    int64_t Take() {
        struct stat status {};
        fstat(fd_, &status);
        if (ftruncate(fd_, 0) != 0) return -1;
        lseek(fd_, 0, SEEK_SET);
        return status.st_size;
    }

  private:
    int fd_;
    FILE* out_;
    FILE* in_;
};

// A menu-like screen: frames and text in a few colours; shift moves every character.
TextDisplay Screen(int shift) {
    TextDisplay display;
    for (int row = 1; row <= TextDisplay::kRows; ++row) {
        const uint8_t attribute = row == 1       ? 0x70
                                  : row % 5 == 0 ? 0x1e
                                  : row % 3 == 0 ? 0x4f
                                                 : 0x17;
        for (int column = 1; column <= TextDisplay::kColumns; ++column) {
            const bool border = column == 1 || column == 80;
            const uint8_t character = border ? 186 : uint8_t('A' + (row * 7 + column + shift) % 26);
            display.At(row, column) = {character, attribute};
        }
    }
    return display;
}

void Measure(benchmark::State& state, TextDisplay (*next)(int iteration)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Sink sink;
    platform::NcursesTerminal terminal(sink.Out(), sink.In(), "xterm-256color");
    terminal.Show(next(-1));
    sink.Take();
    int64_t bytes = 0;
    int64_t flushes = 0;
    for (auto _ : state) {
        terminal.Show(next(int(flushes++)));
        if (flushes % 256 == 0) {
            state.PauseTiming();
            bytes += sink.Take();
            state.ResumeTiming();
        }
    }
    bytes += sink.Take();
    state.counters["bytes_per_flush"] = benchmark::Counter(double(bytes) / double(flushes));
}

TextDisplay FullRepaint(int iteration) {
    return Screen(iteration & 1);
}

TextDisplay OneCellChange(int iteration) {
    static TextDisplay display = Screen(0);
    display.At(12, 40).character = iteration & 1 ? 'X' : 'Y';
    return display;
}

void BM_FullRepaint(benchmark::State& state) {
    Measure(state, FullRepaint);
}
void BM_OneCellChange(benchmark::State& state) {
    Measure(state, OneCellChange);
}

BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_OneCellChange);

}  // namespace
