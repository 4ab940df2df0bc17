// What the change journal and its text share: the line that marks that no change stands,
// and an item in its escaped form and read back, for the notes kept beside the journal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The line "change.jnl" holds when no change stands.
std::string NoChangeLine();
// The quoted items of a line of the journal's text (without its line end), escapes
// still in; none when the line holds anything else.
std::optional<std::vector<std::string>> LineItems(std::string_view line);
// Bytes as an item of the journal's text: every byte but printable ASCII, the double
// quote and "%" as "%" and two hex digits.
std::string EscapedItem(std::string_view bytes);
// An item of the journal's text read back; none when its escapes do not read.
std::optional<std::string> UnescapedItem(std::string_view text);

}  // namespace core
