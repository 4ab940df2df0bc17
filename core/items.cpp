#include "core/items.h"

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

std::string ItemText(std::string_view typed) {
    std::string text;
    for (const char c : typed) {
        const auto code = static_cast<unsigned char>(c);
        if (code < ' ' || code == 127 || code == 255) continue;
        text += c == '"' ? '\'' : c;
    }
    return text;
}

ItemReader::ItemReader(std::string content) : content_(std::move(content)) {}

ItemReader ItemReader::FromFile(const std::string& path) {
    return ItemReader(ReadWholeFile(path));
}

bool ItemReader::AtEnd() const {
    return position_ >= content_.size();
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

std::string ItemReader::NextItem() {
    SkipBlanks();
    if (AtEnd()) return "";
    if (content_[position_] == '"') {
        size_t start = ++position_;
        while (!AtEnd() && content_[position_] != '"' && !IsLineEnd(content_[position_])) {
            ++position_;
        }
        std::string item = content_.substr(start, position_ - start);
        if (!AtEnd() && content_[position_] == '"') {
            ++position_;
            SkipBlanks();
            if (!AtEnd() && content_[position_] == ',') {
                ++position_;
                return item;
            }
        }
        PassLineEnd();
        return item;
    }
    size_t start = position_;
    while (!AtEnd() && content_[position_] != ',' && !IsLineEnd(content_[position_])) ++position_;
    std::string item = content_.substr(start, position_ - start);
    item.erase(item.find_last_not_of(' ') + 1);
    if (!AtEnd() && content_[position_] == ',') {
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
