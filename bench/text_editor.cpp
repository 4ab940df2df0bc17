// The text editor in the memo pad's set-up (200 elements, a 14 x 70 window at row 5,
// column 5, wrap column 60) on a note of 199 lines: a character typed at the start
// of the first line and rubbed out again, each key with its reflow and redraw, and
// the whole-text reformat when the note opens. Args: lines per paragraph (199: the
// note is one paragraph, the worst case for the pull-up after a deletion), and 1 for
// lines filled to the margin exactly, so that one more character wraps every line
// of the paragraph. The baselines: the same edit on the line's string with the
// window's 14 rows written out, and a plain greedy re-wrap of every paragraph with
// the window written out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "baseline.h"
#include "console/console.h"
#include "console/screen_text.h"
#include "popups/text_editor.h"
#include "support/headless.h"

namespace {

constexpr int kElements = 200;
constexpr int kNoteLines = 199;
constexpr int kWrap = 60;

constexpr std::string_view kFullLine =
    "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee ffffffffff";
static_assert(kFullLine.size() == kWrap);

// Lines filled greedily, as the editor wraps them, with words of 2 to 9 letters.
void AddParagraph(std::vector<std::string>& text, int& line, int lines, uint32_t& seed) {
    std::string current;
    while (lines > 0) {
        seed = seed * 1103515245u + 12345u;
        const std::string word(2 + (seed >> 16) % 8, static_cast<char>('a' + (seed >> 8) % 26));
        if (current.empty() || current.size() + 1 + word.size() <= kWrap) {
            current += (current.empty() ? "" : " ") + word;
            continue;
        }
        text[line++] = std::move(current);
        current = word;
        --lines;
    }
}

std::vector<std::string> Note(int paragraphLines, bool fullLines) {
    std::vector<std::string> text(kElements + 1);
    uint32_t seed = 1;
    for (int line = 1; line <= kNoteLines; ++line) {  // an empty line after each paragraph
        const int lines = std::min(paragraphLines, kNoteLines + 1 - line);
        if (fullLines) {
            for (const int end = line + lines; line < end; ++line) text[line] = kFullLine;
        } else {
            AddParagraph(text, line, lines, seed);
        }
    }
    return text;
}

struct Pad {
    explicit Pad(const benchmark::State& state)
        : text(Note(static_cast<int>(state.range(0)), state.range(1) != 0)) {
        console::ResetConsole();
        record.rows = 14;
        record.columns = 70;
        record.wrapColumn = kWrap;
        record.tabWidth = 4;
        record.colour = 23;
        record.notUsed = -1;
    }
    void Open() {
        console::Locate(5, 5);
        int action = popups::kEditOpen;
        popups::EditText(text, key, action, record);
    }
    void Key(std::string typed) {
        key = std::move(typed);
        int action = popups::kEditKey;
        popups::EditText(text, key, action, record);
    }

    headless::Platform platform;
    std::vector<std::string> text;
    popups::EditRecord record;
    std::string key;
};

void PerKeystroke(benchmark::State& state, int keys) {
    state.counters["per_key"] = benchmark::Counter(
        keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The window's rows as the plainest redraw writes them.
void WriteWindow(const std::vector<std::string>& text) {
    for (int row = 0; row < 14; ++row) {
        std::string line = text[1 + row].substr(0, 70);
        line.resize(70, ' ');
        console::WriteTextAt(line, 5 + row, 5, 23);
    }
}

// Every paragraph (lines up to an empty one) joined and wrapped again at the margin.
std::vector<std::string> Rewrapped(const std::vector<std::string>& text) {
    std::vector<std::string> lines(1);
    std::string current;
    for (size_t at = 1; at < text.size(); ++at) {
        const std::string& line = text[at];
        if (line.empty()) {
            if (!current.empty()) lines.push_back(std::move(current));
            current.clear();
            lines.emplace_back();
            continue;
        }
        for (size_t start = 0; start < line.size();) {
            const size_t end = std::min(line.find(' ', start), line.size());
            const std::string_view word(line.data() + start, end - start);
            if (!current.empty() && current.size() + 1 + word.size() > kWrap) {
                lines.push_back(std::move(current));
                current.clear();
            }
            if (!current.empty()) current += ' ';
            current += word;
            start = end + 1;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

void TypeAndRubOutInFirstLine(benchmark::State& state) {
    Pad pad(state);
    pad.Open();
    const std::vector<std::string> note = pad.text;
    std::vector<std::string> plain = note;
    AgainstBaseline(
        state,
        [&] {
            pad.Key("x");
            pad.Key("\b");
        },
        [&] {
            plain[1].insert(0, 1, 'x');
            WriteWindow(plain);
            plain[1].erase(0, 1);
            WriteWindow(plain);
        },
        [&] { pad.record.cursorLine = pad.record.cursorColumn = 1; });
    if (pad.text != note) state.SkipWithError("the note did not come back");
    PerKeystroke(state, 2);
}
BENCHMARK(TypeAndRubOutInFirstLine)
    ->Args({kNoteLines, 0})
    ->Args({10, 0})
    ->Args({kNoteLines, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void OpenAndReformat(benchmark::State& state) {
    Pad pad(state);
    const std::vector<std::string> note = pad.text;
    AgainstBaseline(
        state, [&] { pad.Open(); },
        [&] {
            const std::vector<std::string> lines = Rewrapped(note);
            WriteWindow(lines.size() > 15 ? lines : note);
        });
    if (pad.text != note) state.SkipWithError("reformatting changed the note");
}
BENCHMARK(OpenAndReformat)
    ->Args({kNoteLines, 0})
    ->Args({10, 0})
    ->Args({kNoteLines, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
