// The fair baseline of a report with its output: its input files read whole, the very
// bytes it printed laid out again with std::to_chars for every number in them and a
// plain copy of the text between, and written to the same sink. The report and the
// baseline run in turns in the same run; the time column is the report's time per
// turn, the counters the baseline's and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/devices.h"
#include "sequential_read.h"

// Keeps what it is sent, to learn what a report prints.
class KeepingPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        kept.append(bytes);
        return true;
    }
    bool EndJob() override { return true; }
    std::string kept;
};

// The report's printed bytes cut into the texts between numbers and the numbers: a run
// of digits with at most one decimal point inside, not starting with a 0 before another
// digit (dates and zero-filled codes stay text).
class FairBaseline {
  public:
    FairBaseline(std::vector<std::string> inputs, std::string_view printed)
        : inputs_(std::move(inputs)), expected_(printed) {
        size_t text = 0, at = 0;
        while (at < printed.size()) {
            const size_t length = NumberLength(printed, at);
            if (length == 0) {
                ++at;
                continue;
            }
            pieces_.push_back({text, at - text});
            const std::string_view digits = printed.substr(at, length);
            const size_t point = digits.find('.');
            pieces_.push_back({0, 0, std::stod(std::string(digits)),
                               point == std::string_view::npos ? 0 : int(length - point - 1),
                               true});
            at += length;
            text = at;
        }
        pieces_.push_back({text, printed.size() - text});
        bytes_.reserve(printed.size());
    }

    // One turn: the reads, the layout, the one write. False when the bytes differ
    // from the report's.
    bool Run(platform::Printer& sink) {
        size_t read = 0;
        for (const std::string& input : inputs_) read += ReadSequentially(input);
        benchmark::DoNotOptimize(read);
        bytes_.clear();
        char digits[32];
        for (const Piece& piece : pieces_) {
            if (!piece.isNumber) {
                bytes_.append(expected_, piece.from, piece.length);
                continue;
            }
            const auto end = std::to_chars(digits, digits + sizeof digits, piece.value,
                                           std::chars_format::fixed, piece.decimals)
                                 .ptr;
            bytes_.append(digits, end);
        }
        sink.Write(bytes_);
        sink.EndJob();
        return bytes_.size() == expected_.size();
    }
    bool Matches() const { return bytes_ == expected_; }

  private:
    struct Piece {
        size_t from = 0, length = 0;
        double value = 0;
        int decimals = 0;
        bool isNumber = false;
    };
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static size_t NumberLength(std::string_view bytes, size_t at) {
        if (!IsDigit(bytes[at]) || (at > 0 && (IsDigit(bytes[at - 1]) || bytes[at - 1] == '.')))
            return 0;
        size_t end = at;
        while (end < bytes.size() && IsDigit(bytes[end])) ++end;
        if (end + 1 < bytes.size() && bytes[end] == '.' && IsDigit(bytes[end + 1])) {
            ++end;
            while (end < bytes.size() && IsDigit(bytes[end])) ++end;
        }
        if (bytes[at] == '0' && end > at + 1 && bytes[at + 1] != '.') return 0;
        if (end - at > 15) return 0;  // beyond what a double holds exactly
        // A number glued to a letter or a digit string is part of a code.
        if (end < bytes.size() && (IsDigit(bytes[end]) || bytes[end] == '.')) return 0;
        return end - at;
    }

    std::vector<std::string> inputs_;
    std::string expected_;
    std::vector<Piece> pieces_;
    std::string bytes_;
};

// Report and baseline in turns, each turn timed alone; the report's time is the
// benchmark's (manual time), and its ratio to the baseline's is the counter "ratio".
template <typename Report>
void AgainstBaseline(benchmark::State& state, FairBaseline& baseline, platform::Printer& sink,
                     Report report) {
    using Clock = std::chrono::steady_clock;
    Clock::duration reportTime{}, baselineTime{};
    for (auto _ : state) {
        auto start = Clock::now();
        if (!baseline.Run(sink)) state.SkipWithError("the baseline printed other bytes");
        const auto between = Clock::now();
        report();
        const auto end = Clock::now();
        baselineTime += between - start;
        reportTime += end - between;
        state.SetIterationTime(std::chrono::duration<double>(end - between).count());
    }
    if (!baseline.Matches()) state.SkipWithError("the baseline printed other bytes");
    const double turns = double(state.iterations());
    state.counters["baseline_ms"] =
        std::chrono::duration<double, std::milli>(baselineTime).count() / turns;
    state.counters["ratio"] = double(reportTime.count()) / double(baselineTime.count());
}
