// The fair baseline of a report that prints: its input files read, its printed bytes
// made again (each number in them formatted with std::to_chars, the texts between
// copied) and handed to the same printer in 64 KiB blocks. The bytes are learnt from
// one run of the report, and the baseline is checked to make them again.
#pragma once

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "baseline.h"
#include "counting_printer.h"
#include "platform/devices.h"
#include "platform/print_block.h"

// Keeps every write, to learn what a report prints.
class CapturingPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        return true;
    }
    bool EndJob() override { return true; }
    std::string Bytes() const {
        std::string all;
        for (const std::string& write : writes) all += write;
        return all;
    }
    std::vector<std::string> writes;
};

class FairBaseline {
  public:
    // The report's input files and the writes of one run of it. A number is a run of
    // digits without a leading zero, with its decimals when a point and digits follow.
    FairBaseline(std::vector<std::string> inputs, const std::vector<std::string>& writes)
        : inputs_(std::move(inputs)) {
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

    // One turn: the input files read, the report's bytes formatted again and handed to
    // sink a block at a time, whatever writes the report made of them.
    void Run(platform::Printer& sink) {
        size_t read = 0;
        for (const std::string& input : inputs_) read += ReadSequentially(input);
        benchmark::DoNotOptimize(read);
        buffer_.clear();
        for (const Write& write : writes_) {
            Format(write);
            if (buffer_.size() < platform::kPrintBlockBytes) continue;
            sink.Write(buffer_);
            buffer_.clear();
        }
        if (!buffer_.empty()) sink.Write(buffer_);
        sink.EndJob();
    }

    // Everything a turn writes, for the check against the report's bytes.
    std::string Bytes() {
        buffer_.clear();
        for (const Write& write : writes_) Format(write);
        return buffer_;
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

    // The write's bytes made again behind those in the buffer.
    void Format(const Write& write) {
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
    std::vector<Write> writes_;
    std::string buffer_;
};

// The report learnt once (prepare, then report, into a capturing printer), then in turns
// with its fair baseline, both printing to sink; prepare runs untimed before each
// report. Registered with UseManualTime: the time column is the report's per turn.
template <typename Prepare, typename Report>
void ReportAgainstFairBaseline(benchmark::State& state, std::vector<std::string> inputs,
                               platform::Printer& sink, Prepare prepare, Report report) {
    CapturingPrinter capture;
    InstallPrinter(capture);
    prepare();
    report();
    InstallPrinter(sink);
    FairBaseline baseline(std::move(inputs), capture.writes);
    const std::string printed = capture.Bytes();
    if (baseline.Bytes() != printed) {
        state.SkipWithError("the baseline prints other bytes");
        return;
    }
    AgainstBaseline(
        state, report, [&] { baseline.Run(sink); }, prepare);
    state.counters["printed_MB"] = static_cast<double>(printed.size()) / 1e6;
}
