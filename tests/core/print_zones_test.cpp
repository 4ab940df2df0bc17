#include "core/print_zones.h"

#include <gtest/gtest.h>

#include "core/money.h"

#include <string>

namespace core {
namespace {

std::string Blanks(int count) {
    return std::string(count, ' ');
}

TEST(PrintLayout, ZonesStartEvery14Columns) {
    PrintLayout layout;
    layout.Text("a");
    for (int zone : {15, 29, 43, 57, 71}) {
        layout.NextZone();
        EXPECT_EQ(layout.Column(), zone);
    }
    layout.NextZone();  // no zone left on the line
    EXPECT_EQ(layout.Column(), 1);
    layout.NextZone();  // from column 1 the comma still moves on
    layout.Text("b");
    layout.EndLine();
    EXPECT_EQ(layout.Take(), "a" + Blanks(69) + "\r\n" + Blanks(14) + "b\r\n");
}

TEST(PrintLayout, NextZoneFromInsideAZone) {
    PrintLayout layout;
    layout.Text("Account # 12");
    layout.NextZone();
    layout.Text(std::string(14, 'x'));  // fills the zone exactly
    layout.NextZone();
    EXPECT_EQ(layout.Column(), 43);
}

TEST(PrintLayout, TabMovesOnOrToTheNextLine) {
    PrintLayout layout;
    layout.Tab(5);
    layout.Text("abc");
    layout.Tab(8);  // column 8 is still ahead
    layout.Text("d");
    layout.Tab(8);  // past it: column 8 of the next line
    layout.Text("e");
    layout.Tab(0);  // below 1 counts as 1
    layout.Text("f");
    layout.Tab(200);  // beyond the width counts as the last column
    EXPECT_EQ(layout.Column(), 80);
    layout.Spaces(2);
    layout.Text("g");
    EXPECT_EQ(layout.Take(),
              Blanks(4) + "abcd\r\n" + Blanks(7) + "e\r\nf" + Blanks(78) + " \r\n g");
}

TEST(PrintLayout, CrLineFormFeedAndTake) {
    PrintLayout layout;
    layout.CrLine();
    layout.Text("x");
    layout.FormFeed();
    EXPECT_EQ(layout.Column(), 1);
    layout.Text("ab");
    EXPECT_EQ(layout.Take(), "\r\r\nx\f\r\nab");
    EXPECT_EQ(layout.Column(), 3);  // Take keeps the column
    EXPECT_EQ(layout.Take(), "");
}

// A command in front of a line leaves its tabs where they are on paper.
TEST(PrintLayout, CommandsTakeNoColumn) {
    PrintLayout layout;
    layout.Command(
        "\x1b"
        "CA");
    EXPECT_EQ(layout.Column(), 1);
    layout.Tab(3);
    layout.Text("x");
    EXPECT_EQ(layout.Take(),
              "\x1b"
              "CA  x");
}

// Only the layout's own line ends, form feeds and commands are control bytes.
TEST(PrintLayout, ControlCharactersOfATextPrintAsBlanks) {
    PrintLayout layout;
    layout.Command(
        "\x1b"
        "C");
    layout.Text(
        "a\x1b"
        "E\tb\x7f\x0c\r\n\x01\x1f\x80\xff");
    layout.Tab(20);
    layout.FormFeed();
    EXPECT_EQ(layout.Take(),
              "\x1b"
              "Ca E b      \x80\xff" +
                  Blanks(6) + "\f\r\n");
}

// Wherever a control character stands in a long text, and beside every other byte
// (the CP437 characters from 128 on among them), it is the one blank.
TEST(PrintLayout, AControlCharacterAnywhereInALongTextPrintsAsABlank) {
    for (int code : {0, 1, 9, 31, 127}) {
        for (size_t at = 0; at < 24; ++at) {
            std::string text;
            for (int i = 0; i < 24; ++i) text += static_cast<char>(32 + (i * 37 + at) % 224 % 95);
            text += "\x80\xfe\xff ~";
            std::string expected = text;
            text[at] = static_cast<char>(code);
            expected[at] = ' ';
            PrintLayout layout;
            layout.Text(text);
            EXPECT_EQ(layout.Take(), expected) << "code " << code << " at " << at;
        }
    }
    PrintLayout layout;
    const std::string printable = "\x7e\x80\x9f\xa0\xff !\"#$%&'()*+,-./0123456789";
    layout.Text(printable);
    EXPECT_EQ(layout.Take(), printable);
}

TEST(PrintLayout, NumbersInPrintedForm) {
    PrintLayout layout;
    layout.Text("RECORD #");
    layout.Number(12);
    layout.Number(-0.5);
    EXPECT_EQ(layout.Take(), "RECORD # 12 -.5 ");
}

TEST(PrintLayout, WrapsAtTheWidth) {
    const std::string dashes(80, '-');
    PrintLayout layout;
    layout.Text(dashes);  // fills one line exactly
    EXPECT_EQ(layout.Column(), 81);
    layout.EndLine();
    layout.Text(Blanks(75));
    layout.Text("123456");  // does not fit the rest: starts a new line
    layout.EndLine();
    layout.Text("ab");
    layout.Text(std::string(100, 'z'));  // longer than a line: broken at the width
    EXPECT_EQ(layout.Column(), 23);
    EXPECT_EQ(layout.Take(), dashes + "\r\n" + Blanks(75) + "\r\n123456\r\nab" +
                                 std::string(78, 'z') + "\r\n" + std::string(22, 'z'));

    PrintLayout narrow(10);
    narrow.Text("12345678");
    narrow.Number(5);  // " 5 " does not fit in the 2 columns left
    EXPECT_EQ(narrow.Take(), "12345678\r\n 5 ");
}

// A value by picture is laid out as its text would be: in place while it fits, on the
// next line when it does not, broken at the width when longer than a line, and the
// picture's own control characters print as blanks.
TEST(PrintLayout, PictureValuesAsTheirTexts) {
    PrintLayout layout(20);
    layout.Using(Picture("$##.##"), 5);
    layout.Text(Blanks(10));
    layout.Using(Picture("$##.##"), -2.5);  // 6 columns, 4 left
    layout.EndLine();
    layout.Using(Picture("###"), 1e25);  // wider than the line
    layout.EndLine();
    layout.Using(Picture("\x1b#.#\t"), 0.25);
    EXPECT_EQ(layout.Take(), "$ 5.00" + Blanks(10) + "\r\n$-2.50\r\n%1000000000000000000\r\n" +
                                 "0000000\r\n 0.3 ");
}

}  // namespace
}  // namespace core
