/*
 * Copies a text and upper-cases the copy in place, its length unchanged.
 */
#include "core/texts.h"

#include <algorithm>

namespace core {

std::string UpperCased(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperCase);
    return upper;
}

}  // namespace core
