// What the change journal and its text share: the line that marks that no change stands,
// and an item read back from its escaped form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The line "change.jnl" holds when no change stands.
std::string NoChangeLine();
// An item of the journal's text read back; none when its escapes do not read.
std::optional<std::string> UnescapedItem(std::string_view text);

}  // namespace core
