// Picture formats for money and numbers: "$######.##", "$$####.##", "######.##", ...
#pragma once

#include <string>
#include <string_view>

namespace core {

// Formats value by picture. The picture holds one numeric field ("#" digit
// positions, an optional "." and decimals, a floating "$$", thousands ",");
// text before and after the field is copied as it stands. The value is rounded
// to the field's decimals and right-aligned; a negative value takes a digit
// position for its "-"; a value too wide is printed whole with "%" in front.
std::string FormatUsing(std::string_view picture, double value);

}  // namespace core
