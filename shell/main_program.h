// The main program's spine: start-up in its fixed order, the main loop that draws the
// main screen, runs the menu and dispatches the chosen item, and the exit.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The whole run of the main program; args are the command line after the program
// name ("/B" forces the monochrome colours). Returns the exit code.
int RunMainProgram(const std::vector<std::string>& args);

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

}  // namespace shell
