// The fair baseline of a report with its output: the report's input files read whole,
// the very bytes it printed made again, every number in them formatted with
// std::to_chars and the texts between them copied, and handed to the same printer in
// the same writes and jobs. The report and the baseline run in turns in the same run;
// the time column is the report's time per turn (manual time), the counters the
// baseline's mean per turn ("baseline_ms") and the report's time over it ("ratio").
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "counting_printer.h"
#include "platform/devices.h"
#include "sequential_read.h"

// Keeps every write and where each job ended, to learn what a report prints.
class CapturingPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        return true;
    }
    bool EndJob() override {
        jobEnds.push_back(writes.size());
        return true;
    }
    std::string Bytes() const {
        std::string all;
        for (const std::string& write : writes) all += write;
        return all;
    }
    std::vector<std::string> writes;
    std::vector<size_t> jobEnds;  // the count of writes before each job's end
};

// One run of the report into a capturing printer; the sink is the printer afterwards.
template <typename Report>
CapturingPrinter CaptureRun(platform::Printer& sink, Report report) {
    CapturingPrinter capture;
    InstallPrinter(capture);
    report();
    InstallPrinter(sink);
    return capture;
}

class FairBaseline {
  public:
    // The input files and the writes of one run of the report. A number is a run of
    // digits without a leading zero, with its decimals when a point and digits follow.
    FairBaseline(std::vector<std::string> inputs, const CapturingPrinter& run)
        : inputs_(std::move(inputs)), jobEnds_(run.jobEnds), expected_(run.Bytes()) {
        for (const std::string& bytes : run.writes) {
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

    // One turn: the reads, then every write formatted again and handed to the printer,
    // each job ended where the report ended it.
    void Run(platform::Printer& sink) {
        size_t read = 0;
        for (const std::string& input : inputs_) read += ReadSequentially(input);
        benchmark::DoNotOptimize(read);
        size_t job = 0;
        for (size_t w = 0; w < writes_.size(); ++w) {
            Format(writes_[w]);
            sink.Write(buffer_);
            for (; job < jobEnds_.size() && jobEnds_[job] == w + 1; ++job) sink.EndJob();
        }
        for (; job < jobEnds_.size(); ++job) sink.EndJob();
    }

    // Whether it writes the report's bytes.
    bool Matches() {
        std::string all;
        for (const Write& write : writes_) {
            Format(write);
            all += buffer_;
        }
        return all == expected_;
    }

    size_t PrintedBytes() const { return expected_.size(); }
    size_t JobsPerRun() const { return jobEnds_.size(); }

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

    std::vector<std::string> inputs_;
    std::vector<size_t> jobEnds_;
    std::string expected_;
    std::vector<Write> writes_;
    std::string buffer_;
};

// The report and its baseline in turns, each timed alone, prepare untimed before each
// report. Register the benchmark with UseManualTime(): the time column is the report's.
template <typename Report, typename Prepare = void (*)()>
void AgainstBaseline(
    benchmark::State& state, FairBaseline& baseline, platform::Printer& sink, Report report,
    Prepare prepare = [] {}) {
    if (!baseline.Matches()) state.SkipWithError("the baseline prints other bytes");
    using Clock = std::chrono::steady_clock;
    Clock::duration reports{}, baselines{};
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        report();
        const auto between = Clock::now();
        baseline.Run(sink);
        const auto end = Clock::now();
        reports += between - start;
        baselines += end - between;
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] =
        std::chrono::duration<double, std::milli>(baselines).count() / turns;
    state.counters["ratio"] =
        static_cast<double>(reports.count()) / static_cast<double>(baselines.count());
    state.counters["printed_bytes"] = static_cast<double>(baseline.PrintedBytes());
}
