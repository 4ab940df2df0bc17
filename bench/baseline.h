// Every benchmark beside its baseline, in the same run: each turn times the work, then
// the baseline, so that both meet the same load of the shared machine and the same
// caches. The time column is the work's time per turn (the benchmark is registered
// with UseManualTime), the counter baseline_ms the baseline's per turn, and ratio the
// work's time over the baseline's.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The baseline of the benchmarks that read a whole file: its bytes in 1 MB reads.
inline size_t ReadSequentially(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    size_t total = 0;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount()) {
        total += static_cast<size_t>(in.gcount());
        benchmark::DoNotOptimize(buffer.data());
    }
    return total;
}

// The read calls and bytes of this thread, as the kernel counts them.
struct ReadCounts {
    long long calls = 0, bytes = 0;
};

inline ReadCounts CountReads() {
    char text[512] = {};
    const int fd = open("/proc/thread-self/io", O_RDONLY);
    if (fd >= 0) {
        if (read(fd, text, sizeof text - 1) < 0) text[0] = '\0';
        close(fd);
    }
    ReadCounts counts;
    sscanf(text, "rchar: %lld\nwchar: %*d\nsyscr: %lld", &counts.bytes, &counts.calls);
    return counts;
}

// prepareWork runs before each turn's work, prepareBaseline before its baseline; they
// are not timed.
template <typename Work, typename Baseline, typename PrepareWork, typename PrepareBaseline>
void AgainstBaseline(benchmark::State& state, Work&& work, Baseline&& baseline,
                     PrepareWork&& prepareWork, PrepareBaseline&& prepareBaseline) {
    using Clock = std::chrono::steady_clock;
    Clock::duration worked{}, based{};
    for (auto _ : state) {
        prepareWork();
        const auto start = Clock::now();
        work();
        const auto middle = Clock::now();
        prepareBaseline();
        const auto baselineStart = Clock::now();
        baseline();
        const auto end = Clock::now();
        worked += middle - start;
        based += end - baselineStart;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["baseline_ms"] =
        std::chrono::duration<double, std::milli>(based).count() / turns;
    state.counters["ratio"] =
        based.count() > 0 ? double(worked.count()) / double(based.count()) : 0;
}

template <typename Work, typename Baseline, typename PrepareWork>
void AgainstBaseline(benchmark::State& state, Work&& work, Baseline&& baseline,
                     PrepareWork&& prepareWork) {
    AgainstBaseline(state, work, baseline, prepareWork, [] {});
}

template <typename Work, typename Baseline>
void AgainstBaseline(benchmark::State& state, Work&& work, Baseline&& baseline) {
    AgainstBaseline(
        state, work, baseline, [] {}, [] {});
}
