/*
 * Checks the conversions between numbers and their text, in both directions, and rounding to whole
 * numbers. NumberText gives the file form, with 7 significant digits in single precision and 16 in
 * double; the printed and signed forms add blanks around it. TextToNumber reads such text back and
 * is used here to check ShownValue and NumberText. ExactValue compares texts by the decimals they
 * write, where a double would no longer tell them apart.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

struct TextCase {
    // A double for both precisions; for Single the number counts as the float nearest to it.
    double value;
    Precision precision;
    const char* text;
};

TEST(NumberText, FileFormOfSingleAndDoubleValues) {
    const Precision S = Precision::Single, D = Precision::Double;
    // Fixed form is kept while the digits fit: 9999999 stays, 10000000 turns into 1E+07, and
    // .0012345 fills 7 places where 0.01234567 would need 8. Double precision writes D in place of
    // E. Infinity shows as the largest float, and NaN and -0.0 show as 0.
    const TextCase cases[] = {
        {0, S, "0"},
        {-0.0, S, "0"},
        {57, S, "57"},
        {-57, S, "-57"},
        {0.5, S, ".5"},
        {-0.25, S, "-.25"},
        {12.5, S, "12.5"},
        {0.1, S, ".1"},  // the float nearest .1 still shows as .1
        {1.0 / 3, S, ".3333333"},
        {2.0 / 3, S, ".6666667"},
        {0.01234567, S, "1.234567E-02"},  // fixed form would need 8 digits
        {0.0012345, S, ".0012345"},
        {0.001, S, ".001"},
        {0.0001, S, "1E-04"},
        {-0.00015, S, "-1.5E-04"},
        {1234567.5, S, "1234568"},  // 7th digit rounded
        {1234566.5, S, "1234566"},  // a half goes to the even digit
        {4194304.5, S, "4194304"},
        {999999.94f, S, "999999.9"},
        {0.01f, S, ".01"},  // the float below .01 rounds up to it
        {0.00099999993f, S, "9.999999E-04"},
        {9.9999997e-7f, S, "1E-06"},
        {1.5e-45f, S, "1.401298E-45"},  // the least float
        {9999999, S, "9999999"},
        {10000000, S, "1E+07"},
        {-10000000, S, "-1E+07"},
        {12345678, S, "1.234568E+07"},
        {16777217, S, "1.677722E+07"},  // float has no 16777217
        {99.95, S, "99.95"},
        {1e30, S, "1E+30"},
        {INFINITY, S, "3.402823E+38"},
        {NAN, S, "0"},
        {0.1, D, ".1"},
        {1.0 / 3, D, ".3333333333333333"},
        {1234567.5, D, "1234567.5"},
        {16777217, D, "16777217"},
        {1234567890123456.0, D, "1234567890123456"},
        {12345678901234567.0, D, "1.234567890123457D+16"},
        {1e16, D, "1D+16"},
        {-1.5e-7, D, "-1.5D-07"},
        {1e100, D, "1D+100"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(NumberText(c.value, c.precision), c.text)
            << c.value << (c.precision == S ? " single" : " double");
    }
}

TEST(NumberText, PrintedFormHasSignBlankAndTrailingBlank) {
    // Without a precision the number is taken as single. The blank in front stands where a minus
    // would, so numbers of both signs line up.
    EXPECT_EQ(PrintedNumber(12), " 12 ");
    EXPECT_EQ(PrintedNumber(-0.5), "-.5 ");
    EXPECT_EQ(PrintedNumber(0), " 0 ");
    EXPECT_EQ(PrintedNumber(-1e-60), " 0 ");  // underflows to 0 in single precision
    EXPECT_EQ(PrintedNumber(1e16, Precision::Double), " 1D+16 ");
}

TEST(NumberText, SignedFormHasTheSignPositionOnly) {
    // 19.99f arrives widened to about 19.98999977; cutting it to 7 digits brings 19.99 back.
    EXPECT_EQ(SignedNumberText(19.99f), " 19.99");
    EXPECT_EQ(SignedNumberText(-0.5), "-.5");
    EXPECT_EQ(SignedNumberText(12.345678901, Precision::Double), " 12.345678901");
}

// The value the file form reads as, for the floats whose digits are found by scaling
// and for those beyond.
TEST(ShownValue, IsTheValueOfTheFileForm) {
    for (double value : {19.99f, -2.675f, 0.01f, 0.1f, 1234566.5f, 999999.94f, 0.00099999993f,
                         9.9999997e-7f, 1.5e-45f, 12345678.0f, 1e30f, 3.4e38f, 0.0f, -0.0f}) {
        // Exact equality: ShownValue must give the same double as the detour through text.
        EXPECT_EQ(ShownValue(value), TextToNumber(NumberText(value))) << value;
    }
    // The double 19.99, not the widened float, which differs from the 8th digit on.
    EXPECT_EQ(ShownValue(19.99f), 19.99);
    EXPECT_EQ(ShownValue(-2.675f), -2.675);
    EXPECT_EQ(ShownValue(NAN), 0);
    EXPECT_EQ(ShownValue(INFINITY), 3.402823e38);
    EXPECT_EQ(ShownValue(1.0 / 3, Precision::Double), 0.3333333333333333);
}

TEST(TextToNumber, ReadsTheLongestLeadingNumber) {
    // An exponent counts only with digits behind it, so "1e+" and "1e-x" read as 1. D works like
    // E. Numbers beyond the range become the largest double of their sign, even when the exponent
    // has more digits than an integer type holds, and numbers too small become 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"+", 0},
        {"e5", 0},
        {"57", 57},
        {"  12abc", 12},
        {"\t12", 0},  // only blanks are skipped
        {"-.25", -0.25},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1D3", 1000},
        {"2.5E-2", 0.025},
        {"1e", 1},
        {"1e+", 1},
        {"1e-x", 1},
        {"12 34", 12},
        {"0.06", 0.06},
        {"-1", -1},
        {"1e999999999999999999999", DBL_MAX},
        {"-1e400", -DBL_MAX},
        {"1e-400", 0},
        {"0.0000000000000000001e-400", 0},
        {"100000000000000000000000e-20", 1000},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << c.text;
}

TEST(TextToNumber, StopsAtTheEndOfTheView) {
    // The characters go on behind the view, so a reader that looked for a terminating NUL would
    // give 123456 here and 100000 below.
    std::string_view digits("123456", 3);
    EXPECT_EQ(TextToNumber(digits), 123);
    EXPECT_EQ(TextToNumber(std::string_view("1e5", 2)), 1);
}

TEST(TextToNumber, ReadsBackEveryNumberText) {
    for (double value : {0.5, -0.25, 1234567.0, 1e7, 1.234568e7, 0.0001, -1.5e-4, 99.95}) {
        std::string text = NumberText(value);
        // Compared as floats, since the text holds no more than single precision.
        EXPECT_FLOAT_EQ(TextToNumber(text), value) << text;
    }
    std::string text = NumberText(1.0 / 3, Precision::Double);
    EXPECT_DOUBLE_EQ(TextToNumber(text), 0.3333333333333333);
}

// The texts in ascending order of the decimals they write; texts of one line are equal.
// Every decimal as a file holds one reads as the nearest double, bit for bit the value
// from_chars gives: amounts of whole cents, long fractions and 15-digit numbers.
TEST(TextToNumber, ReadsPlainDecimalsAsTheNearestDouble) {
    std::vector<std::string> texts;
    for (long long cents = -100000; cents <= 1000000; cents += 37)
        texts.push_back(std::to_string(cents / 100) + "." +
                        std::to_string(100 + std::llabs(cents) % 100).substr(1));
    for (const char* text : {".1", "-.3", "0.1", "  72.96", "1.005", "999999999999999",
                             "123456789.012345", ".000000000000001", "0000000000.5", "5."})
        texts.push_back(text);
    for (const std::string& text : texts) {
        // from_chars does not skip blanks as TextToNumber does, so they are removed for it first.
        const std::string_view digits = std::string_view(text).substr(text.find_first_not_of(' '));
        const bool negative = digits[0] == '-';
        double expected = 0;
        // The sign is stepped over here and put back in the comparison; negative adds 1 or 0 to
        // the start.
        std::from_chars(digits.data() + negative, digits.data() + digits.size(), expected);
        EXPECT_EQ(TextToNumber(text), negative ? -expected : expected) << text;
    }
}

TEST(ExactValue, ComparesTheDecimalsTheTextsWrite) {
    // Text without a number equals 0, and -1e-400 still sorts below it, although both read as zero
    // in a double.
    const std::vector<std::vector<const char*>> ascending = {
        {"-1e400"},
        {"-16777217"},
        {"-16777216"},
        {"-2.5", "-25e-1"},
        {"-1e-400"},
        {"", "abc", "0", "-0", "0.000", "+0e7", "  .", "e5"},
        {"1e-400"},
        {".000123", "1.23e-4"},
        {"0.06", ".06", "006e-2"},
        {"1", "1.", "01", "1.000", "1e", "10e-1", "+1", "1 2"},
        {"1.00000000001"},
        {"1.2", "1.2.3"},
        {"12", "  12abc", "1.2D1"},
        {"16777216"},
        {"16777217", "16777217.0"},
        {"99999999999"},
        {"1e400", "10e399"},
        {"2e400"},
    };
    // Comparing neighbouring rows, once with < and once with >, is enough, since the order carries
    // over to rows further apart.
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (const char* text : ascending[i]) {
            EXPECT_EQ(ExactValue(text), ExactValue(ascending[i][0])) << text;
            if (i > 0) {
                EXPECT_LT(ExactValue(ascending[i - 1][0]), ExactValue(text)) << text;
            }
            if (i + 1 < ascending.size()) {
                EXPECT_GT(ExactValue(ascending[i + 1][0]), ExactValue(text)) << text;
            }
        }
    }
    // Where a float and even a double see one value.
    EXPECT_EQ(static_cast<float>(TextToNumber("16777217")), 16777216.0f);
    EXPECT_EQ(TextToNumber("1e400"), TextToNumber("2e400"));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Unlike RoundTo, which takes 2.5 to 3, this gives 2. Values outside the range of long long
    // stop at its limits, and NaN gives 0. The last value is 2^52 + 1: adding 0.5 and cutting off
    // would turn it into 4503599627370498, because the sum itself has to be rounded.
    const struct {
        double value;
        long long rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0, 0},
        {1e300, LLONG_MAX},
        {-1e300, LLONG_MIN},
        {NAN, 0},
        {INFINITY, LLONG_MAX},
        {4503599627370497.0, 4503599627370497},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace core
