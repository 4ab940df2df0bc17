#include "core/items.h"

#include <algorithm>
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

// CR LF, a lone CR or a lone LF.
void ItemReader::PassLineEnd() {
    if (AtEnd() || !IsLineEnd(content_[position_])) return;
    bool cr = content_[position_++] == '\r';
    if (cr && !AtEnd() && content_[position_] == '\n') ++position_;
}

void ItemReader::SkipBlanks() {
    while (!AtEnd() && content_[position_] == ' ') ++position_;
}

// A stop that does not come for a long way (no comma on any line of the file) is
// looked for a block at a time, so that no item's search runs to the end of the file.
size_t ItemReader::FindFirst(char stop) const {
    // Items are short: the first bytes are looked at one by one.
    constexpr size_t kNear = 64;
    const size_t near = std::min(content_.size(), position_ + kNear);
    const char* data = content_.data();
    for (size_t at = position_; at < near; ++at)
        if (data[at] == stop || IsLineEnd(data[at])) return at;
    constexpr size_t kBlock = 1024;
    for (size_t from = near; from < content_.size(); from += kBlock) {
        const size_t blockEnd = std::min(content_.size(), from + kBlock);
        size_t end = blockEnd;
        for (const char c : {stop, '\r', '\n'}) {
            const void* at = std::memchr(data + from, c, end - from);
            if (at != nullptr) end = static_cast<size_t>(static_cast<const char*>(at) - data);
        }
        if (end < blockEnd) return end;
    }
    return content_.size();
}

std::string ItemReader::NextItem() {
    return std::string(NextItemView());
}

std::string_view ItemReader::NextItemView() {
    SkipBlanks();
    if (AtEnd()) return {};
    const std::string_view content = content_;
    if (content[position_] == '"') {
        const size_t start = ++position_;
        position_ = FindFirst('"');
        const std::string_view item = content.substr(start, position_ - start);
        if (!AtEnd() && content[position_] == '"') {
            ++position_;
            SkipBlanks();
            if (!AtEnd() && content[position_] == ',') {
                ++position_;
                return item;
            }
        }
        PassLineEnd();
        return item;
    }
    const size_t start = position_;
    position_ = FindFirst(',');
    std::string_view item = content.substr(start, position_ - start);
    item = item.substr(0, item.find_last_not_of(' ') + 1);
    if (!AtEnd() && content[position_] == ',') {
        ++position_;
    } else {
        PassLineEnd();
    }
    return item;
}

std::string ItemReader::NextLine() {
    size_t start = position_;
    while (!AtEnd() && !IsLineEnd(content_[position_])) ++position_;
    std::string line = content_.substr(start, position_ - start);
    PassLineEnd();
    return line;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ReadWholeFile(const std::string& path) {
    if (!FileExists(path)) return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace core
