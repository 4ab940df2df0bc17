// The title screen shown while the data loads, the welcome screen with the hot keys,
// and the screen images they and the help pages are drawn from.
#pragma once

#include <string>

namespace shell {

// The colours the title screen chooses for the video mode, used by later screens.
struct TitleColourSet {
    int barBackground = 9;      // background of the main screen's bars
    int headingForeground = 7;  // the invoice-mode heading
    int headingBackground = 1;
    int postingTextColour = 0;  // text colour restored after the posting warning
};
TitleColourSet& TitleColours();

// Draws a memory-image file (byte 253, segment, offset, length, then character and
// attribute bytes) cell by cell into the text memory. A short file draws what it
// has; a missing file or one that is not an image draws nothing and gives false.
bool LoadScreenImage(const std::string& path);

void ShowTitleScreen();
void ShowWelcomeScreen();
// "NOT YET IMPLEMENTED IN THIS VERSION..." for two seconds, for the items still to come.
void ShowNotYetImplemented();

}  // namespace shell
