#include "core/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace core {
namespace {

TEST(FormatUsing, PicturesOfTheSystem) {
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUsing(c.picture, c.value), c.text) << c.picture << " " << c.value;
    }
}

TEST(FormatUsing, HugeValuesStayWhole) {
    std::string text = FormatUsing("##.##", 1e300);
    EXPECT_EQ(text.size(), 1 + 301 + 3);
    EXPECT_EQ(text.substr(0, 5), "%1000");
    EXPECT_EQ(FormatUsing("##.##", INFINITY).substr(0, 4), "%179");
}

// Every amount of whole cents the reports print, against the C library's own
// rounding of such values (exact for them): right-aligned, "$" in front or floating.
TEST(FormatUsing, WholeCentsInTheReportsPictures) {
    const struct {
        const char* picture;
        const char* head;  // before the field
        int width;
        bool floating;
    } pictures[] = {
        {"$#####.##", "$", 8, false},
        {"$######.##  ", "$", 9, false},
        {"######.##", "", 9, false},
        {" Unit Price: $$####.##", " Unit Price: ", 9, true},
    };
    for (const auto& p : pictures) {
        for (long long cents = -1'000'000; cents <= 1'000'000; cents += 101) {
            const double value = static_cast<double>(cents) / 100;
            char digits[32];
            std::snprintf(digits, sizeof digits, "%s%.2f", p.floating ? "$" : "", std::fabs(value));
            std::string text = (cents < 0 ? "-" : "") + std::string(digits);
            text = text.size() > static_cast<size_t>(p.width)
                       ? "%" + text
                       : std::string(p.width - text.size(), ' ') + text;
            const std::string picture = p.picture;
            const std::string tail = picture.substr(picture.find_last_of("#") + 1);
            ASSERT_EQ(FormatUsing(p.picture, value), p.head + text + tail)
                << p.picture << " " << value;
        }
    }
}

// The rounding of every amount stored: half away from zero on the decimal value.
TEST(RoundTo, RoundsHalfAwayFromZeroAsTyped) {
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

}  // namespace
}  // namespace core
