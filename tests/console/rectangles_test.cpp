/*
 * Checks the functions that write, frame, clear, tint, save, restore, scroll and read rectangles
 * of the text screen. Tests draw known letters and colours, make a call and compare characters and
 * colours separately, inside the rectangle as well as next to it. Rows and columns count from 1,
 * rectangles are given as top, left, bottom, right with both ends included, and whatever lies off
 * the 25 by 80 screen is cut away. A colour of -1 stands for leaving the colours as they are.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console_fixture.h"

namespace console {
namespace {

using RectanglesTest = ConsoleTest;

// Rows 2..4, columns 2..5 hold ABCD / EFGH / IJKL, each row in its own colour.
void DrawLetters() {
    // Three different colours make it possible to tell whether a scroll or restore moved a row's
    // colour or left it in place.
    WriteTextAt("ABCD", 2, 2, 0x11);
    WriteTextAt("EFGH", 3, 2, 0x22);
    WriteTextAt("IJKL", 4, 2, 0x33);
}

TEST_F(RectanglesTest, WriteTextAtWritesOneRowAndClipsIt) {
    WriteTextAt("abc", 5, 10, 0x1E);
    EXPECT_EQ(platform.Text(5, 9, 5), " abc ");
    EXPECT_EQ(platform.Attribute(5, 10), 0x1E);
    EXPECT_EQ(platform.Attribute(5, 13), 7);

    WriteTextAt("XY", 5, 10, -1);  // characters only
    EXPECT_EQ(platform.Text(5, 10, 3), "XYc");
    EXPECT_EQ(platform.Attribute(5, 10), 0x1E);

    const std::string before = platform.Screen();
    // None of these may change a cell: an empty text, the rows just above and below the screen,
    // and columns past 80. INT_MAX also shows that the end of the text must not be worked out by a
    // sum that overflows.
    WriteTextAt("", 5, 10, 0x70);
    WriteTextAt("lost", 0, 1, 0x70);
    WriteTextAt("lost", 26, 1, 0x70);
    WriteTextAt("lost", 7, 81, 0x70);
    WriteTextAt("lost", 7, INT_MAX, 0x70);
    EXPECT_EQ(platform.Screen(), before);
    EXPECT_EQ(platform.Attribute(5, 10), 0x1E);

    WriteTextAt("abcdef", 8, 78, 7);
    EXPECT_EQ(platform.Text(8, 78, 3), "abc");
    EXPECT_EQ(platform.Text(9, 1, 3), "   ");  // never wraps
    // The letters a, b and c would stand in columns -2, -1 and 0, so the first one visible is d in
    // column 1.
    WriteTextAt("abcdef", 10, -2, 7);
    EXPECT_EQ(platform.Text(10, 1, 3), "def");
}

TEST_F(RectanglesTest, WriteTextFamilyWritesAtTheCursorWithoutMovingIt) {
    // The display's cursor is set directly, so the checks below do not depend on Locate.
    platform::Display().cursorRow = 4;
    platform::Display().cursorColumn = 6;
    WriteText("one", 7);
    WriteTextMouseSafe("tw", 7);
    WriteTextOnPage("p", 7, 1);  // no such page
    // "tw" overwrites the start of "one" because the first call did not move the cursor; the write
    // to page 1 leaves no trace.
    EXPECT_EQ(platform.Text(4, 6, 3), "twe");
    EXPECT_EQ(platform::Display().cursorRow, 4);
    EXPECT_EQ(platform::Display().cursorColumn, 6);

    WriteTextDirect("d", 7, -7, 12, 1);
    WriteTextDirect("m", 7, 1, 12, 2);
    WriteTextDirect("x", 7, 4, 12, 3);
    WriteTextDirect("x", 7, -12, 12, 4);
    // The third argument decides whether anything is written: the letters sent with -7 and 1
    // appear, those sent with 4 and -12 do not.
    EXPECT_EQ(platform.Text(12, 1, 4), "dm  ");
}

TEST_F(RectanglesTest, WriteLineBlockShowsAWindowOfTheLines) {
    const std::vector<std::string> lines = {"0123456789", "ab", ""};
    platform::Display().cursorRow = 24;
    platform::Display().cursorColumn = 5;
    // Shows four columns of each line, beginning with its third character, so 0123456789 gives
    // 2345. The block starts at the cursor in row 24, which leaves no room on the screen for the
    // third line.
    WriteLineBlock(lines, 3, 4, 0x70);
    EXPECT_EQ(platform.Text(24, 4, 6), " 2345 ");
    EXPECT_EQ(platform.Text(25, 5, 4), "    ");  // "ab" has nothing from column 3
    // The short line is filled up with coloured blanks to the full width of the window, columns 5
    // to 8.
    EXPECT_EQ(platform.Attribute(25, 8), 0x70);
    EXPECT_EQ(platform.Attribute(25, 9), 7);
}

TEST_F(RectanglesTest, DrawFrameDrawsOnlyTheBorderInEachStyle) {
    struct Case {
        int style;
        std::string top, side, bottom;  // corners and lines
    };
    // Styles 1 to 4 have their own line characters; 9 and 0 are drawn with the character of that
    // very number. The NUL strings are built with a length because a literal would end at its
    // first NUL.
    const Case cases[] = {
        {1, "\xDA\xC4\xBF", "\xB3", "\xC0\xC4\xD9"},
        {2, "\xC9\xCD\xBB", "\xBA", "\xC8\xCD\xBC"},
        {3, "\xD5\xCD\xB8", "\xB3", "\xD4\xCD\xBE"},
        {4, "\xD6\xC4\xB7", "\xBA", "\xD3\xC4\xBD"},
        {9, "\x09\x09\x09", "\x09", "\x09\x09\x09"},
        {0, std::string(3, '\0'), std::string(1, '\0'), std::string(3, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ClearRect(1, 1, 25, 80, 7);
        // Text and colour inside the frame, to show that only the border is drawn.
        WriteTextAt("in", 3, 4, 0x70);
        DrawFrame(2, 3, 5, 7, c.style, 0x1F);
        // Stretches the three characters of the table to the five columns of the frame: corner,
        // three line characters, corner.
        const std::string top = c.top.substr(0, 1) + std::string(3, c.top[1]) + c.top.substr(2);
        const std::string bottom =
            c.bottom.substr(0, 1) + std::string(3, c.bottom[1]) + c.bottom.substr(2);
        EXPECT_EQ(platform.Text(2, 3, 5), top);
        EXPECT_EQ(platform.Text(5, 3, 5), bottom);
        EXPECT_EQ(platform.Text(3, 3, 5), c.side + "in " + c.side);
        EXPECT_EQ(platform.Text(4, 3, 5), c.side + "   " + c.side);
        EXPECT_EQ(platform.Attribute(4, 7), 0x1F);
        EXPECT_EQ(platform.Attribute(3, 4), 0x70);  // the inside is untouched
        EXPECT_EQ(platform.Attribute(4, 5), 7);
    }
}

TEST_F(RectanglesTest, DrawFrameClipsAndRefusesFramesTooSmall) {
    const std::string before = platform.Screen();
    DrawFrame(3, 3, 4, 10, 1, 7);      // two rows
    DrawFrame(3, 3, 10, 4, 1, 7);      // two columns
    DrawFrame(8, 8, 3, 3, 1, 7);       // corners swapped
    DrawFrame(3, 3, 10, 10, 1, 7, 2);  // another page
    EXPECT_EQ(platform.Screen(), before);

    // Only the left side crosses the screen. Rows 1 and 25 must show the side and not a corner,
    // since the frame is cut off at the screen edge and not shrunk to fit it.
    DrawFrame(-5, 70, 30, INT_MAX, 2, 7);
    EXPECT_EQ(platform.Text(1, 70, 3), "\xBA  ");
    EXPECT_EQ(platform.Text(25, 70, 2), "\xBA ");
}

TEST_F(RectanglesTest, ClearAndTintFillTheClippedRectangle) {
    DrawLetters();
    // Blanks B, C, F and G; with -1 the colours under them stay.
    ClearRect(2, 3, 3, 4, -1);
    EXPECT_EQ(platform.Text(2, 2, 4), "A  D");
    EXPECT_EQ(platform.Attribute(2, 3), 0x11);
    ClearRect(3, 1, 3, 3, 0x40);
    EXPECT_EQ(platform.Text(3, 1, 5), "    H");
    EXPECT_EQ(platform.Attribute(3, 1), 0x40);

    TintRect(4, 3, 4, 4, 8);
    EXPECT_EQ(platform.Text(4, 2, 4), "IJKL");
    EXPECT_EQ(platform.Attribute(4, 2), 0x33);
    EXPECT_EQ(platform.Attribute(4, 4), 8);
    // With -1 in both last places the cell keeps its 0x33.
    TintRectOnPage(4, 2, 4, 2, -1, -1);
    EXPECT_EQ(platform.Attribute(4, 2), 0x33);

    const std::string before = platform.Screen();
    // Swapped corners and rectangles wholly off the screen do nothing.
    ClearRect(5, 5, 2, 2, 7);
    ClearRect(INT_MIN, INT_MIN, 0, 0, 7);
    ClearRect(26, 81, INT_MAX, INT_MAX, 7);
    EXPECT_EQ(platform.Screen(), before);
    // The distance between these corners does not fit in an int, so the rectangle has to be
    // clipped before its size is worked out.
    ClearRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x17);
    EXPECT_EQ(platform.Attribute(25, 80), 0x17);
    EXPECT_EQ(platform.Row(2), std::string(80, ' '));
}

TEST_F(RectanglesTest, SaveAndRestoreRectangleRoundTrip) {
    DrawLetters();
    RectBuffer buffer;
    SaveRect(2, 2, 4, 5, buffer);
    ASSERT_EQ(buffer.size(), 12u);
    // The buffer runs row by row, four cells to a row, so index 5 is the second cell of the second
    // row. A cell holds the character plus 256 times its colour.
    EXPECT_EQ(buffer[5], 'F' + 256 * 0x22);

    const std::string before = platform.Screen();
    // Wipes both letters and colours, so that what appears afterwards can only come from the
    // buffer.
    ClearRect(1, 1, 25, 80, 0x70);
    RestoreRect(2, 2, 4, 5, buffer);
    EXPECT_EQ(platform.Text(2, 1, 6), " ABCD ");
    EXPECT_EQ(platform.Attribute(3, 5), 0x22);
    EXPECT_EQ(platform.Attribute(3, 6), 0x70);

    ClearRect(1, 1, 25, 80, 7);
    RestoreRectRaw(2, 2, 4, 5, buffer);
    EXPECT_EQ(platform.Screen(), before);

    RectBuffer raw;
    // Of the 16 cells asked for, only rows 24 and 25 in columns 79 and 80 exist, which makes 4.
    SaveRectRaw(24, 79, 27, 82, raw);  // only the cells on the screen
    EXPECT_EQ(raw.size(), 4u);
    // The buffer holds a single cell: A is replaced and the cells it has no data for keep their
    // contents, as the B shows.
    RestoreRectRaw(2, 2, 4, 5, RectBuffer{'z' + 256 * 7});  // a short buffer
    EXPECT_EQ(platform.Text(2, 2, 2), "zB");
}

TEST_F(RectanglesTest, ScrollsMoveTheContentsAndBlankKeepingColours) {
    struct Case {
        const char* name;
        // All four scroll functions share this signature, so one loop can run them all.
        void (*scroll)(int, int, int, int, int, int);
        int by;
        const char* rows[3];
        int blankRow, blankColumn, blankAttribute;  // a vacated cell keeps its colour
    };
    // Counts at or above the size of the rectangle blank it completely, INT_MAX included, while 0
    // and -1 move nothing. In "up 1" the last row loses its letters but keeps colour 0x33.
    const Case cases[] = {
        {"up 0", ScrollRectUp, 0, {"ABCD", "EFGH", "IJKL"}, 4, 2, 0x33},
        {"up 1", ScrollRectUp, 1, {"EFGH", "IJKL", "    "}, 4, 2, 0x33},
        {"up full", ScrollRectUp, 3, {"    ", "    ", "    "}, 2, 2, 0x11},
        {"up more", ScrollRectUp, INT_MAX, {"    ", "    ", "    "}, 3, 5, 0x22},
        {"down 1", ScrollRectDown, 1, {"    ", "ABCD", "EFGH"}, 2, 5, 0x11},
        {"down -1", ScrollRectDown, -1, {"ABCD", "EFGH", "IJKL"}, 2, 2, 0x11},
        {"left 1", ScrollRectLeft, 1, {"BCD ", "FGH ", "JKL "}, 3, 5, 0x22},
        {"right 2", ScrollRectRight, 2, {"  AB", "  EF", "  IJ"}, 4, 3, 0x33},
        {"right full", ScrollRectRight, 4, {"    ", "    ", "    "}, 4, 5, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRect(1, 1, 25, 80, 7);
        DrawLetters();
        // Stars above the rectangle and on both sides of it would move or vanish if a scroll
        // reached too far.
        WriteTextAt("******", 1, 1, 7);
        WriteTextAt("*", 3, 1, 7);
        WriteTextAt("*", 3, 6, 7);
        c.scroll(2, 2, 4, 5, c.by, -1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(platform.Text(2 + i, 2, 4), c.rows[i]) << i;
        EXPECT_EQ(platform.Attribute(c.blankRow, c.blankColumn), c.blankAttribute);
        EXPECT_EQ(platform.Text(1, 1, 6), "******");  // outside nothing moves
        EXPECT_EQ(platform.Text(3, 1, 1), "*");
        EXPECT_EQ(platform.Text(3, 6, 1), "*");
        EXPECT_EQ(platform.Row(5), std::string(80, ' '));
    }
    ClearRect(1, 1, 25, 80, 7);
    DrawLetters();
    ScrollRectUp(2, 2, 4, 5, 1, -1);
    EXPECT_EQ(platform.Attribute(2, 2), 0x22);  // the colours move with the characters
}

// A text window scrolls whole screen rows: each row takes the one below (or above),
// colours and all, and the rows outside stay.
TEST_F(RectanglesTest, WholeRowScrollsMoveRowsWithTheirColours) {
    const auto draw = [] {
        // Row n gets the letter n places after A and the colour n, so each row shows where it came
        // from: row 4 is all E in colour 4.
        for (int row = 1; row <= 25; ++row)
            WriteTextAt(std::string(80, static_cast<char>('A' + row)), row, 1, row);
    };
    draw();
    ScrollRectUp(3, 1, 23, 80, 1, -1);
    EXPECT_EQ(platform.Row(2), std::string(80, 'C'));
    EXPECT_EQ(platform.Row(3), std::string(80, 'E'));
    EXPECT_EQ(platform.Attribute(22, 80), 23);
    EXPECT_EQ(platform.Row(23), std::string(80, ' '));
    // Row 23 is vacated and blank but keeps its own colour, while row 22 has taken over the same
    // 23 along with the letters from below.
    EXPECT_EQ(platform.Attribute(23, 1), 23);
    EXPECT_EQ(platform.Row(24), std::string(80, 'Y'));

    draw();
    ScrollRectDown(3, 1, 23, 80, 2, -1);
    EXPECT_EQ(platform.Row(4), std::string(80, ' '));
    // Moved down by two, row 5 now holds the D of row 3.
    EXPECT_EQ(platform.Row(5), std::string(80, 'D'));
    EXPECT_EQ(platform.Attribute(23, 40), 21);
    EXPECT_EQ(platform.Row(24), std::string(80, 'Y'));
}

TEST_F(RectanglesTest, ReadScreenTextReadsAsManyCharactersAsTheTextHolds) {
    WriteTextAt("hello", 6, 77, 7);
    std::string text = "12345";
    // The length of the string sets how many cells are read. Columns 77 to 80 give "hell", and the
    // fifth character keeps its old value.
    ReadScreenText(6, 77, text);
    EXPECT_EQ(text, "hell5");  // nothing beyond column 80
    text = "abc";
    // Columns -1 and 0 do not exist, so a and b stay and only the third character is read, from
    // column 1.
    ReadScreenText(6, -1, text);
    EXPECT_EQ(text, "ab ");
}

TEST(MakeAttributeTest, PacksForegroundBackgroundAndBlink) {
    // The background counts 16 times: 7 * 16 + 0 = 112.
    EXPECT_EQ(MakeAttribute(0, 7), 112);
    EXPECT_EQ(MakeAttribute(15, 1), 31);
    // A foreground of 16 or more asks for blinking: 26 is 16 + 10, which gives 128 for the blink
    // and colour 10.
    EXPECT_EQ(MakeAttribute(26, 0), 128 + 10);
    // Only the low three bits of the background count, so 9 acts as 1.
    EXPECT_EQ(MakeAttribute(7, 9), 0x17);
}

}  // namespace
}  // namespace console
