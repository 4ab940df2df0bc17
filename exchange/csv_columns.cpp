#include "exchange/csv_columns.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>

#include "core/change_journal.h"
#include "core/dates.h"
#include "core/money.h"
#include "core/texts.h"
#include "platform/cp437.h"
#include "platform/input.h"

namespace exchange {

namespace {

namespace fs = std::filesystem;

// A save that is retried this often in a row is more than a save under way.
constexpr int kReadAttempts = 20;
constexpr int kRetryPause = 100;  // milliseconds

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int Number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Written digit by digit: a format call per date would cost the export a tenth.
std::string IsoDate(int year, int month, int day) {
    std::string text = "0000-00-00";
    for (int i = 3; i >= 0; --i, year /= 10) text[size_t(i)] = char('0' + year % 10);
    text[5] = char('0' + month / 10), text[6] = char('0' + month % 10);
    text[8] = char('0' + day / 10), text[9] = char('0' + day % 10);
    return text;
}

// Year, month and day of YYYY-MM-DD.
std::optional<std::tuple<int, int, int>> IsoParts(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                           day = text.substr(8, 2);
    if (!IsDigits(year) || !IsDigits(month) || !IsDigits(day)) return std::nullopt;
    if (!core::IsCalendarDay(Number(year), Number(month), Number(day))) return std::nullopt;
    return std::tuple{Number(year), Number(month), Number(day)};
}

// Whether any byte of the word is zero; exact, as a whole.
constexpr uint64_t HasZeroByte(uint64_t word) {
    return (word - 0x0101010101010101) & ~word & 0x8080808080808080;
}

constexpr uint64_t Each(uint8_t byte) {
    return 0x0101010101010101ULL * byte;
}

}  // namespace

// Eight bytes at a time, as the export asks it of every field.
bool IsPlainAscii(std::string_view text) {
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const uint64_t below = (word - Each(0x20)) & ~word & Each(0x80);  // < 0x20 or >= 0x80
        if ((below | (word & Each(0x80)) | HasZeroByte(word ^ Each(0x7F)) |
             HasZeroByte(word ^ Each(',')) | HasZeroByte(word ^ Each('"'))) != 0)
            return false;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < 0x20 || c >= 0x7F || c == ',' || c == '"') return false;
    }
    return true;
}

namespace {

// Size and time of every file named, and of every file in the folders named.
using Stamps = std::map<std::string, std::tuple<long long, long long, long long>>;

void Stamp(const std::string& path, Stamps& stamps) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return;
    stamps[path] = {file.st_size, file.st_mtim.tv_sec, file.st_mtim.tv_nsec};
}

Stamps StampsOf(const std::vector<std::string>& paths) {
    Stamps stamps;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            for (const auto& entry : fs::directory_iterator(path, error))
                Stamp(entry.path().string(), stamps);
        } else {
            Stamp(path, stamps);
            Stamp(path + ".tmp", stamps);
        }
    }
    return stamps;
}

}  // namespace

std::string TextColumn(std::string_view stored) {
    return platform::Cp437ToUtf8(core::Trimmed(stored));
}

void ColumnRow::ConvertedText(std::string_view text) {
    text_.clear();
    platform::AppendCp437AsUtf8(text_, text);
    row_.Field(text_);
}

std::string DateColumn(std::string_view stored) {
    const std::string_view text = core::Trimmed(stored);
    std::string_view month, day, year;
    if (text.size() == 8 && text[2] == '-' && text[5] == '-') {
        month = text.substr(0, 2), day = text.substr(3, 2), year = text.substr(6, 2);
    } else if (text.size() == 6) {
        month = text.substr(0, 2), day = text.substr(2, 2), year = text.substr(4, 2);
    }
    if (!IsDigits(month) || !IsDigits(day) || !IsDigits(year)) return TextColumn(stored);
    const int fullYear = Number(year) + (Number(year) >= 80 ? 1900 : 2000);
    if (!core::IsCalendarDay(fullYear, Number(month), Number(day))) return TextColumn(stored);
    return IsoDate(fullYear, Number(month), Number(day));
}

std::string MoneyColumn(std::string_view stored) {
    return MoneyColumn(core::AmountValue(stored));
}

std::string MoneyColumn(double value) {
    char text[64];
    // Adding zero turns a negative zero into the zero it shows.
    std::snprintf(text, sizeof text, "%.2f", core::RoundTo(value, 2) + 0.0);
    return text;
}

std::optional<std::string> StoredDate(std::string_view column) {
    const auto parts = IsoParts(column);
    if (!parts) return std::nullopt;
    const auto [year, month, day] = *parts;
    if (year < 1980 || year > 2079) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, day, year % 100);
    return text;
}

std::optional<int> DayNumber(std::string_view isoDate) {
    const auto parts = IsoParts(isoDate);
    if (!parts) return std::nullopt;
    const auto [year, month, day] = *parts;
    return (year * 12 + month) * 31 + day;
}

bool ReadSteadily(const std::vector<std::string>& paths, const std::function<void()>& read) {
    // The change journal too: a change begun or ended meanwhile writes it, and one that
    // stands is not yet whole in its files.
    std::vector<std::string> watched = paths;
    watched.emplace_back(core::kChangeJournalFile);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (attempt > 0) platform::Pause(kRetryPause);
        const Stamps before = StampsOf(watched);
        if (core::JournalStands()) continue;
        read();
        if (StampsOf(watched) == before) return true;
    }
    return false;
}

}  // namespace exchange
