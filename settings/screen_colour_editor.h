// The main screen colour editor (Util row 9).
#pragma once

namespace settings {

// An attribute 0-255 or "d"; 251-255 and "d" give the default 9, a monochrome screen
// always 7. "colordef.dat" is rewritten.
void EditScreenColour();

}  // namespace settings
