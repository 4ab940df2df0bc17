// The default sales tax rate editor (Util row 10).
#pragma once

#include <string_view>

namespace settings {

// Whether the editor takes the text as a rate: empty, or digits with at most one "."
// and a value below 1.
bool IsRate(std::string_view text);

// A decimal fraction below 1 ("0.06" = 6 %) or nothing; "taxdef.dat" is rewritten
// with the leading blanks removed.
void EditTaxRate();

}  // namespace settings
