/*
 * Checks how amounts are printed through pictures, rounded to a number of decimals, and read from
 * typed or stored text. The three share one rule: a value counts as the decimal a person would
 * write, so 1.005 goes up to 1.01 although its binary form lies just below. Tables pin single
 * results, while loops compare a function with a second route to the same answer: the C library's
 * printing, the rounded text read back, or the general number reading followed by RoundTo.
 * Comparisons of doubles are exact, so a result must be the very double its decimal literal gives.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "support/case_names.h"

namespace core {
namespace {

TEST(FormatUsing, PicturesOfTheSystem) {
    // A single "$" is plain text in front of the field, while "$$" belongs to the field and moves
    // up to the first digit. Rounding comes before the width check: 999999.995 becomes 1000000.00,
    // 10 characters for the 9 positions of ######.##, so "%" goes in front. With $$####.##, also 9
    // positions, $12345.67 just fits and $123456.70 does not.
    const struct {
        const char* picture;
        double value;
        const char* text;
    } cases[] = {
        {"$######.##", 1234.5, "$  1234.50"},
        {"$######.##", -5, "$    -5.00"},
        {"$######.##", 0, "$     0.00"},
        {"$######.##", 0.5, "$     0.50"},
        {"$######.##", 999999.994, "$999999.99"},
        {"$######.##", 999999.995, "$%1000000.00"},
        {"$######.##", -999999, "$%-999999.00"},
        {"$#####.##", 12.345, "$   12.35"},
        {"$#######.##", 1e6, "$1000000.00"},
        {"$####.##", 42, "$  42.00"},
        {"######.##", -0.5, "    -0.50"},
        {"##########.##", 1234567890.12, "1234567890.12"},
        {"###########.##", -1234567890.12, "-1234567890.12"},
        {"###########.## *", 7.1, "          7.10 *"},
        {"$#####.##  ", 3, "$    3.00  "},
        {" Unit Price: $$####.##", 19.99, " Unit Price:    $19.99"},
        {" Unit Price: $$####.##", 12345.67, " Unit Price: $12345.67"},
        {" Unit Price: $$####.##", 123456.7, " Unit Price: %$123456.70"},
        {" $#####.##", -12.5, " $  -12.50"},
        {"BALANCE DUE:$#####.##", 80, "BALANCE DUE:$   80.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUsing(c.picture, c.value), c.text) << c.picture << " " << c.value;
    }
}

TEST(FormatUsing, FieldRules) {
    // The point, commas and both dollars of "$$" count as positions. When a number is one position
    // too wide, the 0 before the point is given up first: -0.25 in "$$.##" would be -$0.25, 6
    // characters for 5 positions, and prints as -$.25. If that is not enough, "%" leads the
    // number, as with -0.5 in ".##". A picture without a field comes back as it is, and NaN prints
    // as 0.
    const struct {
        const char* picture;
        double value;
        const char* text;
    } cases[] = {
        {"###.##", 12345.678, "%12345.68"},  // too wide: whole, behind "%"
        {"###.##", -123.45, "%-123.45"},     // the sign needs a position too
        {"###.##", -12.34, "-12.34"},
        {"##.##", 0.5, " 0.50"},
        {"#.##", -0.5, "-.50"},  // the 0 gives way to the sign
        {".##", 0.5, ".50"},
        {"###", 0.4, "  0"},
        {"###", 2.5, "  3"},  // halves away from zero, not to even
        {"###", -2.5, " -3"},
        {"#.##", 0.005, "0.01"},
        {"#.##", 1.005, "1.01"},  // rounded as typed, not as stored (1.00499...)
        {"#.##", 2.675, "2.68"},
        {"#.##", -0.004, "0.00"},  // no sign on a value that rounds to 0
        {"#.##", 9.995, "%10.00"},
        {"$$###.##", -5, "  -$5.00"},
        {"$$###.##", 5, "   $5.00"},
        {"$###.##", -5, "$ -5.00"},
        {"$$", 7, "$7"},
        {"#,###.##", 1234.5, "1,234.50"},
        {"##,###,###", 1234567, " 1,234,567"},
        {"#,###", 123, "  123"},
        {"##,###", 1234567, "%1,234,567"},
        {"Total: ###. done", 12.6, "Total:  13. done"},
        {"no field", 5, "no field"},
        {"##.##", NAN, " 0.00"},
        {".##", -0.5, "%-.50"},  // no room for the sign
        {"#", 0, "0"},
        {"$$.##", 0.25, "$0.25"},
        {"$$.##", -0.25, "-$.25"},
        {"$$", 0, "$0"},
        {"#.", -0.4, "0."},
        {"$$#", -7, "-$7"},
        {"##", 99.5, "%100"},
        {"##.##", -9.995, "%-10.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUsing(c.picture, c.value), c.text) << c.picture << " " << c.value;
    }
}

TEST(FormatUsing, HugeValuesStayWhole) {
    std::string text = FormatUsing("##.##", 1e300);
    // The "%", the 301 digits of 1e300, and ".00".
    EXPECT_EQ(text.size(), 1 + 301 + 3);
    EXPECT_EQ(text.substr(0, 5), "%1000");
    // Infinity prints as the largest double, about 1.797E+308, whose digits start with 179.
    EXPECT_EQ(FormatUsing("##.##", INFINITY).substr(0, 4), "%179");
}

// A picture taken apart once, as a report keeps it for its lines: the field found where
// the text has it, and each value put behind what the line holds already.
TEST(FormatUsing, PictureTakenApartOnce) {
    // start is the index of the first "#", behind the dollar at 0, and end is one past the last: 5
    // digits, the point and 2 decimals make 8 positions, 1 up to 9. The constructor has to stay
    // constexpr for the static_assert to compile.
    constexpr Picture kMoney("$#####.##  ");
    static_assert(kMoney.hasField && kMoney.start == 1 && kMoney.end == 9 && kMoney.point &&
                  kMoney.decimals == 2 && !kMoney.floatingDollar && !kMoney.thousands);
    std::string line = "PAID";
    // The two blanks that close the picture are written after each value too, and the width is
    // counted from the field's own start, not from the start of the line.
    AppendUsing(line, kMoney, 12.5);
    AppendUsing(line, kMoney, -3);
    AppendUsing(line, kMoney, 123456.78);
    EXPECT_EQ(line, "PAID$   12.50  $   -3.00  $%123456.78  ");
    EXPECT_EQ(FormatUsing(Picture(" Unit Price: $$####.##"), 19.99), " Unit Price:    $19.99");
    EXPECT_EQ(FormatUsing(Picture("no field"), 5), "no field");
}

// Every amount of whole cents the reports print, against the C library's own
// rounding of such values (exact for them): right-aligned, "$" in front or floating.
TEST(FormatUsing, WholeCentsInTheReportsPictures) {
    const struct {
        const char* picture;
        const char* head;  // before the field
        // Positions of the field alone, with the point and both floating dollars: 9 for $$####.##.
        int width;
        bool floating;
    } pictures[] = {
        {"$#####.##", "$", 8, false},
        {"$######.##  ", "$", 9, false},
        {"######.##", "", 9, false},
        {" Unit Price: $$####.##", " Unit Price: ", 9, true},
    };
    for (const auto& p : pictures) {
        // From -10000.00 to 10000.00. A step of 101 moves the cents by one each time, so the
        // endings from .00 to .99 come up in turn instead of a few repeating.
        for (long long cents = -1'000'000; cents <= 1'000'000; cents += 101) {
            const double value = static_cast<double>(cents) / 100;
            char digits[32];
            // The absolute value is printed with its dollar first and the minus is added
            // afterwards, which gives the order -$5.00 that a floating dollar needs.
            std::snprintf(digits, sizeof digits, "%s%.2f", p.floating ? "$" : "", std::fabs(value));
            std::string text = (cents < 0 ? "-" : "") + std::string(digits);
            // The lower bound already takes this branch: -10000.00 has 9 characters, one more than
            // $#####.## offers.
            text = text.size() > static_cast<size_t>(p.width)
                       ? "%" + text
                       : std::string(p.width - text.size(), ' ') + text;
            const std::string picture = p.picture;
            // Holds because these pictures end their field in "#"; a field ending in its point
            // would leave that point in the tail.
            const std::string tail = picture.substr(picture.find_last_of("#") + 1);
            // An ASSERT stops at the first mismatch, where an EXPECT could report thousands.
            ASSERT_EQ(FormatUsing(p.picture, value), p.head + text + tail)
                << p.picture << " " << value;
        }
    }
}

// The rounding of every amount stored: half away from zero on the decimal value.
TEST(RoundTo, RoundsHalfAwayFromZeroAsTyped) {
    // The text drops the 0 before the point and zeros at the end, so 0.125 gives .13 and 12 stays
    // 12. A negative value that rounds to 0 loses its sign in the text. NaN becomes 0.
    const struct {
        double value;
        int places;
        double rounded;
        const char* text;
    } cases[] = {
        {1.005, 2, 1.01, "1.01"},  // stored as 1.00499..., rounded as typed
        {-1.005, 2, -1.01, "-1.01"},
        {72.96, 2, 72.96, "72.96"},
        {2.675, 2, 2.68, "2.68"},
        {106.5, 2, 106.5, "106.5"},
        {0.125, 2, 0.13, ".13"},
        {-0.004, 2, 0, "0"},
        {0.05, 2, 0.05, ".05"},
        {12, 2, 12, "12"},
        {2.5, 0, 3, "3"},
        {-2.5, 0, -3, "-3"},
        {0.1 + 0.2, 2, 0.3, ".3"},
        {5.99999986588955, 2, 6, "6"},  // 0.06 in single precision times 100
        {NAN, 2, 0, "0"},
        {9999999999999.99, 2, 9999999999999.99, "9999999999999.99"},   // 15 digits
        {12345678901234.56, 2, 12345678901234.6, "12345678901234.6"},  // 16 digits kept 15
        {12.03 / 212.5, 7, 0.0566118, ".0566118"},
        {0.123456785, 8, 0.12345679, ".12345679"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTo(c.value, c.places), c.rounded) << c.value << " " << c.places;
        EXPECT_EQ(RoundedText(c.value, c.places), c.text) << c.value << " " << c.places;
    }
}

// Values whose binary form lies just off a half, on its far side or on the 15th digit,
// and values too large for their decimals: each as its decimal text rounds.
TEST(RoundTo, RoundsTheFifteenDigitFormOfHardValues) {
    // The value is first taken to 15 significant digits and then rounded. 0.015 is stored slightly
    // low, but its 15 digits read 0.0150000000000000, a half, so it goes up to 0.02.
    // 0.994999999999999 has 15 digits of its own, stays below the half and gives 0.99. Infinity
    // becomes the largest double of its sign, and negative places count as 0, so 15.5 gives 16,
    // not 20.
    const struct {
        double value;
        int places;
        double rounded;
    } cases[] = {
        {0.5, 0, 1},
        {1.5, 0, 2},
        {-0.5, 0, -1},
        {-1234.5, 0, -1235},
        {0.49999999999999994, 0, 1},  // "0.500000000000000" in 15 digits
        {0.005, 2, 0.01},
        {0.015, 2, 0.02},  // stored as 0.01499...
        {0.045, 2, 0.05},
        {8.345, 2, 8.35},
        {0.285, 2, 0.29},
        {-0.015, 2, -0.02},
        {-2.675, 2, -2.68},
        {9.995, 2, 10},
        {999999.995, 2, 1000000},
        {0.994999999999999, 2, 0.99},
        {0.0049999999999999, 2, 0},
        {0.0050000000000001, 2, 0.01},
        {4.35, 1, 4.4},
        {0.05660377358490566, 7, 0.0566038},  // a tax share
        {-0.12345675, 7, -0.1234568},
        {4.999e-08, 7, 0},
        {1.00000005, 7, 1.0000001},
        {2.5e-8, 8, 3e-8},
        {123456789012.345, 2, 123456789012.35},
        {9007199254740993.0, 2, 9007199254740990},  // beyond 15 digits the rest is zeros
        {123456789012345678.0, 2, 123456789012346000},
        {1e20, 2, 1e20},
        {DBL_MAX, 2, DBL_MAX},
        {-INFINITY, 2, -DBL_MAX},
        {5e-324, 2, 0},
        {15.5, -1, 16},  // no decimals below 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTo(c.value, c.places), c.rounded) << c.value << " " << c.places;
    }
}

// Whatever the value, the rounded value is the one its rounded text reads as. Cents and
// their halves, thousandths of both signs, and shares of a total to 7 places.
TEST(RoundTo, GivesTheValueOfItsText) {
    // Amounts are stored as text and read again, so a rounded value in memory must be bit for bit
    // what its text gives back, or sums would differ after a reload.
    auto check = [](double value, int places) {
        EXPECT_EQ(RoundTo(value, places), TextToNumber(RoundedText(value, places)))
            << value << " " << places;
    };
    for (int k = -100000; k <= 100000; ++k) {
        check(k / 1000.0, 2);
        // For odd k this is a half cent, where the rounding has to choose; the product also
        // carries its own binary error, unlike the division above.
        check(k * 0.005, 2);
    }
    for (int k = 1; k <= 20000; ++k) {
        check(12.03 * k / (k + 212.5), 7);
        // Sevenths have no finite decimal form, and k % 9 runs the places from 0 to 8.
        check(k / 7.0 * (k % 3 == 0 ? -1 : 1), k % 9);
    }
}

// Amounts as stored, and texts that only start like one, read as the general reading
// rounded to cents reads them.
TEST(AmountValue, ReadsAsTheNumberRoundedToCents) {
    // No expected values are listed, as the test asks just for agreement with the general reading;
    // TypedAmounts below pins actual results. The odd shapes are signs, points or exponents
    // without digits, a comma, and numbers of 15 and 16 digits, where a shortcut for plain amounts
    // could go astray.
    const std::vector<std::string> texts = {"",
                                            "        ",
                                            "106",
                                            "106     ",
                                            "  12.03 ",
                                            "-12.5",
                                            "+7",
                                            ".5",
                                            "-.05",
                                            "5.",
                                            "0",
                                            "-0",
                                            "-0.00",
                                            ".",
                                            "-",
                                            "--5",
                                            "- 5",
                                            "abc",
                                            "12abc",
                                            "1.2.3",
                                            "12,50",
                                            "1 2",
                                            "1.005",
                                            "2.675",
                                            "-0.125",
                                            "1e3",
                                            "1.5D2",
                                            "1.e2",
                                            "12E",
                                            "-e5",
                                            "999999999999999",
                                            "9999999999999999",
                                            "99999999.99",
                                            "0000000000000001.5"};
    for (const std::string& text : texts)
        EXPECT_EQ(AmountValue(text), RoundTo(TextToNumber(text), 2)) << '"' << text << '"';
    for (int k = -300000; k <= 300000; k += 7) {
        // Three shapes for one k: two decimals, three decimals that still need rounding, and a
        // whole number. For k = -299993 they are -2999.93, -299.993 and -29999.
        for (const std::string& text :
             {RoundedText(k / 100.0, 2), RoundedText(k / 1000.0, 3), std::to_string(k / 10)})
            EXPECT_EQ(AmountValue(text), RoundTo(TextToNumber(text), 2)) << '"' << text << '"';
    }
}

struct AmountCase {
    // Names contain blanks, which GoogleTest refuses in test names, so the suites pass them
    // through headless::CaseName().
    const char* name;
    const char* text;
    double value;
};

class TypedAmounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(TypedAmounts, AreRoundedToCents) {
    EXPECT_EQ(AmountValue(GetParam().text), GetParam().value);
}

// AmountValue has no way to report a failure: text without a number gives 0, and text behind a
// number is ignored.
INSTANTIATE_TEST_SUITE_P(Texts, TypedAmounts,
                         ::testing::Values(AmountCase{"whole", "106", 106},
                                           AmountCase{"cents", "12.34", 12.34},
                                           AmountCase{"typed with blanks", " 7.5 ", 7.5},
                                           AmountCase{"long binary form", "7.899999999999999", 7.9},
                                           AmountCase{"half a cent up", "1.005", 1.01},
                                           AmountCase{"half a cent of a debit", "-1.005", -1.01},
                                           AmountCase{"no number", "abc", 0},
                                           AmountCase{"number and text", "12.5x", 12.5},
                                           AmountCase{"empty", "", 0}),
                         headless::CaseName());

struct TakenCase {
    const char* name;
    const char* text;
    // Differs from AmountValue, where such text gives 0.
    std::optional<double> value;  // nothing: asked again
};

class TakenAmounts : public ::testing::TestWithParam<TakenCase> {};

TEST_P(TakenAmounts, StartWithANumberAndFitAnAmountField) {
    EXPECT_EQ(TypedAmount(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TakenAmounts,
    ::testing::Values(TakenCase{"whole", "30", 30}, TakenCase{"with a blank before", " 7.5", 7.5},
                      TakenCase{"number and text", "10*", 10},
                      TakenCase{"the largest balance", "99999.99", 99999.99},
                      TakenCase{"the smallest balance", "-9999.99", -9999.99},
                      TakenCase{"rounded down to the largest", "99999.994", 99999.994},
                      TakenCase{"rounded up past the largest", "99999.995", std::nullopt},
                      TakenCase{"below the smallest", "-10000", std::nullopt},
                      TakenCase{"a billion", "1e9", std::nullopt},
                      TakenCase{"beyond a double", "1e400", std::nullopt},
                      TakenCase{"below the smallest double", "1e-400", 0},
                      TakenCase{"not a number", "nan", std::nullopt},
                      TakenCase{"infinity", "inf", std::nullopt},
                      TakenCase{"empty", "", std::nullopt},
                      TakenCase{"a sign alone", "-", std::nullopt},
                      TakenCase{"a point alone", ".", std::nullopt},
                      TakenCase{"text before the number", "$5", std::nullopt}),
    headless::CaseName());

TEST(FitsAmountField, HoldsTheCentsOfAnEightCharacterField) {
    EXPECT_TRUE(FitsAmountField(0));
    EXPECT_TRUE(FitsAmountField(99999.99));
    EXPECT_FALSE(FitsAmountField(100000));
    // Rounds to -10000.00, one character too many.
    EXPECT_FALSE(FitsAmountField(-9999.995));
    EXPECT_FALSE(FitsAmountField(std::numeric_limits<double>::infinity()));
    // Needs a refusal of its own: RoundTo turns NaN into 0, which would fit.
    EXPECT_FALSE(FitsAmountField(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(FitsAmountField(std::numeric_limits<double>::max()));
}

}  // namespace
}  // namespace core
