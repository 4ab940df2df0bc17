#include "core/numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace core {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Infinities become the largest value of the precision, NaN becomes 0: the
// texts have no form for them.
double Finite(double value, double largest) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, -largest, largest);
}

// The value as the precision holds it: single precision makes it a float.
double Shown(double value, Precision precision) {
    return precision == Precision::Single ? static_cast<float>(Finite(value, FLT_MAX))
                                          : Finite(value, DBL_MAX);
}

// A whole number within the significant digits is its digits: the form every record
// and invoice number takes, without the long way round.
bool IsShortWhole(double shown, Precision precision) {
    const double limit = precision == Precision::Single ? 1e7 : 1e16;
    return std::fabs(shown) < limit && static_cast<double>(static_cast<long long>(shown)) == shown;
}

// Digits copied, for the few characters of a number's text.
char* Copy(std::string_view digits, char* to) {
    return std::copy(digits.begin(), digits.end(), to);
}

char* ExponentForm(std::string_view digits, int exponent, char letter, char* to) {
    *to++ = digits[0];
    if (digits.size() > 1) {
        *to++ = '.';
        to = Copy(digits.substr(1), to);
    }
    *to++ = letter;
    *to++ = exponent < 0 ? '-' : '+';
    if (std::abs(exponent) < 10) *to++ = '0';
    return std::to_chars(to, to + 4, std::abs(exponent)).ptr;
}

// Fixed form without leading or trailing zeros: "57", "12.5", ".0012".
char* FixedForm(std::string_view digits, int exponent, char* to) {
    const int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        *to++ = '.';
        to = std::fill_n(to, -integerDigits, '0');
        return Copy(digits, to);
    }
    if (integerDigits >= static_cast<int>(digits.size())) {
        to = Copy(digits, to);
        return std::fill_n(to, integerDigits - static_cast<int>(digits.size()), '0');
    }
    to = Copy(digits.substr(0, integerDigits), to);
    *to++ = '.';
    return Copy(digits.substr(integerDigits), to);
}

// Past the leading number, with the exponent saturated: the decimal exponent of the
// leading digit tells an overflow from an underflow when the value is out of range.
struct NumberScan {
    std::string text;  // digits, ".", "e" and exponent, for from_chars
    bool negative = false;
    bool hasDigits = false;
    long long leadExponent = 0;  // of the first non-zero digit, before the exponent part
    long long exponent = 0;
};

NumberScan ScanNumber(std::string_view text) {
    NumberScan scan;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) scan.negative = text[i++] == '-';
    long long significantIntegers = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (significantIntegers > 0 || text[i] != '0') ++significantIntegers;
        scan.text += text[i];
        scan.hasDigits = true;
    }
    scan.leadExponent = significantIntegers - 1;
    if (i < text.size() && text[i] == '.') {
        scan.text += text[i++];
        long long zeros = 0;
        bool seenNonZero = significantIntegers > 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (!seenNonZero && text[i] == '0') ++zeros;
            seenNonZero = seenNonZero || text[i] != '0';
            scan.text += text[i];
            scan.hasDigits = true;
        }
        if (significantIntegers == 0) scan.leadExponent = -(zeros + 1);
    }
    if (!scan.hasDigits || i >= text.size()) return scan;
    char letter = text[i];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return scan;
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j >= text.size() || !IsDigit(text[j])) return scan;
    for (; j < text.size() && IsDigit(text[j]); ++j) {
        scan.exponent = std::min(scan.exponent * 10 + (text[j] - '0'), 1000000000LL);
    }
    if (negativeExponent) scan.exponent = -scan.exponent;
    scan.text += 'e';
    scan.text += std::to_string(scan.exponent);
    return scan;
}

}  // namespace

DecimalDigits SignificantDigits(double magnitude, int count) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                             std::chars_format::scientific, count - 1)
                   .ptr;
    DecimalDigits decimal;
    const char* p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (IsDigit(*p)) decimal.digits += *p;
    }
    bool negative = p + 1 < end && p[1] == '-';
    if (p + 2 < end) std::from_chars(p + 2, end, decimal.exponent);
    if (negative) decimal.exponent = -decimal.exponent;
    return decimal;
}

