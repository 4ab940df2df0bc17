// The forms length and printer type editor (Util row 5).
#pragma once

namespace settings {

// Asks the paper length in inches and whether a Hewlett Packard laser printer is
// used, and rewrites "pagesize.dat".
void EditFormsLength();

}  // namespace settings
