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

std::string ExponentForm(const DecimalDigits& decimal, char letter) {
    std::string text(1, decimal.digits[0]);
    if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
    text += letter;
    text += decimal.exponent < 0 ? '-' : '+';
    std::string power = std::to_string(std::abs(decimal.exponent));
    if (power.size() < 2) power.insert(0, "0");
    return text + power;
}

// Fixed form without leading or trailing zeros: "57", "12.5", ".0012".
std::string FixedForm(const DecimalDigits& decimal) {
    const std::string& digits = decimal.digits;
    int integerDigits = decimal.exponent + 1;
    if (integerDigits <= 0) return "." + std::string(-integerDigits, '0') + digits;
    if (integerDigits >= static_cast<int>(digits.size())) {
        return digits + std::string(integerDigits - digits.size(), '0');
    }
    return digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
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
    scan.text += "e" + std::to_string(scan.exponent);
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

// Fixed form is used while it needs no more digits than the precision and the
// leading digit is no further right than the third decimal (.001 is fixed, .0001 is
// "1E-04", .01234567 is "1.234567E-02"); from 10^precision on, the exponent form is used.
std::string NumberText(double value, Precision precision) {
    const bool single = precision == Precision::Single;
    const int significant = single ? 7 : 16;
    const double shown = Shown(value, precision);
    if (shown == 0) return "0";
    if (IsShortWhole(shown, precision)) {
        char digits[24];
        char* end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(shown)).ptr;
        return std::string(digits, end);
    }
    DecimalDigits decimal = SignificantDigits(std::fabs(shown), significant);
    size_t last = decimal.digits.find_last_not_of('0');
    decimal.digits.resize(last + 1);
    int digitsAfterPoint = static_cast<int>(decimal.digits.size()) - decimal.exponent - 1;
    bool fixed =
        decimal.exponent < significant && decimal.exponent >= -3 && digitsAfterPoint <= significant;
    std::string text = fixed ? FixedForm(decimal) : ExponentForm(decimal, single ? 'E' : 'D');
    return shown < 0 ? "-" + text : text;
}

std::string SignedNumberText(double value, Precision precision) {
    std::string text = NumberText(value, precision);
    if (text[0] != '-') text.insert(text.begin(), ' ');
    return text;
}

std::string PrintedNumber(double value, Precision precision) {
    const double shown = Shown(value, precision);
    if (IsShortWhole(shown, precision)) {  // " 12 " or "-12 " straight from the digits
        char text[24];
        text[0] = ' ';
        char* end =
            std::to_chars(text + 1, text + sizeof text - 1, static_cast<long long>(shown)).ptr;
        *end++ = ' ';
        return std::string(shown < 0 ? text + 1 : text, end);
    }
    std::string printed = NumberText(value, precision);
    if (printed[0] != '-') printed.insert(printed.begin(), ' ');
    printed += ' ';
    return printed;
}

namespace {

// A plain decimal of at most 15 digits ("12.5", " -.05", "100042") is its digits over a
// power of ten: both are exact doubles, so their quotient is the value the text reads as,
// rounded once, as from_chars rounds it. Nothing for any other text.
std::optional<double> PlainDecimal(std::string_view text) {
    static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMostDigits = 15;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            if (++count > kMostDigits) return std::nullopt;
            digits = digits * 10 + (text[i] - '0');
            decimals += point ? 1 : 0;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd'))
        return std::nullopt;
    // A whole number, a record or invoice number, spares the division.
    const double whole = static_cast<double>(digits);
    const double value = decimals == 0 ? whole : whole / kPowers[decimals];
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
