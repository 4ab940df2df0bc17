/*
 * Clears the screen, prints one notice and holds the caller while it shows.
 */
#include "shop/shared_screens.h"

#include "console/console.h"
#include "console/screen_text.h"

namespace shell {

void ShowNotYetImplemented() {
    console::ClearScreen();
    console::Print("NOT YET IMPLEMENTED IN THIS VERSION...");
    console::PauseSeconds(2);
}

}  // namespace shell
