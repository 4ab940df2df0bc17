/*
 * Trimming only narrows a view into the caller's text, so that text must outlive the result;
 * UpperCased alone makes a copy of its own.
 */
#include "core/texts.h"

#include <algorithm>

namespace core {

std::string_view TrimmedLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimmedRight(std::string_view text) {
    const size_t last = text.find_last_not_of(' ');
    // The index of the last non-blank plus one is the length: "AB  " gives 1 and keeps 2
    // characters.
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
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
