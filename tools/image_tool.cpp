// image_tool: builds a screen image file (the title picture, the help pages) from a
// readable source.
//
//   image_tool <source file> <image file>
//
// The source is UTF-8 text, read line by line:
//
//   # comment                 lines starting with "#", and empty lines, are skipped
//   colour <key> <fg> on <bg>  a legend entry: key is one printable ASCII character
//                              (not a blank, not "|"); fg 0-15, or 16-31 for colour
//                              fg - 16 blinking; bg 0-7
//   screen                     the rows that follow are the characters
//   colours                    the rows that follow are the colours
//   |<row>                     one screen row behind the "|", at most 80 cells
//
// Under "screen" each cell is one character as code page 437 shows it: box, shade
// and block characters, and the pictures of codes 1-31 such as the smiling face.
// Under "colours" each cell is a legend key. Up to 25 rows per section. Missing
// cells are blanks in the first legend entry's colour, so trailing blanks may be
// left out. Rows start with "|" so that blank rows and leading blanks stay
// visible, and nothing in a picture is mistaken for a keyword.
//
// The image file: byte 253; the segment (0xB800), offset (0) and length (4000) as
// 16-bit values, low byte first; then for each cell, row by row from the top left,
// its character byte and its attribute byte.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr uint16_t kSegment = 0xB800;
constexpr uint16_t kImageBytes = kRows * kColumns * 2;

struct Source {
    std::map<char32_t, uint8_t> legend;  // key -> attribute
    uint8_t firstAttribute = 7;
    std::vector<std::u32string> screen;
    std::vector<std::u32string> colours;
};

class Parser {
  public:
    explicit Parser(std::string name) : name_(std::move(name)) {}
    bool Parse(std::istream& in, Source& source);

  private:
    bool Fail(const std::string& message) {
        std::cerr << name_ << ":" << lineNumber_ << ": " << message << "\n";
        return false;
    }
    bool Decode(const std::string& bytes, std::u32string& text);
    bool LegendEntry(const std::string& line, Source& source);
    bool Row(const std::string& line, std::vector<std::u32string>* section);

    std::string name_;
    int lineNumber_ = 0;
};

bool Parser::Decode(const std::string& bytes, std::u32string& text) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i++]);
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        if (extra < 0 || i + extra > bytes.size()) return Fail("not UTF-8 text");
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 0; k < extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i++]);
            if ((next & 0xC0) != 0x80) return Fail("not UTF-8 text");
            code = (code << 6) | (next & 0x3F);
        }
        text += code;
    }
    return true;
}

bool Parser::LegendEntry(const std::string& line, Source& source) {
    std::istringstream words(line);
    std::string keyword, key, on;
    int foreground = -1, background = -1;
    words >> keyword >> key >> foreground >> on >> background;
    if (!words || on != "on" || key.size() != 1 || key[0] <= ' ' || key[0] > '~' || key[0] == '|')
        return Fail("expected: colour <key> <foreground> on <background>");
    if (foreground < 0 || foreground > 31 || background < 0 || background > 7)
        return Fail("foreground 0-31 and background 0-7 expected");
    const auto attribute =
        static_cast<uint8_t>((foreground & 15) | (background << 4) | (foreground > 15 ? 128 : 0));
    if (source.legend.empty()) source.firstAttribute = attribute;
    source.legend[static_cast<char32_t>(key[0])] = attribute;
    return true;
}

bool Parser::Row(const std::string& line, std::vector<std::u32string>* section) {
    if (!section) return Fail("a row before \"screen\" or \"colours\"");
    std::u32string row;
    if (!Decode(line.substr(1), row)) return false;
    if (row.size() > kColumns) return Fail("a row of more than 80 cells");
    if (section->size() == kRows) return Fail("more than 25 rows");
    section->push_back(row);
    return true;
}

bool Parser::Parse(std::istream& in, Source& source) {
    std::vector<std::u32string>* section = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        bool ok = true;
        if (line[0] == '|') {
            ok = Row(line, section);
        } else if (line == "screen") {
            section = &source.screen;
        } else if (line == "colours") {
            section = &source.colours;
        } else if (line.rfind("colour ", 0) == 0) {
            ok = LegendEntry(line, source);
        } else {
            ok = Fail("unknown line: " + line);
        }
        if (!ok) return false;
    }
    if (source.legend.empty()) return Fail("no colour legend");
    return true;
}

bool CodePageByte(char32_t character, uint8_t& byte) {
    const int code = platform::UnicodeToCp437(character);
    if (code < 0) return false;
    byte = static_cast<uint8_t>(code);
    return true;
}

// The 4000 bytes of the screen, or false with the first cell that cannot be shown.
bool BuildCells(const Source& source, std::string& cells) {
    cells.assign(kImageBytes, '\0');
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            uint8_t character = ' ';
            uint8_t attribute = source.firstAttribute;
            if (row < static_cast<int>(source.screen.size()) &&
                column < static_cast<int>(source.screen[row].size()) &&
                !CodePageByte(source.screen[row][column], character)) {
                std::cerr << "screen row " << row + 1 << ", column " << column + 1
                          << ": no code page 437 character\n";
                return false;
            }
            if (row < static_cast<int>(source.colours.size()) &&
                column < static_cast<int>(source.colours[row].size())) {
                const auto key = source.legend.find(source.colours[row][column]);
                if (key == source.legend.end()) {
                    std::cerr << "colours row " << row + 1 << ", column " << column + 1
                              << ": not a legend key\n";
                    return false;
                }
                attribute = key->second;
            }
            cells[(row * kColumns + column) * 2] = static_cast<char>(character);
            cells[(row * kColumns + column) * 2 + 1] = static_cast<char>(attribute);
        }
    }
    return true;
}

void AppendWord(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: image_tool <source file> <image file>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    Source source;
    std::string cells;
    if (!Parser(argv[1]).Parse(in, source) || !BuildCells(source, cells)) return 1;

    std::string image(1, static_cast<char>(253));
    AppendWord(image, kSegment);
    AppendWord(image, 0);
    AppendWord(image, kImageBytes);
    image += cells;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
