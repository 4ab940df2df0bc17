#include "core/texts.h"

#include <algorithm>
#include <cstring>

namespace core {

std::string_view TrimmedLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimmedRight(std::string_view text) {
    // Eight blanks at a time: a field is often padded with many, and an export trims
    // every field of every record.
    constexpr char kBlanks[] = "        ";
    size_t end = text.size();
    while (end >= 8 && std::memcmp(text.data() + end - 8, kBlanks, 8) == 0) end -= 8;
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
}

std::string_view Trimmed(std::string_view text) {
    return TrimmedRight(TrimmedLeft(text));
}

std::string UpperCased(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperCase);
    return upper;
}

}  // namespace core
