// A printer for the benchmarks: a sink that takes every byte and counts what it got.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string_view>

#include "platform/devices.h"

// Takes every byte and counts what it was given.
class CountingPrinter : public platform::Printer {
  public:
    bool Ready() override { return true; }
    bool Write(std::string_view bytes) override {
        benchmark::DoNotOptimize(bytes.data());
        this->bytes += bytes.size();
        ++writes;
        return true;
    }
    bool EndJob() override {
        ++jobs;
        return true;
    }
    size_t bytes = 0;
    int writes = 0, jobs = 0;
};

// The printer in place of the platform's own.
inline void InstallPrinter(platform::Printer& printer) {
    platform::DeviceSet devices = platform::Devices();
    devices.printer = &printer;
    platform::Install(devices);
}
