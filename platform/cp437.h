// Code page 437, the character set of the text memory, and its Unicode glyphs.
// Only the terminal backend converts; everything else in the program is CP437 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph of a CP437 code, with the pictures of codes 1-31 and 127 (1 is the
// smiling face); code 0 is U+0000, which the terminal shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 code of a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t character);

// Text of CP437 bytes as UTF-8, each code its glyph, for files read outside the program.
std::string Cp437ToUtf8(std::string_view text);
// The same onto the end of utf8.
void AppendCp437AsUtf8(std::string& utf8, std::string_view text);
// A code point below 0x10000 (every CP437 glyph is one) appended as UTF-8.
void AppendUtf8(std::string& utf8, char32_t c);

// UTF-8 text from outside as the CP437 bytes of a field at most width wide, back from
// the glyphs Cp437ToUtf8 writes; or, with no bytes, why not ("is not UTF-8", "too
// wide: 35 characters, at most 30"). Control characters and line ends are refused.
struct Cp437Field {
    std::string bytes;
    std::string fault;
};
Cp437Field FieldFromUtf8(std::string_view text, int width);

// The line-drawing arms of a box character (179..218), 0 for any other code.
enum BoxArm : int { kArmUp = 1, kArmDown = 2, kArmLeft = 4, kArmRight = 8 };
int BoxArms(uint8_t code);

// A printable ASCII stand-in (32..126) for terminals without Unicode.
char Cp437ToAscii(uint8_t code);

// The letter of the terminal's alternate character set (line drawing, blocks,
// arrows) standing in for a CP437 code without Unicode; 0 for none.
char Cp437ToAcsLetter(uint8_t code);

}  // namespace platform
