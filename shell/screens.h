// The title screen shown while the data loads, the welcome screen with the hot keys,
// and the screen images they and the help pages are drawn from.
#pragma once

#include <string>

namespace shell {

// Draws a memory-image file (byte 253, segment, offset, length, then character and
// attribute bytes) cell by cell into the text memory. A short file draws what it
// has; a missing file or one that is not an image draws nothing and gives false.
bool LoadScreenImage(const std::string& path);

void ShowTitleScreen();
void ShowWelcomeScreen();

}  // namespace shell
