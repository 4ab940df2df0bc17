#include "core/money.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <string>

#include "core/numbers.h"

namespace core {

namespace {

// The numeric field of a picture: [$$] {# or ,} [. {#}], as positions start..end.
struct Field {
    size_t start = 0;
    size_t end = 0;
    bool floatingDollar = false;
    bool thousands = false;
    bool point = false;
    int decimals = 0;
};

bool StartsField(std::string_view picture, size_t i) {
    char next = i + 1 < picture.size() ? picture[i + 1] : '\0';
    return picture[i] == '#' || (picture[i] == '$' && next == '$') ||
           (picture[i] == '.' && next == '#');
}

bool FindField(std::string_view picture, Field& field) {
    size_t i = 0;
    while (i < picture.size() && !StartsField(picture, i)) ++i;
    if (i == picture.size()) return false;
    field.start = i;
    if (picture[i] == '$') {
        field.floatingDollar = true;
        i += 2;
    }
    for (; i < picture.size() && (picture[i] == '#' || picture[i] == ','); ++i) {
        field.thousands = field.thousands || picture[i] == ',';
    }
    if (i < picture.size() && picture[i] == '.') {
        field.point = true;
        for (++i; i < picture.size() && picture[i] == '#'; ++i) ++field.decimals;
    }
    field.end = i;
    return true;
}

struct Rounded {
    std::string integer;   // without leading zeros, empty for 0
    std::string fraction;  // exactly the field's decimals
};

// The value as whole units of its last decimal when it lies within a rounding of such a
// number of at most 15 digits (times 10^decimals it gives the number exactly, or it is
// the double nearest to the number over 10^decimals): its 15-digit decimal form is then
// those digits, so they are the rounded digits too.
bool WholeUnits(double magnitude, int decimals, long long& units) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    if (decimals >= static_cast<int>(std::size(kPowers))) return false;
    const double scaled = magnitude * kPowers[decimals];
    if (!(scaled < 1e15)) return false;
    // Rounded without a library call: a value the sum rounds wrongly is no whole
    // number of units and fails the test below as well.
    units = static_cast<long long>(scaled + 0.5);
    // The product is looked at first: most amounts pass it without the slow division.
    const double whole = static_cast<double>(units);
    return whole == scaled || whole / kPowers[decimals] == magnitude;
}

// Magnitude x 10^decimals as whole digits, rounded half away from zero on the value's
// 15-digit decimal form, so that an amount such as 1.005 (stored as 1.00499999...)
// rounds the way it was typed.
std::string ScaledDigits(double magnitude, int decimals) {
    long long units = 0;
    if (WholeUnits(magnitude, decimals, units)) return std::to_string(units);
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

// A value of whole units of the field's last decimal, as an amount of whole cents is,
// has those units for its rounded digits: they are written into buffer straight, from
// its end, without the 15-digit decimal form. Other values are rounded into rounded.
FieldDigits RoundForField(double magnitude, int decimals, std::array<char, 32>& buffer,
                          Rounded& rounded) {
    long long units = 0;
    if (!WholeUnits(magnitude, decimals, units)) {
        rounded = RoundToDecimals(magnitude, decimals);
        return {rounded.integer, rounded.fraction};
    }
    char* const end = buffer.data() + buffer.size();
    char* const point = end - decimals;
    char* first = end;
    auto rest = static_cast<unsigned long long>(units);  // unsigned: a cheaper division by 10
    for (; first > point; rest /= 10) *--first = static_cast<char>('0' + rest % 10);
    for (; rest > 0; rest /= 10) *--first = static_cast<char>('0' + rest % 10);
    return {std::string_view(first, static_cast<size_t>(point - first)),
            std::string_view(point, static_cast<size_t>(decimals))};
}

// A copy of a few characters, without a library call for each.
char* CopyShort(std::string_view from, char* to) {
    for (const char c : from) *to++ = c;
    return to;
}

}  // namespace

// The field's text goes right-aligned into its width, or whole behind "%" when too
// wide; the picture's text before and after it around it. A picture without a numeric
// field is copied as it stands. The text is made in one piece.
std::string FormatUsing(std::string_view picture, double value) {
    std::string text;
    AppendUsing(text, picture, value);
    return text;
}

void AppendUsing(std::string& out, std::string_view picture, double value) {
    Field field;
    if (!FindField(picture, field)) {
        out += picture;
        return;
    }
    const double finite = Finite(value);
    std::array<char, 32> buffer;
    Rounded rounded;
    const FieldDigits digits = RoundForField(std::fabs(finite), field.decimals, buffer, rounded);
    const bool zero =
        digits.integer.empty() && digits.fraction.find_first_not_of('0') == std::string_view::npos;
    const bool negative = finite < 0 && !zero;
    const std::string grouped = field.thousands ? GroupThousands(digits.integer) : std::string();
    std::string_view integer = field.thousands ? grouped : digits.integer;
    const size_t width = field.end - field.start;
    const size_t head = (negative ? 1 : 0) + (field.floatingDollar ? 1 : 0);
    const size_t tail = field.point ? 1 + digits.fraction.size() : 0;
    // The "0" before the point of a value below 1 gives way when the field is full.
    if (integer.empty() && !(field.point && head + 1 + tail > width)) integer = "0";
    const size_t length = head + integer.size() + tail;
    const size_t size = length > width ? length + 1 : width;
    const std::string_view after = picture.substr(field.end);
    const size_t from = out.size();
    out.resize(from + field.start + size + after.size(), ' ');
    char* to = CopyShort(picture.substr(0, field.start), out.data() + from);
    if (length > width) *to = '%';
    to += size - length;
    if (negative) *to++ = '-';
    if (field.floatingDollar) *to++ = '$';
    to = CopyShort(integer, to);
    if (field.point) {
        *to++ = '.';
        to = CopyShort(digits.fraction, to);
    }
    CopyShort(after, to);
}

// Most amounts times 10^places lie far from a half: their 15-digit form, within 5e-15
// of them, then rounds to the same whole number, and dividing that by 10^places gives
// the value its text reads as. Only values near a half need the digits.
double RoundTo(double value, int places) {
    static constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    constexpr int kQuickPlaces = 9;
    constexpr double kQuickBelow = 1e12;  // whole numbers well inside 15 digits
    if (places >= 0 && places <= kQuickPlaces) {
        const double scale = kPowersOfTen[places];
        const double scaled = std::fabs(value) * scale;
        if (scaled < kQuickBelow) {  // false for NaN
            const auto below = static_cast<long long>(scaled);
            const double fraction = scaled - static_cast<double>(below);
            if (std::fabs(fraction - 0.5) > scaled * 1e-14) {
                const long long whole = below + (fraction > 0.5 ? 1 : 0);
                return whole == 0 ? 0 : std::copysign(static_cast<double>(whole) / scale, value);
            }
        }
    }
    return TextToNumber(RoundedText(value, places));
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
    static constexpr double kScales[] = {1, 10, 100};
    const double whole = static_cast<double>(digits);
    const double value = decimals == 0 ? whole : whole / kScales[decimals];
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
