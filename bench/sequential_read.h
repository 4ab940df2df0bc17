// The baseline of the benchmarks that read a whole file: its bytes in 1 MB reads.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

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
