// The fair baseline of a report that prints: its printed bytes made again, the numbers
// in them formatted with std::to_chars and the texts between them copied, handed to the
// same printer in the same writes. The report's figures come from one run of it; the
// benchmark adds the read of the report's input files.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

// Keeps every write, for the baseline's figures.
class CapturingPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        return true;
    }
    bool EndJob() override { return true; }
    std::vector<std::string> writes;
};

class FairBaseline {
  public:
    // The writes of one run of the report. A number is a run of digits without a
    // leading zero, with its decimals when a point and digits follow.
    explicit FairBaseline(const std::vector<std::string>& writes) {
        for (const std::string& bytes : writes) {
            Write& write = writes_.emplace_back();
            for (size_t i = 0; i < bytes.size();) {
                if (bytes[i] < '1' || bytes[i] > '9') {
                    write.texts += bytes[i++];
                    continue;
                }
                Piece piece{write.texts.size(), 0, 0};
                int digits = 0;
                for (; i < bytes.size() && IsDigit(bytes[i]) && digits < 17; ++i, ++digits)
                    piece.units = piece.units * 10 + (bytes[i] - '0');
                if (i + 1 < bytes.size() && bytes[i] == '.' && IsDigit(bytes[i + 1])) {
                    for (++i; i < bytes.size() && IsDigit(bytes[i]) && digits < 17;
                         ++i, ++digits, ++piece.decimals)
                        piece.units = piece.units * 10 + (bytes[i] - '0');
                }
                write.pieces.push_back(piece);
            }
        }
    }

    // Every write formatted again and handed to the printer.
    void Print(platform::Printer& printer) {
        for (const Write& write : writes_) {
            Format(write);
            printer.Write(buffer_);
        }
    }

    // Everything it writes, for the check against the report's bytes.
    std::string Bytes() {
        std::string all;
        for (const Write& write : writes_) {
            Format(write);
            all += buffer_;
        }
        return all;
    }

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // A number behind the texts up to textEnd: units / 10^decimals.
    struct Piece {
        size_t textEnd;
        int64_t units;
        int decimals;
    };
    struct Write {
        std::string texts;
        std::vector<Piece> pieces;
    };

    void Format(const Write& write) {
        buffer_.clear();
        size_t from = 0;
        for (const Piece& piece : write.pieces) {
            buffer_.append(write.texts, from, piece.textEnd - from);
            from = piece.textEnd;
            char digits[24];
            const char* end = std::to_chars(digits, digits + sizeof digits, piece.units).ptr;
            const size_t whole = static_cast<size_t>(end - digits) - piece.decimals;
            buffer_.append(digits, whole);
            if (piece.decimals == 0) continue;
            buffer_ += '.';
            buffer_.append(digits + whole, piece.decimals);
        }
        buffer_.append(write.texts, from);
    }

    std::vector<Write> writes_;
    std::string buffer_;
};

// The report and its baseline in turns, each turn timed on its own, prepare untimed
// before each report; the benchmark's time is the report's. Counters: the baseline's
// mean per turn and the report's time over the baseline's.
template <typename Prepare, typename Report, typename Baseline>
void AgainstBaseline(benchmark::State& state, Prepare prepare, Report report, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    Clock::duration reports{}, baselines{};
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        report();
        reports += Clock::now() - start;
        state.PauseTiming();
        const auto baselineStart = Clock::now();
        baseline();
        baselines += Clock::now() - baselineStart;
        state.ResumeTiming();
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] =
        std::chrono::duration<double, std::milli>(baselines).count() / turns;
    state.counters["ratio"] =
        static_cast<double>(reports.count()) / static_cast<double>(baselines.count());
}
