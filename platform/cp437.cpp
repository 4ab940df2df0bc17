/*
 * Translates between code page 437 bytes and Unicode or UTF-8, and finds substitutes for terminals
 * that cannot show the glyphs: plain ASCII or line-drawing letters. One table of 256 glyphs serves
 * both directions; its reverse is built once, sorted, and searched by bisection. Text on its way
 * out has its ASCII runs copied whole, while text coming in is checked strictly as UTF-8 and
 * refused with a reason if it does not fit. Both kinds of substitute rest on BoxArms, which
 * reduces a box character to the directions of its lines, so single and double lines get the same
 * answer.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// clang-format off
constexpr char32_t kGlyphs[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Arms of the box characters 179..218 (up 1, down 2, left 4, right 8).
constexpr uint8_t kBoxArms[40] = {
    3,  7,  7,  7,  6,  6,  7,  3,  6,  5,  5,  5,  6,  9,  13, 14,   // 179..194
    11, 12, 15, 11, 11, 9,  10, 13, 14, 11, 12, 15, 13, 13, 14, 14,   // 195..210
    9,  9,  10, 10, 15, 15, 5,  10,                                   // 211..218
};
// clang-format on

// Other spellings of the same letters: Greek mu, beta and the ohm sign.
constexpr std::pair<char32_t, uint8_t> kAlternates[] = {
    {0x03BC, 230}, {0x03B2, 225}, {0x2126, 234}};

// These strings are indexed by the code less the first code of their range, so each needs exactly
// one character per code; losing one would shift all that follow. Code 130, an e with acute
// accent, is kAsciiLatin[2], a plain e.
constexpr std::string_view kAsciiLow = " oo*****#o#mfdd*><|!PS_|^v><L-^v";  // 0..31
constexpr std::string_view kAsciiLatin =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>";                      // 128..175
constexpr std::string_view kAsciiGreek = "aBGpSsutFOOd8fen=+><()/~o..vn2#";  // 224..254

using ReverseTable = std::array<std::pair<char32_t, uint8_t>, 256 + std::size(kAlternates)>;

const ReverseTable& Reverse() {
    // Built on the first call and constant from then on.
    static const ReverseTable table = [] {
        ReverseTable t{};
        for (int code = 0; code < 256; ++code) t[code] = {kGlyphs[code], uint8_t(code)};
        std::copy(std::begin(kAlternates), std::end(kAlternates), t.begin() + 256);
        // UnicodeToCp437 bisects the table, so the alternates must be sorted in among the glyphs
        // rather than left at the end.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
    return kGlyphs[code];
}

int UnicodeToCp437(char32_t character) {
    const ReverseTable& table = Reverse();
    // Code 0 makes the smallest pair for this character, so the search cannot step past its entry.
    // U+00E9 gives 130, the alternate U+03BC gives 230, and U+20AC, which has no entry, gives -1.
    auto at =
        std::lower_bound(table.begin(), table.end(), std::pair<char32_t, uint8_t>{character, 0});
    return at != table.end() && at->first == character ? at->second : -1;
}

std::string Cp437ToUtf8(std::string_view text) {
    std::string utf8;
    // One byte per character is the least needed; other glyphs take two or three and may make the
    // string grow.
    utf8.reserve(text.size());
    AppendCp437AsUtf8(utf8, text);
    return utf8;
}

void AppendCp437AsUtf8(std::string& utf8, std::string_view text) {
    // Codes from 128 up fail this test whether char is signed or not: they are either negative or
    // above 0x7F. Code 127 is left out because its glyph is U+2302.
    const auto printable = [](char byte) { return byte >= 0x20 && byte < 0x7F; };
    for (size_t i = 0; i < text.size(); ++i) {
        // A run of printable ASCII codes, their own glyphs, goes in at once.
        size_t end = i;
        while (end < text.size() && printable(text[end])) ++end;
        if (end > i) {
            utf8.append(text.data() + i, end - i);
            i = end;
            // Here i is at the byte that ended the run, which is converted in this same turn; at
            // the end of the text there is no such byte to read.
            if (i == text.size()) break;
        }
        // Codes 1 to 31 come out as their glyphs, not as controls: 13 becomes U+266A.
        AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(text[i])));
    }
}

// Writes at most three bytes, so the character must be below 0x10000, as all the glyphs are.
// U+2502 becomes E2 94 82.
void AppendUtf8(std::string& utf8, char32_t c) {
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// On failure the bytes are empty and the second member holds the reason; nothing is returned in
// part.
Cp437Field FieldFromUtf8(std::string_view text, int width) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return {{}, "holds a line end"};
    Cp437Field field;
    field.bytes.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 32) return {{}, "holds a control character"};
        // Shortest forms only, no surrogates: what a UTF-8 decoder accepts.
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        // Length 0 means a byte that cannot begin a character: a stray continuation byte, C0, C1,
        // or F5 and above. The second test keeps the loop below from reading past the end of a
        // cut-off character.
        if (length == 0 || i + length > text.size()) return {{}, "is not UTF-8"};
        // The shift leaves the lead byte's own bits: mask 0x1F for two bytes, 0x0F for three, 0x07
        // for four. C3 A9 gives 3, then 3 x 64 + 0x29 = 0xE9, which becomes code 130.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return {{}, "is not UTF-8"};
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest character that needs so many bytes: E0 80 80 decodes to
        // 0, below 0x800, and is refused.
        constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLowest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return {{}, "is not UTF-8"};
        // 0x7F is looked up rather than taken as it is, and refused, since code 127 shows another
        // glyph. Valid four-byte characters fail here too, as no glyph lies that high.
        const int code = c < 0x7F ? static_cast<int>(c) : UnicodeToCp437(c);
        if (code < 0) return {{}, "holds a character that code page 437 has not"};
        field.bytes += static_cast<char>(code);
        i += length;
    }
    // The width counts characters after conversion, one byte each, so an accented letter of two
    // UTF-8 bytes takes one place.
    if (field.bytes.size() > static_cast<size_t>(width)) {
        return {{},
                "too wide: " + std::to_string(field.bytes.size()) + " characters, at most " +
                    std::to_string(width)};
    }
    return field;
}

// Every box character has at least one arm, so 0 safely means that the code is none. Codes 196 and
// 205, the single and the double horizontal line, both give 12, left and right.
int BoxArms(uint8_t code) {
    return code >= 179 && code <= 218 ? kBoxArms[code - 179] : 0;
}

char Cp437ToAscii(uint8_t code) {
    if (code < 32) return kAsciiLow[code];
    if (code < 127) return static_cast<char>(code);
    if (code >= 128 && code <= 175) return kAsciiLatin[code - 128];
    if (code >= 224 && code <= 254) return kAsciiGreek[code - 224];
    // Straight lines keep their direction; corners, tees and crossings all become a plus sign.
    if (const int arms = BoxArms(code)) {
        if (arms == (kArmLeft | kArmRight)) return '-';
        if (arms == (kArmUp | kArmDown)) return '|';
        return '+';
    }
    if (code == 255) return ' ';
    return '#';  // 127, the shades and the blocks
}

// The letters are those of the VT100 alternate character set, as terminfo names them. 0 means
// there is no such letter and the caller needs another way to show the code.
char Cp437ToAcsLetter(uint8_t code) {
    switch (BoxArms(code)) {
        case kArmDown | kArmRight:
            return 'l';
        case kArmDown | kArmLeft:
            return 'k';
        case kArmUp | kArmRight:
            return 'm';
        case kArmUp | kArmLeft:
            return 'j';
        case kArmLeft | kArmRight:
            return 'q';
        case kArmUp | kArmDown:
            return 'x';
        case kArmUp | kArmDown | kArmRight:
            return 't';
        case kArmUp | kArmDown | kArmLeft:
            return 'u';
        case kArmDown | kArmLeft | kArmRight:
            return 'w';
        case kArmUp | kArmLeft | kArmRight:
            return 'v';
        case kArmUp | kArmDown | kArmLeft | kArmRight:
            return 'n';
        default:
            break;
    }
    // Reached only by codes that are not box characters, since every combination of arms in the
    // table has returned above. Several codes share a letter here: the half blocks 220 to 223
    // become the full block, and the triangles 16, 17, 30 and 31 become arrows.
    switch (code) {
        case 176:
            return 'h';
        case 177:
        case 178:
            return 'a';
        case 219:
        case 220:
        case 221:
        case 222:
        case 223:
            return '0';
        case 4:
            return '`';
        case 7:
        case 249:
        case 250:
            return '~';
        case 16:
        case 26:
            return '+';
        case 17:
        case 27:
            return ',';
        case 24:
        case 30:
            return '-';
        case 25:
        case 31:
            return '.';
        case 156:
            return '}';
        case 227:
            return '{';
        case 241:
            return 'g';
        case 242:
            return 'z';
        case 243:
            return 'y';
        case 248:
            return 'f';
        default:
            return 0;
    }
}

}  // namespace platform
