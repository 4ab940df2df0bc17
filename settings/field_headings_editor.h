// The field headings editor (Util row 3, under the security code).
#pragma once

namespace settings {

// Headings 8-19, 28, 42 and 43 changed one at a time; "custom.dta" is rewritten with
// all 43 when the user has no more to change. A wrong code changes and writes nothing.
void EditFieldHeadings();

}  // namespace settings
