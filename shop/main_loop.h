// What the main loop and start-up know between the loop's passes, read by the screens
// of every floor: the display found at start-up and the menu's colours and choice.
#pragma once

namespace shell {

// The menu colour set chosen at start-up (passed to the menu engine).
struct MenuColourSet {
    int numbers[8] = {};
};

// What the main loop knows between its passes.
struct MainLoopState {
    bool colour = true;    // colour scheme, not monochrome
    int videoMode = 3;     // 7 = monochrome text
    int mousePresent = 0;  // -1 when a mouse answered
    MenuColourSet menuColours;
    int menuColumn = 0;  // chosen column and row of the pass
    int menuRow = 0;
    int presetColumn = -1;  // opens the next menu on this column without a redraw
};

MainLoopState& MainLoop();

// The colours the title screen chooses for the video mode, used by later screens.
struct TitleColourSet {
    int barBackground = 9;      // background of the main screen's bars
    int headingForeground = 7;  // the invoice-mode heading
    int headingBackground = 1;
    int postingTextColour = 0;  // text colour restored after the posting warning
};
TitleColourSet& TitleColours();

}  // namespace shell
