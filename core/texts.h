// Texts as the stored fields and typed answers are compared: without the blanks that
// pad them, in upper case.
#pragma once

#include <string>
#include <string_view>

namespace core {

std::string_view TrimmedLeft(std::string_view text);
std::string_view TrimmedRight(std::string_view text);
// Without leading and trailing blanks; empty for a text of blanks alone.
std::string_view Trimmed(std::string_view text);

// Upper case as fields are read: letters a-z only.
constexpr char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCased(std::string_view text);

}  // namespace core
