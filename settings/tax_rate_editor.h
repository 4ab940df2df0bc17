// The default sales tax rate editor (Util row 10).
#pragma once

namespace settings {

// A decimal fraction below 1 ("0.06" = 6 %) or nothing; "taxdef.dat" is rewritten
// with the leading blanks removed.
void EditTaxRate();

}  // namespace settings
