// The labels printed in front of fields on every screen and report: defaults, then
// the user's own from "custom.dta".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace customers {

constexpr std::string_view kHeadingsFile = "custom.dta";
constexpr int kHeadingCount = 43;

// Element 0 is unused. 1-20 label the customer fields, 21-22 the search choices,
// 23-41 the invoice form, 42-43 the two kinds of invoice lines.
using HeadingTable = std::array<std::string, kHeadingCount + 1>;
extern const std::array<std::string_view, kHeadingCount + 1> kDefaultFieldHeadings;

HeadingTable& FieldHeadings();

// The defaults, then the items of "custom.dta" in order over entries 1, 2, ... (at
// most 43; a shorter file keeps the defaults of the rest).
void LoadFieldHeadings();

}  // namespace customers
