/*
 * Sets up the surroundings in which shop files are generated and supplies their dates and digits.
 * A Generation swaps the working directory, the file devices and the batch mode for its lifetime
 * and then puts the earlier ones back, so nested ones must end in reverse order. The dates start
 * from Today, which reads the installed clock.
 */
#include "generation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "invoicing/invoice_screens.h"
#include "platform/devices.h"
#include "platform/real_devices.h"

namespace shop_generator {

namespace {

namespace fs = std::filesystem;

// 64 bits wide because 30 days are already 2,592,000,000 milliseconds, more than a 32-bit int
// holds.
constexpr long long kMillisecondsPerDay = 86'400'000;

// Changes a copy of the current set, so the clock and the other devices stay installed.
void InstallFiles(core::FileSystem* files) {
    platform::DeviceSet devices = platform::Devices();
    devices.files = files;
    platform::Install(devices);
}

}  // namespace

Generation::Generation(const std::string& folder)
    : previousFiles_(platform::Devices().files), previousBatch_(invoicing::BatchMode()) {
    std::error_code error;
    previousFolder_ = fs::current_path(error).string();
    const fs::path target = fs::absolute(folder, error);
    fs::create_directories(target, error);
    fs::current_path(target, error);
    // Each call resets error, so this reflects the last step alone; a folder that could not be
    // made shows up here as one that cannot be entered.
    entered_ = !error;
    InstallFiles(&files_);
    invoicing::BatchMode() = true;
}

Generation::~Generation() {
    invoicing::BatchMode() = previousBatch_;
    // Must come before files_ is destroyed, or the installed devices would point at a dead object.
    InstallFiles(previousFiles_);
    std::error_code error;
    fs::current_path(previousFolder_, error);
}

core::CivilTime Today() {
    static platform::SystemClock systemClock;
    platform::Clock* clock = platform::Devices().clock;
    core::CivilTime today = (clock ? clock : &systemClock)->Now();
    // Dropping the time of day makes runs at different hours of one day agree.
    today.hour = today.minute = today.second = 0;
    return today;
}

core::CivilTime DaysAgo(int days) {
    return DaysBefore(Today(), days);
}

core::CivilTime DaysBefore(const core::CivilTime& date, int days) {
    return core::AddMilliseconds(date, -days * kMillisecondsPerDay);
}

core::CivilTime MonthsAgo(int months) {
    core::CivilTime date = Today();
    if (months == 0) return date;
    // Months are counted from year 0 with January as 0: July 2026 less 7 is 24311, giving year
    // 2025, remainder 11, December.
    const int counted = date.year * 12 + date.month - 1 - months;
    date.year = counted / 12;
    date.month = counted % 12 + 1;
    date.day = std::min(date.day, 28);
    return date;
}

std::string DateText(const core::CivilTime& date) {
    return core::DateText8(date);
}

std::string EntryDate(const core::CivilTime& date) {
    std::string text = core::DateText8(date);
    std::erase(text, '-');
    return text;
}

std::string Digits(std::mt19937& random, int count) {
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(digits.size()) < count)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

}  // namespace shop_generator
