// The main program's spine: start-up in its fixed order, the main loop that draws the
// main screen, runs the menu and dispatches the chosen item, and the exit.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The whole run of the main program; args are the command line after the program
// name ("/B" forces the monochrome colours). Returns the exit code.
int RunMainProgram(const std::vector<std::string>& args);

// Fills in the hooks through which the lower floors call up (the record display's
// claim check and dialler, the posting from the invoice screens). The run does it
// first; a test that calls a screen on its own does it too.
void ConnectFloors();

}  // namespace shell
