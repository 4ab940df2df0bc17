#include "core/money.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "core/numbers.h"

namespace core {

namespace {

struct Rounded {
    std::string integer;   // without leading zeros, empty for 0
    std::string fraction;  // exactly the field's decimals
};

// Magnitude x 10^places as whole units, rounded half away from zero on the value's
// 15-digit decimal form, for the values whose product lies far from a half: the 15-digit
// form, within 5e-15 of the value, then rounds to the same whole number as the product.
// False for the values near a half, for more places or larger products (and for NaN).
bool QuickUnits(double magnitude, int places, long long& units) {
    constexpr double kQuickBelow = 1e12;  // whole numbers well inside 15 digits
    constexpr int kQuickPlaces = 9;
    if (places < 0 || places > kQuickPlaces) return false;
    const double scaled = magnitude * kPowersOfTen[places];
    if (!(scaled < kQuickBelow)) return false;
    const double fraction = scaled - static_cast<double>(static_cast<long long>(scaled));
    // Rounded by the sum, without waiting for the test: only a product near a half,
    // which the test turns away, could be rounded wrongly by it.
    units = static_cast<long long>(scaled + 0.5);
    return std::fabs(fraction - 0.5) > scaled * 1e-14;
}

// Magnitude x 10^decimals as whole digits, rounded half away from zero on the value's
// 15-digit decimal form, so that an amount such as 1.005 (stored as 1.00499999...)
// rounds the way it was typed.
std::string ScaledDigits(double magnitude, int decimals) {
    long long units = 0;
    if (QuickUnits(magnitude, decimals, units)) return std::to_string(units);
    constexpr int kDigits = 15;
    DecimalDigits decimal = SignificantDigits(magnitude, kDigits);
    long long keep = static_cast<long long>(decimal.exponent) + 1 + decimals;
    std::string scaled;
    if (keep >= 0) {
        scaled = decimal.digits.substr(0, keep);
        scaled.resize(keep, '0');
        if (keep < kDigits && decimal.digits[keep] >= '5') {
            size_t i = scaled.size();
            while (i > 0 && scaled[i - 1] == '9') scaled[--i] = '0';
            if (i == 0) {
                scaled.insert(0, "1");
            } else {
                ++scaled[i - 1];
            }
        }
    }
    return scaled;
}

Rounded RoundToDecimals(double magnitude, int decimals) {
    std::string scaled = ScaledDigits(magnitude, decimals);
    if (scaled.size() < static_cast<size_t>(decimals))
        scaled.insert(0, decimals - scaled.size(), '0');
    Rounded rounded;
    rounded.fraction = scaled.substr(scaled.size() - decimals);
    rounded.integer = scaled.substr(0, scaled.size() - decimals);
    rounded.integer.erase(0, rounded.integer.find_first_not_of('0'));
    return rounded;
}

std::string GroupThousands(std::string_view digits) {
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// NaN counts as 0 and the infinities as the largest values: texts have no form for them.
double Finite(double value) {
    if (std::isnan(value)) return 0;
    return value > DBL_MAX ? DBL_MAX : value < -DBL_MAX ? -DBL_MAX : value;
}

// The rounded digits of a field's value: before the point without leading zeros
// (empty for 0), after it exactly the field's decimals.
struct FieldDigits {
    std::string_view integer;
    std::string_view fraction;
};

// The digits of a number written leftwards from end, two a step: the divisions, each
// waiting for the one before, are half as many. Zero writes none.
char* DigitsBefore(char* end, unsigned long long number) {
    static constexpr std::array<char, 200> kPairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    const auto putPair = [&end](size_t pair) {
        end -= 2;
        end[0] = kPairs[2 * pair];
        end[1] = kPairs[2 * pair + 1];
    };
    for (; number >= 100; number /= 100) putPair(number % 100);
    if (number >= 10) {
        putPair(number);
    } else if (number > 0) {
        *--end = static_cast<char>('0' + number);
    }
    return end;
}

// The rounded digits of most values (of every amount of whole cents) are their quick
// units, written into buffer straight, from its end, without the 15-digit decimal form.
// The values near a half are rounded into rounded.
FieldDigits RoundForField(double magnitude, int decimals, std::array<char, 32>& buffer,
                          Rounded& rounded) {
    long long units = 0;
    if (!QuickUnits(magnitude, decimals, units)) {
        rounded = RoundToDecimals(magnitude, decimals);
        return {rounded.integer, rounded.fraction};
    }
    char* const end = buffer.data() + buffer.size();
    char* const point = end - decimals;
    char* first = DigitsBefore(end, static_cast<unsigned long long>(units));
    while (first > point) *--first = '0';  // a value below one: zeros after the point
    return {std::string_view(first, static_cast<size_t>(point - first)),
            std::string_view(point, static_cast<size_t>(decimals))};
}

// A copy of a few characters, without a library call for each.
char* CopyShort(std::string_view from, char* to) {
    for (const char c : from) *to++ = c;
    return to;
}

// Whether a whole number's digits fit in room positions.
bool FitsIn(long long whole, int room) {
    static constexpr std::array<long long, 13> kLimits = [] {  // 10^0 .. 10^12
        std::array<long long, 13> limits{};
        long long limit = 1;
        for (long long& each : limits) {
            each = limit;
            limit *= 10;
        }
        return limits;
    }();
    return room >= static_cast<int>(kLimits.size()) || (room >= 0 && whole < kLimits[room]);
}

// Most values: their quick units, a picture without thousands and a field wide enough.
// Their text is written into the field from its end leftwards, the digits in place.
// False, with out as it was, for any other value.
bool AppendQuickly(std::string& out, const Picture& picture, double finite) {
    long long units = 0;
    if (picture.thousands || !QuickUnits(std::fabs(finite), picture.decimals, units)) return false;
    const bool negative = finite < 0 && units != 0;
    const int width = static_cast<int>(picture.end - picture.start);
    const int tail = picture.point ? 1 + picture.decimals : 0;
    const int room = width - tail - (negative ? 1 : 0) - (picture.floatingDollar ? 1 : 0);
    const size_t from = out.size();
    out.resize(from + picture.text.size(), ' ');
    char* const fieldEnd = out.data() + from + picture.end;
    char* to = fieldEnd;
    for (int i = 0; i < picture.decimals; ++i, units /= 10)
        *--to = static_cast<char>('0' + units % 10);
    if (picture.point) *--to = '.';
    // The "0" before the point of a value below 1 gives way when the field is full.
    const bool zeroShown = units == 0 && (!picture.point || room >= 1);
    if (!FitsIn(units, room - (zeroShown ? 1 : 0))) {
        out.resize(from);
        return false;
    }
    if (zeroShown) *--to = '0';
    to = DigitsBefore(to, static_cast<unsigned long long>(units));
    if (picture.floatingDollar) *--to = '$';
    if (negative) *--to = '-';
    CopyShort(picture.text.substr(0, picture.start), out.data() + from);
    CopyShort(picture.text.substr(picture.end), fieldEnd);
    return true;
}

}  // namespace

// The field's text goes right-aligned into its width, or whole behind "%" when too
// wide; the picture's text before and after it around it. A picture without a numeric
// field is copied as it stands. The text is made in one piece.
std::string FormatUsing(std::string_view picture, double value) {
    return FormatUsing(Picture(picture), value);
}

std::string FormatUsing(const Picture& picture, double value) {
    std::string text;
    AppendUsing(text, picture, value);
    return text;
}

void AppendUsing(std::string& out, const Picture& picture, double value) {
    if (!picture.hasField) {
        out += picture.text;
        return;
    }
    const double finite = Finite(value);
    if (AppendQuickly(out, picture, finite)) return;
    std::array<char, 32> buffer;
    Rounded rounded;
    const FieldDigits digits = RoundForField(std::fabs(finite), picture.decimals, buffer, rounded);
    const bool zero =
        digits.integer.empty() && digits.fraction.find_first_not_of('0') == std::string_view::npos;
    const bool negative = finite < 0 && !zero;
    const std::string grouped = picture.thousands ? GroupThousands(digits.integer) : std::string();
    std::string_view integer = picture.thousands ? grouped : digits.integer;
    const size_t width = picture.end - picture.start;
    const size_t head = (negative ? 1 : 0) + (picture.floatingDollar ? 1 : 0);
    const size_t tail = picture.point ? 1 + digits.fraction.size() : 0;
    // The "0" before the point of a value below 1 gives way when the field is full.
    if (integer.empty() && !(picture.point && head + 1 + tail > width)) integer = "0";
    const size_t length = head + integer.size() + tail;
    const size_t size = length > width ? length + 1 : width;
    const std::string_view after = picture.text.substr(picture.end);
    const size_t from = out.size();
    out.resize(from + picture.start + size + after.size(), ' ');
    char* to = CopyShort(picture.text.substr(0, picture.start), out.data() + from);
    if (length > width) *to = '%';
    to += size - length;
    if (negative) *to++ = '-';
    if (picture.floatingDollar) *to++ = '$';
    to = CopyShort(integer, to);
    if (picture.point) {
        *to++ = '.';
        to = CopyShort(digits.fraction, to);
    }
    CopyShort(after, to);
}

// Most amounts times 10^places lie far from a half: their whole units over 10^places
// are then the value the rounded text reads as. Only values near a half need the digits.
double RoundTo(double value, int places) {
    long long units = 0;
    if (QuickUnits(std::fabs(value), places, units))
        return units == 0 ? 0
                          : std::copysign(static_cast<double>(units) / kPowersOfTen[places], value);
    return TextToNumber(RoundedText(value, places));
}

double Cents(double value) {
    long long units = 0;
    if (QuickUnits(std::fabs(value), 2, units))
        return units == 0 ? 0 : std::copysign(static_cast<double>(units), value);
    return std::round(RoundTo(value, 2) * 100);
}

std::string RoundedText(double value, int places) {
    const double finite = Finite(value);
    Rounded rounded = RoundToDecimals(std::fabs(finite), std::max(places, 0));
    rounded.fraction.erase(rounded.fraction.find_last_not_of('0') + 1);
    if (rounded.integer.empty() && rounded.fraction.empty()) return "0";
    const std::string sign = finite < 0 ? "-" : "";
    return sign + rounded.integer + (rounded.fraction.empty() ? "" : "." + rounded.fraction);
}

// Amounts as the invoices store them, a few digits with at most two decimals, are
// read here digit by digit: their whole cents over 100 are the value the text reads
// as, already rounded. Other texts take the general reading.
double AmountValue(std::string_view text) {
    constexpr size_t kExactDigits = 15;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    long long digits = 0;
    size_t integers = 0, decimals = 0;
    for (; i < text.size() && isDigit(text[i]) && integers < kExactDigits; ++i, ++integers)
        digits = digits * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]) && decimals < 3 &&
                  integers + decimals < kExactDigits;
             ++i, ++decimals)
            digits = digits * 10 + (text[i] - '0');
    }
    // A digit still to come (more than 15) or a third decimal takes the general reading.
    const char next = i < text.size() ? text[i] : ' ';
    const bool exponent = next == 'E' || next == 'e' || next == 'D' || next == 'd';
    if (isDigit(next) || decimals > 2 || exponent) return RoundTo(TextToNumber(text), 2);
    if (digits == 0) return 0;
    const double whole = static_cast<double>(digits);
    const double value = decimals == 0 ? whole : whole / kPowersOfTen[decimals];
    return negative ? -value : value;
}

bool FitsAmountField(double value) {
    constexpr double kLeast = -9999.99, kGreatest = 99999.99;
    if (!std::isfinite(value)) return false;
    const double cents = RoundTo(value, 2);
    return cents >= kLeast && cents <= kGreatest;
}

std::optional<double> TypedAmount(std::string_view text) {
    if (!StartsWithNumber(text)) return std::nullopt;
    const double value = TextToNumber(text);
    if (!FitsAmountField(value)) return std::nullopt;
    return value;
}

}  // namespace core