namespace {

// A float's magnitude times 10^scale is exact in a double while scale <= 12: its 24
// bits times 5^12 fit in 53. Taken into [10^6, 10^7) and rounded as to_chars rounds
// (halves to the even neighbour), that product is its seven significant digits, found
// without the general conversion. Nothing for magnitudes below 10^-6 or from 10^7 on.
struct SevenDigits {
    long long units = 0;
    int scale = 0;  // magnitude ~ units / 10^scale
};

std::optional<SevenDigits> ScaledSevenDigits(double magnitude) {
    constexpr int kExactScale = 12;
    constexpr long long kLeast = 1'000'000, kBeyond = 10'000'000;
    SevenDigits seven;
    double scaled = magnitude;
    while (scaled < kLeast && seven.scale < kExactScale)
        scaled = magnitude * kPowersOfTen[++seven.scale];
    if (!(scaled >= kLeast && scaled < kBeyond)) return std::nullopt;
    seven.units = static_cast<long long>(std::nearbyint(scaled));  // halves to even
    if (seven.units == kBeyond) {  // .01 as a float, .00999999978, rounds up to .01
        if (seven.scale == 0) return std::nullopt;
        seven.units = kLeast;
        --seven.scale;
    }
    return seven;
}

// The significant digits of a value as its precision shows it.
DecimalDigits ShownDigits(double magnitude, Precision precision) {
    if (precision == Precision::Single) {
        if (const std::optional<SevenDigits> seven = ScaledSevenDigits(magnitude)) {
            char digits[8];
            std::to_chars(digits, digits + sizeof digits, seven->units);
            return {std::string(digits, 7), 6 - seven->scale};
        }
        return SignificantDigits(magnitude, 7);
    }
    return SignificantDigits(magnitude, 16);
}

// The file form of a shown value into to: "-" for a negative one, then the digits.
// Fixed form is used while it needs no more digits than the precision and the leading
// digit is no further right than the third decimal (.001 is fixed, .0001 is "1E-04",
// .01234567 is "1.234567E-02"); from 10^precision on, the exponent form is used.
char* WriteNumber(double shown, Precision precision, char* to) {
    if (shown == 0) {
        *to++ = '0';
        return to;
    }
    if (IsShortWhole(shown, precision))
        return std::to_chars(to, to + 24, static_cast<long long>(shown)).ptr;
    if (shown < 0) *to++ = '-';
    const bool single = precision == Precision::Single;
    const int significant = single ? 7 : 16;
    const DecimalDigits decimal = ShownDigits(std::fabs(shown), precision);
    const std::string_view digits =
        std::string_view(decimal.digits).substr(0, decimal.digits.find_last_not_of('0') + 1);
    const int digitsAfterPoint = static_cast<int>(digits.size()) - decimal.exponent - 1;
    const bool fixed =
        decimal.exponent < significant && decimal.exponent >= -3 && digitsAfterPoint <= significant;
    return fixed ? FixedForm(digits, decimal.exponent, to)
                 : ExponentForm(digits, decimal.exponent, single ? 'E' : 'D', to);
}

// Room for the longest text: "-", 16 digits, ".", "D+308", and the blanks around.
constexpr size_t kTextRoom = 32;

// The file form behind its sign position, and a blank behind when printed.
struct SignedText {
    char room[kTextRoom];
    const char* end = room;
    std::string_view View() const {
        const char* start = room[1] == '-' ? room + 1 : room;
        return {start, static_cast<size_t>(end - start)};
    }
};

SignedText SignedForm(double value, Precision precision, bool printed) {
    SignedText text;
    text.room[0] = ' ';
    char* end = WriteNumber(Shown(value, precision), precision, text.room + 1);
    if (printed) *end++ = ' ';
    text.end = end;
    return text;
}

}  // namespace

std::string NumberText(double value, Precision precision) {
    char text[kTextRoom];
    return std::string(text, WriteNumber(Shown(value, precision), precision, text));
}

