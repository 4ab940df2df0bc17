/*
 * Checks the functions that turn code page 437 bytes into Unicode, back again, into plain ASCII
 * and into the arms of box characters. The way back from Unicode is the looser one: different
 * characters may share a code, and one without a code gives -1.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A round trip over all 256 codes also proves that no two share a glyph. The counter is an int
// because a uint8_t would wrap to 0 and never reach 256.
TEST(Cp437, EveryCodeRoundTrips) {
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(uint8_t(code))), code) << code;
    }
}

TEST(Cp437, Glyphs) {
    const struct {
        // Codes below 32 and 127 can be pictures here, not controls: 13 is a note, not a carriage
        // return.
        int code;
        char32_t glyph;
    } cases[] = {
        {0, 0x0000},   {1, 0x263A},   {2, 0x263B},   {13, 0x266A},  {31, 0x25BC},
        {65, 'A'},     {127, 0x2302}, {130, 0x00E9}, {156, 0x00A3}, {171, 0x00BD},
        {176, 0x2591}, {179, 0x2502}, {186, 0x2551}, {196, 0x2500}, {201, 0x2554},
        {205, 0x2550}, {219, 0x2588}, {225, 0x00DF}, {254, 0x25A0}, {255, 0x00A0},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(uint8_t(c.code)), c.glyph) << c.code;
}

TEST(Cp437, CharactersOutsideTheCodePage) {
    EXPECT_EQ(UnicodeToCp437(0x20AC), -1);  // euro
    EXPECT_EQ(UnicodeToCp437(0x4E2D), -1);
    EXPECT_EQ(UnicodeToCp437(0x00D8), -1);   // Ø
    EXPECT_EQ(UnicodeToCp437(0x03BC), 230);  // Greek mu is the micro sign's letter
    EXPECT_EQ(UnicodeToCp437(0x2126), 234);  // ohm sign
}

TEST(Cp437, AsciiStandInsArePrintable) {
    for (int code = 0; code < 256; ++code) {
        const char c = Cp437ToAscii(uint8_t(code));
        EXPECT_TRUE(c >= 32 && c <= 126) << code;
        if (code >= 32 && code < 127) {
            EXPECT_EQ(c, code);
        }
    }
    EXPECT_EQ(Cp437ToAscii(0), ' ');
    EXPECT_EQ(Cp437ToAscii(130), 'e');
    EXPECT_EQ(Cp437ToAscii(201), '+');
    EXPECT_EQ(Cp437ToAscii(205), '-');
    EXPECT_EQ(Cp437ToAscii(186), '|');
    EXPECT_EQ(Cp437ToAscii(197), '+');
}

TEST(Cp437, BoxArms) {
    EXPECT_EQ(BoxArms(201), kArmDown | kArmRight);                      // ╔
    EXPECT_EQ(BoxArms(188), kArmUp | kArmLeft);                         // ╝
    EXPECT_EQ(BoxArms(205), kArmLeft | kArmRight);                      // ═
    EXPECT_EQ(BoxArms(179), kArmUp | kArmDown);                         // │
    EXPECT_EQ(BoxArms(193), kArmUp | kArmLeft | kArmRight);             // ┴
    EXPECT_EQ(BoxArms(216), kArmUp | kArmDown | kArmLeft | kArmRight);  // ╪
    // Shade and solid blocks have no arms.
    EXPECT_EQ(BoxArms(178), 0);
    EXPECT_EQ(BoxArms(219), 0);
}

}  // namespace
}  // namespace platform
