// Text and array utilities: small tests on texts, the element moves of the text
// editor's line arrays, the fixed-size record sort and the day numbers of dates.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/console.h"
#include "core/dates.h"

namespace console {

size_t NumberTypeSize(int type) {
    switch (type) {
        case -1:
            return 2;
        case -2:
        case -3:
            return 4;
        case -4:
            return 8;
        default:
            return 0;
    }
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\0';
}

// --- SortRecords ---

// Bytes of a key, or nothing for a key type that is none.
std::optional<size_t> KeyWidth(int keyType) {
    if (keyType >= 0) return static_cast<size_t>(keyType);
    const size_t size = NumberTypeSize(keyType);
    return size ? std::optional<size_t>(size) : std::nullopt;
}

template <typename T>
T KeyValue(const unsigned char* key) {
    T value;
    std::memcpy(&value, key, sizeof value);
    return value;
}

// A float that is no number sorts after every number, so the order stays strict.
template <typename T>
int CompareNumbers(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) - std::isnan(b);
    }
    return (a > b) - (a < b);
}

int CompareKeys(const unsigned char* a, const unsigned char* b, int keyType) {
    switch (keyType) {
        case -1:
            return CompareNumbers(KeyValue<int16_t>(a), KeyValue<int16_t>(b));
        case -2:
            return CompareNumbers(KeyValue<int32_t>(a), KeyValue<int32_t>(b));
        case -3:
            return CompareNumbers(KeyValue<float>(a), KeyValue<float>(b));
        case -4:
            return CompareNumbers(KeyValue<double>(a), KeyValue<double>(b));
        default:
            return std::memcmp(a, b, static_cast<size_t>(keyType));  // unsigned bytes
    }
}

// --- DateToDayNumber ---

constexpr int kNoDate = -32768;
constexpr int kLastWindowedYear = 2099;
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The digits of a date text, each after one optional "/" or "-" and one optional ".".
class DateDigits {
  public:
    explicit DateDigits(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    // The next two digits as a number, or -1.
    int Pair() {
        const int tens = Digit(), units = Digit();
        return tens < 0 || units < 0 ? -1 : tens * 10 + units;
    }

  private:
    int Digit() {
        if (at_ < text_.size() && (text_[at_] == '/' || text_[at_] == '-')) ++at_;
        if (at_ < text_.size() && text_[at_] == '.') ++at_;
        if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return -1;
        return text_[at_++] - '0';
    }

    std::string_view text_;
    size_t at_ = 0;
};

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Month, day and year of a date text; nothing when it has none of them in range (any
// month may have 31 days here). lastYear bounds what a 16-bit day number once held.
std::optional<DateParts> ReadDate(std::string_view date, int twoDigitCentury(int), int lastYear) {
    DateDigits digits(date);
    DateParts parts;
    parts.month = digits.Pair();
    parts.day = digits.Pair();
    const int first = digits.Pair();
    parts.year = -1;  // yyyy when more digits follow the first pair
    if (first >= 0 && digits.AtEnd()) {
        parts.year = twoDigitCentury(first) + first;
    } else if (first >= 0) {
        const int second = digits.Pair();
        if (second >= 0) parts.year = first * 100 + second;
    }
    if (parts.month < 1 || parts.month > 12 || parts.day < 1 || parts.day > 31 ||
        parts.year < 1900 || parts.year > lastYear)
        return std::nullopt;
    return parts;
}

// Day 1 is 01-01-1980.
int DayNumber(std::string_view date, int twoDigitCentury(int), int lastYear) {
    const std::optional<DateParts> parts = ReadDate(date, twoDigitCentury, lastYear);
    if (!parts) return kNoDate;
    const int month = parts->month, day = parts->day;
    const int y = parts->year - 1900;
    const int q = y >= 80 ? (y - 77) / 4 : (y - 80) / 4;
    const int leapDay = y % 4 == 0 && month > 2 ? 1 : 0;
    return (y - 80) * 365 + q + kDaysBefore[month - 1] + day + leapDay;
}

int Always1900(int) {
    return 1900;
}

int From1980To2079(int yy) {
    return yy >= 80 ? 1900 : 2000;
}

}  // namespace

int FirstCharCode(std::string_view text) {
    return text.empty() ? -1 : static_cast<unsigned char>(text.front());
}

int CountLeadingBlanks(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    return static_cast<int>(first - text.begin());
}

int IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsBlank) ? -1 : 0;
}

int TextLength(std::string_view text) {
    return static_cast<int>(text.size());
}

int FindLastBefore(int start, std::string_view text, std::string_view pattern) {
    const int64_t length = static_cast<int64_t>(pattern.size());
    const int64_t size = static_cast<int64_t>(text.size());
    if (length == 0 || length > size) return 0;
    const int64_t lastEnd = start == -1 ? size : std::min(int64_t{start} + length - 1, size);
    for (int64_t end = lastEnd; end >= length; --end) {
        const int64_t begin = end - length;
        int64_t i = length - 1;
        while (i >= 0 && (pattern[i] == '?' || pattern[i] == text[begin + i])) --i;
        if (i < 0) return static_cast<int>(begin + 1);
    }
    return 0;
}

int LastFilledElement(std::span<const std::string> elements) {
    for (size_t count = elements.size(); count > 0; --count)
        if (!elements[count - 1].empty()) return static_cast<int>(count);
    return 0;
}

void RemoveElement(std::span<std::string> elements) {
    if (elements.size() > 1) std::rotate(elements.begin(), elements.begin() + 1, elements.end());
}

void InsertElement(std::span<std::string> elements, std::string& newText) {
    if (elements.empty()) return;
    std::rotate(elements.begin(), elements.end() - 1, elements.end());
    elements.front().swap(newText);
}

// The order is found over element numbers and then laid out again, so every key is
// read with memcpy wherever it lies.
void SortRecords(void* array, int count, int direction, int elementSize, int keyOffset,
                 int keyType) {
    const std::optional<size_t> width = KeyWidth(keyType);
    if (!array || count < 2 || count > 32767 || elementSize <= 0 || keyOffset < 0 || !width ||
        static_cast<size_t>(keyOffset) + *width > static_cast<size_t>(elementSize))
        return;
    auto* bytes = static_cast<unsigned char*>(array);
    const size_t size = static_cast<size_t>(elementSize);
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Stable: equal keys keep their order, so a run repeated gives the same result.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared =
            CompareKeys(bytes + a * size + keyOffset, bytes + b * size + keyOffset, keyType);
        return direction == 0 ? compared < 0 : compared > 0;
    });
    const std::vector<unsigned char> before(bytes, bytes + order.size() * size);
    for (size_t i = 0; i < order.size(); ++i)
        std::memcpy(bytes + i * size, before.data() + order[i] * size, size);
}

int DateToDayNumber(std::string_view date) {
    return DayNumber(date, Always1900, 2065);
}

int DateToDayNumberWindowed(std::string_view date) {
    return DayNumber(date, From1980To2079, kLastWindowedYear);
}

bool IsRealDay(std::string_view date) {
    const std::optional<DateParts> parts = ReadDate(date, From1980To2079, kLastWindowedYear);
    return parts && core::IsCalendarDay(parts->year, parts->month, parts->day);
}

}  // namespace console