std::string SignedNumberText(double value, Precision precision) {
    return std::string(SignedForm(value, precision, false).View());
}

std::string PrintedNumber(double value, Precision precision) {
    return std::string(SignedForm(value, precision, true).View());
}

void AppendPrintedNumber(std::string& out, double value, Precision precision) {
    out.append(SignedForm(value, precision, true).View());
}

double ShownValue(double value, Precision precision) {
    const double shown = Shown(value, precision);
    if (precision == Precision::Single) {
        if (const std::optional<SevenDigits> seven = ScaledSevenDigits(std::fabs(shown))) {
            const double magnitude = static_cast<double>(seven->units) / kPowersOfTen[seven->scale];
            return shown < 0 ? -magnitude : magnitude;
        }
    }
    return TextToNumber(NumberText(value, precision));
}

namespace {

// A plain decimal of at most 15 digits ("12.5", " -.05", "100042") is its digits over a
// power of ten: both are exact doubles, so their quotient is the value the text reads as,
// rounded once, as from_chars rounds it. A text with no digits where a number starts (an
// empty slot's blanks) is 0. Nothing for any other text.
std::optional<double> PlainDecimal(std::string_view text) {
    constexpr int kMostDigits = 15;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long digits = 0;
    int count = 0, decimals = 0;
    // The digits before the point, then those after it.
    const auto readDigits = [&] {
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (++count > kMostDigits) return false;
            digits = digits * 10 + (text[i] - '0');
        }
        return true;
    };
    if (!readDigits()) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        const int before = count;
        ++i;
        if (!readDigits()) return std::nullopt;
        decimals = count - before;
    }
    if (count == 0) return 0.0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd'))
        return std::nullopt;
    // A whole number, a record or invoice number, spares the division.
    const double whole = static_cast<double>(digits);
    const double value = decimals == 0 ? whole : whole / kPowersOfTen[decimals];
    return negative ? -value : value;
}

}  // namespace

double TextToNumber(std::string_view text) {
    if (const std::optional<double> plain = PlainDecimal(text)) return *plain;
    NumberScan scan = ScanNumber(text);
    if (!scan.hasDigits) return 0;
    double value = 0;
    auto result = std::from_chars(scan.text.data(), scan.text.data() + scan.text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = scan.leadExponent + scan.exponent > 0 ? DBL_MAX : 0;
    }
    return scan.negative ? -value : value;
}

bool StartsWithNumber(std::string_view text) {
    return ScanNumber(text).hasDigits;
}

ExactNumber ExactValue(std::string_view text) {
    NumberScan scan = ScanNumber(text);
    ExactNumber exact;
    for (char c : std::string_view(scan.text).substr(0, scan.text.find('e'))) {
        if (IsDigit(c) && (c != '0' || !exact.digits.empty())) exact.digits += c;
    }
    exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
    if (exact.digits.empty()) return exact;
    exact.negative = scan.negative;
    exact.exponent = scan.leadExponent + scan.exponent;
    return exact;
}

std::strong_ordering ExactNumber::operator<=>(const ExactNumber& other) const {
    if (negative != other.negative)
        return negative ? std::strong_ordering::less : std::strong_ordering::greater;
    // Zero is below every magnitude; otherwise the first digit's power, then the digits.
    std::strong_ordering magnitude = !digits.empty() <=> !other.digits.empty();
    if (magnitude == 0 && !digits.empty()) {
        magnitude = exponent <=> other.exponent;
        if (magnitude == 0) magnitude = digits.compare(other.digits) <=> 0;
    }
    return negative ? 0 <=> magnitude : magnitude;
}

long long RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 0x1p63) return LLONG_MAX;
    if (value <= -0x1p63) return LLONG_MIN;
    const auto truncated = static_cast<long long>(value);
    if (static_cast<double>(truncated) == value) return truncated;  // a whole number already
    double whole = std::floor(value);
    double fraction = value - whole;
    long long rounded = static_cast<long long>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
    return rounded;
}

}  // namespace core
