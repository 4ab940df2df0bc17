// The company header editor (Util row 1, and start-up when "cohead.dta" is missing).
#pragma once

namespace settings {

// Four new lines, or one line at a time; the four lines stay in memory and
// "cohead.dta" is written however the editor is left.
void EditCompanyHeader();

}  // namespace settings
