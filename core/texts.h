// Texts as the stored fields and typed answers are compared: without the blanks that
// pad them, in upper case.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace core {

// Inline, as an export trims every field of every record.
inline std::string_view TrimmedLeft(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    return text.substr(begin);
}
inline std::string_view TrimmedRight(std::string_view text) {
    // Eight blanks at a time: a field is often padded with many.
    size_t end = text.size();
    while (end >= 8 && std::memcmp(text.data() + end - 8, "        ", 8) == 0) end -= 8;
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}
// Without leading and trailing blanks; empty for a text of blanks alone.
inline std::string_view Trimmed(std::string_view text) {
    // The right end first: a field of blanks alone is then passed over eight at a time.
    return TrimmedLeft(TrimmedRight(text));
}

// Upper case as fields are read: letters a-z only.
constexpr char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCased(std::string_view text);

}  // namespace core
