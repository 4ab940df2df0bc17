/*
 * Checks the helpers for texts, arrays, record sorting and dates by calling them directly on plain
 * values, with no screen or keyboard involved. Positions count from 1, with 0 for nothing found,
 * and the blank test answers -1 for true. The sort tests give each record a letter and read the
 * letters back, which shows both the order and that the records moved whole. The date tests
 * compare day numbers, where -32768 stands for a refused text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"

namespace console {
namespace {

TEST(TextUtilitiesTest, SmallTestsOnTexts) {
    EXPECT_EQ(FirstCharCode(""), -1);
    // The code is that of an unsigned byte, 233, even where char is signed.
    EXPECT_EQ(FirstCharCode("\xE9x"), 0xE9);
    // The length is given because the text contains a NUL, which would otherwise end it. The NUL
    // counts as a blank, so blank, NUL, blank make three.
    EXPECT_EQ(CountLeadingBlanks(std::string(" \0 a ", 5)), 3);
    EXPECT_EQ(CountLeadingBlanks("   "), 3);
    EXPECT_EQ(IsBlankText(""), -1);
    EXPECT_EQ(IsBlankText(std::string(" \0", 2)), -1);
    EXPECT_EQ(IsBlankText("  .  "), 0);
    EXPECT_EQ(TextLength("abc"), 3);
    EXPECT_EQ(SmallerOf(-3, 2), -3);
    EXPECT_EQ(LargerOf(-3, 2), 2);
}

TEST(TextUtilitiesTest, FindLastBefore) {
    struct Case {
        // The last position at which a match may begin. -1 searches from the end, 0 finds nothing,
        // and a start beyond the text is taken as its end.
        int start;
        std::string text, pattern;
        int found;
    };
    // The blanks of the sentence are at 4, 10, 16 and 20, so a start of 21 finds 20 and a start of
    // 19 finds 16. A "?" in the pattern matches any one character. An empty pattern, or one longer
    // than the text, gives 0.
    const Case cases[] = {
        {21, "the quick brown fox jumps", " ", 20},
        {19, "the quick brown fox jumps", " ", 16},
        {-1, "the quick brown fox jumps", " ", 20},
        {-1, "abc", "?", 3},
        {1, "abc", "?", 1},
        {100, "abcabc", "bc", 5},
        {4, "abcabc", "bc", 2},  // a match must begin at or before the start
        {5, "abcabc", "b?", 5},
        {-1, "ab", "abc", 0},
        {-1, "abc", "x", 0},
        {0, "abc", "a", 0},
        {-1, "abc", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + "|" + c.pattern + "|" + std::to_string(c.start));
        EXPECT_EQ(FindLastBefore(c.start, c.text, c.pattern), c.found);
    }
}

TEST(ArrayUtilitiesTest, ElementMovesHandTheTextsAround) {
    // Texts too long to live inside the string object: a copy would show a new buffer.
    const std::string a(40, 'a'), b(40, 'b'), c(40, 'c'), d(40, 'd');
    std::vector<std::string> lines = {a, b, c, d};
    const char* moved = lines[0].data();
    // Works on the first three only: b and c move down, the removed a goes to the last place of
    // the span, and d lies outside it and stays.
    RemoveElement(std::span(lines).first(3));
    EXPECT_EQ(lines, (std::vector<std::string>{b, c, a, d}));
    EXPECT_EQ(lines[2].data(), moved);

    std::string text(30, 'n');
    const char* inserted = text.data();
    // The reverse exchange: the new text takes the first place, the others move up, and the last
    // of the span falls out into the caller's variable.
    InsertElement(std::span(lines).first(3), text);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(30, 'n'), b, c, d}));
    EXPECT_EQ(lines[0].data(), inserted);
    EXPECT_EQ(text, a);  // pushed out of the last place

    // An empty span has no place to insert into, so the text stays with the caller. A span of one
    // has nothing to move.
    InsertElement(std::span(lines).first(0), text);
    RemoveElement(std::span(lines).first(1));
    EXPECT_EQ(text, a);
    EXPECT_EQ(lines[1], b);
}

TEST(ArrayUtilitiesTest, LastFilledElement) {
    const std::vector<std::string> lines = {"a", "", "b", "", ""};
    // The last filled place counted from 1. The empty element at place 2 does not stop the search.
    EXPECT_EQ(LastFilledElement(lines), 3);
    // Places count within the span passed in, and a span of empty texts gives 0.
    EXPECT_EQ(LastFilledElement(std::span(lines).subspan(3)), 0);
    EXPECT_EQ(LastFilledElement(std::span(lines).first(2)), 1);
}

// 16-byte records: a 2-byte tag, then the key field at offset 2.
template <typename T>
std::vector<unsigned char> Records(const std::vector<T>& keys, size_t size, size_t offset) {
    // Each record starts with its letter, A for the first key, so the offset must be at least 1
    // and the key must end within the record.
    std::vector<unsigned char> bytes(keys.size() * size);
    for (size_t i = 0; i < keys.size(); ++i) {
        bytes[i * size] = static_cast<unsigned char>('A' + i);
        std::memcpy(&bytes[i * size + offset], &keys[i], sizeof(T));
    }
    return bytes;
}

// Gives the order of the records as a string such as "BDAC". The size must be above 0 or the loop
// would not advance.
std::string Tags(const std::vector<unsigned char>& bytes, size_t size) {
    std::string tags;
    for (size_t at = 0; at < bytes.size(); at += size) tags += static_cast<char>(bytes[at]);
    return tags;
}

TEST(SortRecordsTest, NumberKeysAscendingAndDescending) {
    auto int16s = Records<int16_t>({5, -3, 300, 0}, 7, 3);  // unaligned keys
    // The third argument is 0 for ascending and anything else for descending. The last one tells
    // the key type: -1 for int16_t, -2 for int32_t, -3 for float and -4 for double. Here -3, 0, 5,
    // 300 are the records B, D, A, C.
    SortRecords(int16s.data(), 4, 0, 7, 3, -1);
    EXPECT_EQ(Tags(int16s, 7), "BDAC");
    SortRecords(int16s.data(), 4, 1, 7, 3, -1);
    EXPECT_EQ(Tags(int16s, 7), "CADB");

    auto int32s = Records<int32_t>({70000, -70000, 1}, 9, 1);
    SortRecords(int32s.data(), 3, 0, 9, 1, -2);
    EXPECT_EQ(Tags(int32s, 9), "BCA");

    auto floats = Records<float>({2.5f, -1.0f, 0.25f}, 8, 4);
    SortRecords(floats.data(), 3, -1, 8, 4, -3);
    EXPECT_EQ(Tags(floats, 8), "ACB");

    auto doubles = Records<double>({1e10, 1e-10, -1e10}, 10, 2);
    SortRecords(doubles.data(), 3, 0, 10, 2, -4);
    EXPECT_EQ(Tags(doubles, 10), "CBA");
}

TEST(SortRecordsTest, TextKeyComparesUnsignedBytesAndMovesWholeElements) {
    // The \x82 stands in a literal of its own because C is a hex digit and would be read as part
    // of the escape.
    const std::array<std::string, 4> items = {"TUBE 6L6      ",
                                              "\x82"
                                              "CLAIR        ",
                                              "Resistor 10K  ", "RESISTOR 10K  "};
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < items.size(); ++i) {
        bytes.push_back(static_cast<unsigned char>('A' + i));
        bytes.push_back('|');
        bytes.insert(bytes.end(), items[i].begin(), items[i].end());
    }
    // A positive last argument is the length of a text key: 14 bytes from offset 2 reach exactly
    // to the end of the 16-byte record.
    SortRecords(bytes.data(), 4, 0, 16, 2, 14);
    EXPECT_EQ(Tags(bytes, 16), "DCAB");  // upper case first, 130 after every ASCII code
    // The second record begins at byte 16 and its text at 18. It must be C's text, so the letter
    // and the text moved together.
    EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 32), items[2]);
    EXPECT_EQ(bytes[17], '|');
}

TEST(SortRecordsTest, CountsAndKeysOutsideTheLimitsLeaveTheArrayAlone) {
    auto bytes = Records<int16_t>({3, 2, 1}, 4, 2);
    const auto before = bytes;
    SortRecords(bytes.data(), 1, 0, 4, 2, -1);
    // The array holds only three records, so this count has to be refused before any of them is
    // touched.
    SortRecords(bytes.data(), 32768, 0, 4, 2, -1);
    SortRecords(bytes.data(), 3, 0, 4, 3, -1);  // the key would reach past the element
    SortRecords(bytes.data(), 3, 0, 4, 2, -5);
    SortRecords(bytes.data(), 3, 0, 0, 0, -1);
    SortRecords(nullptr, 3, 0, 4, 2, -1);
    EXPECT_EQ(bytes, before);
    // The third record has the smallest key but lies outside the count, so it stays last.
    SortRecords(bytes.data(), 2, 0, 4, 2, -1);  // only the first two
    EXPECT_EQ(Tags(bytes, 4), "BAC");
}

TEST(DateToDayNumberTest, DaysCountFromTheFirstOf1980) {
    struct Case {
        const char* date;
        // Day 1 is 01/01/80 and earlier days are zero or negative. 1980 has 366 days, which makes
        // 01/01/81 day 367.
        int day;
    };
    // Two-digit years are read as 19xx here. The day is checked only against 1 to 31, so 02/31/90
    // is accepted and runs on to 3715, the number of 3 March.
    const Case cases[] = {
        {"01/01/80", 1},        {"12/31/79", 0},        {"01-01-1980", 1},
        {"02/29/80", 60},       {"03/01/80", 61},       {"01/01/81", 367},
        {"02-29-1900", -29160}, {"01/01/1900", -29219}, {"12/31/2065", 31412},
        {"06.15.90", 3819},     {"061590", 3819},       {"02/31/90", 3715},
        {"13/01/90", -32768},   {"00/10/90", -32768},   {"1/2/90", -32768},
        {"12/32/90", -32768},   {"12/00/90", -32768},   {"", -32768},
        {"01/01/2066", -32768}, {"01/01/1899", -32768}, {"01/01/9", -32768},
        {"01/01/90 ", -32768},  {"ab/cd/ef", -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(DateToDayNumber(c.date), c.day);
    }
    // Two days apart because 29 February 1992 lies between them.
    EXPECT_EQ(DateToDayNumber("03/01/92") - DateToDayNumber("02/28/92"), 2);
    EXPECT_EQ(DateToDayNumber("01/01/2000") - DateToDayNumber("12/31/1999"), 1);
}

TEST(DateToDayNumberTest, WindowedReadingPutsTwoDigitYearsBelow80InThisCentury) {
    struct Case {
        const char* date;
        int day;
    };
    // 12/31/79 is the last day of 2079 here, 36525, where the other reading gives 0. The accepted
    // years end with 2099.
    const Case cases[] = {
        {"01/01/80", 1},       {"12/31/99", 7305},     {"01-01-00", 7306},   {"01/01/2000", 7306},
        {"12-24-26", 17160},   {"12-24-2026", 17160},  {"12/31/79", 36525},  {"02/29/24", 16131},
        {"12/31/2099", 43830}, {"01/01/2100", -32768}, {"13-45-92", -32768}, {"", -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(DateToDayNumberWindowed(c.date), c.day);
    }
    // Eleven days to the end of December and ten in January, although the two-digit year changes
    // in between.
    EXPECT_EQ(DateToDayNumberWindowed("01-10-27") - DateToDayNumberWindowed("12-20-26"), 21);
    EXPECT_EQ(DateToDayNumberWindowed("03/01/00") - DateToDayNumberWindowed("02/28/00"), 2);
    // From 80 to 99 a two-digit year means the same in both readings.
    EXPECT_EQ(DateToDayNumberWindowed("06-15-90"), DateToDayNumber("06-15-90"));
}

TEST(IsRealDayTest, ADayOfItsMonthWithLeapYearsCounted) {
    // Stricter than the day numbers, which let 31 February through. 02-29-00 is real because 00 is
    // read as 2000, a leap year, while 1900 written out is not one.
    const struct {
        const char* date;
        bool real;
    } cases[] = {
        {"02-28-27", true},    {"02-29-27", false},  {"02-30-27", false},  {"02-29-28", true},
        {"02-29-00", true},    {"022928", true},     {"02/29/2028", true}, {"02-29-2100", false},
        {"04-31-27", false},   {"04-30-27", true},   {"12-31-79", true},   {"01-31-80", true},
        {"13-01-26", false},   {"00-10-26", false},  {"07-00-26", false},  {"07-01-26 ", false},
        {"02-29-1900", false}, {"02-29-1996", true}, {"", false},          {"      ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(IsRealDay(c.date), c.real);
    }
}

}  // namespace
}  // namespace console
