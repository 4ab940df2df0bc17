// sample_shop: fills a data folder with the sample shop, or with the large folder of
// the benchmarks, through the programs' own writers.
//
//   sample_shop [--today YYYY-MM-DD] [--size sample|large] FOLDER
//
// Dates are counted back from today (the system clock, or the day --today names), so
// the invoices age as a shop's do; the same day gives the same files byte for byte.
// A folder that holds a shop already (its records, stock or tips) is refused.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/real_devices.h"
#include "shop_generator/shop_generator.h"

namespace {

constexpr const char* kUsage =
    "usage: sample_shop [--today YYYY-MM-DD] [--size sample|large] FOLDER\n";

// The system clock's time of day on a day of its own.
class DayClock : public platform::SystemClock {
  public:
    explicit DayClock(const core::CivilTime& day) : day_(day) {}
    core::CivilTime Now() override { return day_; }

  private:
    core::CivilTime day_;
};

std::optional<core::CivilTime> ParseDay(const std::string& text) {
    core::CivilTime day;
    char dash1 = 0, dash2 = 0;
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &day.year, &dash1, &day.month, &dash2,
                    &day.day) != 5 ||
        dash1 != '-' || dash2 != '-' || day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > 31 || day.year < 1980)
        return std::nullopt;
    return day;
}

struct Options {
    std::optional<core::CivilTime> today;
    bool large = false;
    std::string folder;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--today" && hasValue) {
            options.today = ParseDay(args[++i]);
            if (!options.today) return std::nullopt;
        } else if (args[i] == "--size" && hasValue &&
                   (args[i + 1] == "sample" || args[i + 1] == "large")) {
            options.large = args[++i] == "large";
        } else if (options.folder.empty() && !args[i].starts_with("--")) {
            options.folder = args[i];
        } else {
            return std::nullopt;
        }
    }
    if (options.folder.empty()) return std::nullopt;
    return options;
}

// A folder holding a shop is left alone: the ledger and the tips would grow twice.
bool HoldsAShop(const std::string& folder) {
    for (const char* name : {"record.dta", "STOCK.DAT", "Remdb.dat"}) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::path(folder) / name, error)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions({argv + 1, argv + argc});
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    if (HoldsAShop(options->folder)) {
        std::cerr << "sample_shop: " << options->folder
                  << " holds a shop already; nothing written\n";
        return 1;
    }
    platform::SystemClock systemClock;
    std::optional<DayClock> dayClock;
    if (options->today) dayClock.emplace(*options->today);
    platform::DeviceSet devices;
    devices.clock = dayClock ? static_cast<platform::Clock*>(&*dayClock) : &systemClock;
    platform::Install(devices);
    const bool made = options->large ? shop_generator::MakeLargeShop(options->folder)
                                     : shop_generator::MakeSampleShop(options->folder);
    if (!made) {
        std::cerr << "sample_shop: " << options->folder << " could not be filled\n";
        return 1;
    }
    return 0;
}
