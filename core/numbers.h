// Numbers as texts, the way the system prints and stores them.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace core {

// 10^0 .. 10^15: exact doubles, each the quotient or factor of one rounding at most.
inline constexpr double kPowersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

enum class Precision { Single, Double };  // 7 or 16 significant digits

// File form: no leading blank, ".5" for 0.5, "-.25", no trailing zeros, up to 7
// (single) or 16 (double) significant digits; too large or too small values in
// exponent form ("1E+07", "1.234568E+07", "1D+16").
std::string NumberText(double value, Precision precision = Precision::Single);

// The file form behind its sign position, a blank or "-": " 12.5", "-.5".
std::string SignedNumberText(double value, Precision precision = Precision::Single);

// Screen and printer form: a blank (or "-") before and a blank after: " 12 ", "-.5 ".
std::string PrintedNumber(double value, Precision precision = Precision::Single);
// The same text appended to out, for a line made in one piece.
void AppendPrintedNumber(std::string& out, double value, Precision precision = Precision::Single);

// The value the file form reads as: TextToNumber(NumberText(value, precision)), the
// value rounded to the precision's significant digits, mostly without the text.
double ShownValue(double value, Precision precision = Precision::Single);

// Numeric value of a text: leading blanks skipped, the longest leading number read,
// 0 when the text does not start with a number.
double TextToNumber(std::string_view text);
// Whether the text starts with a number, as TextToNumber reads one: "12", " -.5",
// "3 PCS" do; "", "-", ".", "NAN", "INF" and "$5" do not.
bool StartsWithNumber(std::string_view text);

// The same leading number, exactly as the text writes it: its significant digits and
// the power of ten of the first. Two texts compare as the decimals they write, where
// their doubles or floats may be one value. Zero has no digits and no sign.
struct ExactNumber {
    bool negative = false;
    long long exponent = 0;
    std::string digits;  // no leading or trailing zeros
    bool operator==(const ExactNumber&) const = default;
    std::strong_ordering operator<=>(const ExactNumber& other) const;
};
ExactNumber ExactValue(std::string_view text);

// Rounded to the nearest integer, halves to the even neighbour (as CINT does).
long long RoundHalfEven(double value);

// A non-negative value rounded to count significant digits: digits.size() == count,
// value = d.ddd... x 10^exponent. Shared by the number texts and the picture formats.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};
DecimalDigits SignificantDigits(double magnitude, int count);

}  // namespace core
