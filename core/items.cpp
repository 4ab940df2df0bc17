#include "core/items.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace core {

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Past CR LF, a lone CR or a lone LF at position at; at itself for anything else.
size_t PastLineEnd(std::string_view content, size_t at) {
    if (at >= content.size() || !IsLineEnd(content[at])) return at;
    const bool cr = content[at++] == '\r';
    if (cr && at < content.size() && content[at] == '\n') ++at;
    return at;
}

size_t PastBlanks(std::string_view content, size_t at) {
    while (at < content.size() && content[at] == ' ') ++at;
    return at;
}

// Eight bytes at a time: a byte equal to c leaves a zero byte in word ^ (c x kOnes),
// and the lowest top bit of ZeroBytes marks the first such byte (those above it may be
// marked wrongly, by a borrow, and are not looked at).
constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t ZeroBytes(uint64_t word) {
    return (word - kOnes) & ~word & (kOnes * 0x80);
}
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");

// The position of the first stop character or line end from at on, or the end.
size_t FindFirst(std::string_view content, size_t at, char stop) {
    const uint64_t stops = kOnes * static_cast<unsigned char>(stop);
    for (; at + 8 <= content.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, content.data() + at, sizeof word);
        const uint64_t found = ZeroBytes(word ^ stops) | ZeroBytes(word ^ (kOnes * '\r')) |
                               ZeroBytes(word ^ (kOnes * '\n'));
        if (found != 0) return at + static_cast<size_t>(std::countr_zero(found)) / 8;
    }
    while (at < content.size() && content[at] != stop && !IsLineEnd(content[at])) ++at;
    return at;
}

}  // namespace

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string QuotedLine(const std::vector<std::string>& items) {
    std::string line;
    for (const std::string& item : items) line += Quoted(item);
    return line + std::string(kLineEnd);
}

void AppendQuotedLine(std::string& text, std::initializer_list<std::string_view> items) {
    for (const std::string_view item : items) text.append(1, '"').append(item).append(1, '"');
    text.append(kLineEnd);
}

std::string ItemText(std::string_view typed, DoubleQuote quote) {
    std::string text;
    for (const char c : typed) {
        const auto code = static_cast<unsigned char>(c);
        if (code < ' ' || code == 127 || code == 255) continue;
        text += c == '"' && quote == DoubleQuote::Apostrophe ? '\'' : c;
    }
    return text;
}

ItemReader::ItemReader(std::string content) : content_(std::move(content)) {}

ItemReader ItemReader::FromFile(const std::string& path) {
    return ItemReader(ReadWholeFile(path));
}

std::string ItemReader::NextItem() {
    return std::string(NextItemView());
}

// The reading position is kept in a local while an item is taken, so that it stays in
// a register rather than going back to the reader at every byte.
std::string_view ItemReader::NextItemView() {
    const std::string_view content = content_;
    size_t at = PastBlanks(content, position_);
    if (at >= content.size()) {
        position_ = at;
        return {};
    }
    const bool quoted = content[at] == '"';
    const size_t start = quoted ? at + 1 : at;
    at = FindFirst(content, start, quoted ? '"' : ',');
    std::string_view item = content.substr(start, at - start);
    if (!quoted) {
        item = item.substr(0, item.find_last_not_of(' ') + 1);
    } else if (at < content.size() && content[at] == '"') {
        at = PastBlanks(content, at + 1);
    }
    if (at < content.size() && content[at] == ',') {
        position_ = at + 1;
    } else {
        position_ = PastLineEnd(content, at);
    }
    return item;
}

std::string ItemReader::NextLine() {
    const std::string_view content = content_;
    const size_t start = position_;
    size_t at = start;
    while (at < content.size() && !IsLineEnd(content[at])) ++at;
    position_ = PastLineEnd(content, at);
    return std::string(content.substr(start, at - start));
}

bool FileExists(const std::string& path) {
    // With the error code given, a failed query answers false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ReadWholeFile(const std::string& path) {
    if (!FileExists(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace core
