/*
 * Plays a tune, shows a message and holds it: three seconds in batch mode, otherwise until a key
 * is pressed.
 */
#include "receivables/failures.h"

#include "console/console.h"
#include "console/prompts.h"
#include "invoicing/invoice_screens.h"

namespace receivables {

void ShowFailure(std::string_view text, int row) {
    console::PlayTune(1);
    console::ShowCentred(text, 15, row);
    if (invoicing::BatchMode()) {
        console::PauseSeconds(3);
    } else {
        console::PressAnyKey();
    }
}

}  // namespace receivables
