// What one Show costs on a real terminal type: time and bytes sent, for a repaint of
// all 2000 cells and for a change of one cell. The terminal writes into a memory file
// (curses writes to the descriptor, not through the stream), measured and emptied now
// and then outside the timing. The baseline: the changed cells encoded the plainest
// way (a cursor move where a run of them starts, a colour where it changes, UTF-8) and
// sent in one write to a memory file of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "baseline.h"
#include "platform/cp437.h"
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
    int Fd() const { return fd_; }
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

// The baseline's encoder: what changed since shown, sent in one write.
class PlainTerminal {
  public:
    explicit PlainTerminal(int fd) : fd_(fd) {}
    void Show(const TextDisplay& display) {
        bytes_.clear();
        int attribute = -1;
        size_t next = shown_.cells.size();  // the cell the cursor is at
        for (size_t i = 0; i < display.cells.size(); ++i) {
            const platform::Cell cell = display.cells[i];
            if (cell.character == shown_.cells[i].character &&
                cell.attribute == shown_.cells[i].attribute && !first_)
                continue;
            if (i != next)
                Append("\x1b[%zu;%zuH", i / TextDisplay::kColumns + 1,
                       i % TextDisplay::kColumns + 1);
            if (cell.attribute != attribute) {
                attribute = cell.attribute;
                Append("\x1b[0;%d;%dm", 30 + (attribute & 7), 40 + ((attribute >> 4) & 7));
            }
            AppendUtf8(platform::Cp437ToUnicode(cell.character));
            next = i + 1;
        }
        shown_ = display;
        first_ = false;
        benchmark::DoNotOptimize(write(fd_, bytes_.data(), bytes_.size()));
    }

  private:
    template <typename... Values>
    void Append(const char* format, Values... values) {
        char text[32];
        bytes_.append(text, size_t(std::snprintf(text, sizeof text, format, values...)));
    }
    void AppendUtf8(char32_t c) {
        if (c < 0x80) {
            bytes_ += char(c);
        } else if (c < 0x800) {
            bytes_ += char(0xc0 | (c >> 6));
            bytes_ += char(0x80 | (c & 0x3f));
        } else {
            bytes_ += char(0xe0 | (c >> 12));
            bytes_ += char(0x80 | ((c >> 6) & 0x3f));
            bytes_ += char(0x80 | (c & 0x3f));
        }
    }
    int fd_;
    TextDisplay shown_;
    bool first_ = true;
    std::string bytes_;
};

void Measure(benchmark::State& state, TextDisplay (*next)(int iteration)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Sink sink, plainSink;
    platform::NcursesTerminal terminal(sink.Out(), sink.In(), "xterm-256color");
    PlainTerminal plain(plainSink.Fd());
    terminal.Show(next(-1));
    plain.Show(next(-1));
    sink.Take();
    plainSink.Take();
    int64_t bytes = 0, plainBytes = 0;
    int64_t flushes = 0;
    TextDisplay display;
    AgainstBaseline(
        state, [&] { terminal.Show(display); }, [&] { plain.Show(display); },
        [&] {
            display = next(int(flushes++));
            if (flushes % 256 == 0) {
                bytes += sink.Take();
                plainBytes += plainSink.Take();
            }
        });
    bytes += sink.Take();
    plainBytes += plainSink.Take();
    state.counters["bytes_per_flush"] = benchmark::Counter(double(bytes) / double(flushes));
    state.counters["baseline_bytes_per_flush"] =
        benchmark::Counter(double(plainBytes) / double(flushes));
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

BENCHMARK(BM_FullRepaint)->UseManualTime();
BENCHMARK(BM_OneCellChange)->UseManualTime();

}  // namespace
