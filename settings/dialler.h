// The telephone dialler: sends a number to a Hayes modem, lets the user pick up
// the handset and hangs the modem up (Tab or M on the record display).
#pragma once

#include <string_view>

#include "shop/main_loop.h"

namespace settings {

// port 0 = the first communications port, anything else the second; plainDial
// sends "atd" instead of "atdt". The notices use the menu frame and item colours.
// Only characters a dial string may hold reach the modem.
void DialNumber(std::string_view number, int port, bool plainDial,
                const shell::MenuColourSet& colours);

}  // namespace settings
