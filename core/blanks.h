// Texts without the blanks that pad the stored fields and typed answers.
#pragma once

#include <string_view>

namespace core {

std::string_view TrimmedLeft(std::string_view text);
std::string_view TrimmedRight(std::string_view text);
// Without leading and trailing blanks; empty for a text of blanks alone.
std::string_view Trimmed(std::string_view text);

}  // namespace core
