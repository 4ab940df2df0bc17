/*
 * Lets the user edit the stored main screen colour, asks again until the value fits an attribute
 * byte, and saves it after two corrections.
 */
#include "settings/screen_colour_editor.h"

#include <string>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "shop/settings_files.h"

namespace settings {

namespace {

// SettleScreenColour in the main program applies the same 9 and 7, so the two places must agree.
constexpr int kDefaultColour = 9, kMonochromeColour = 7;

// Text that is not a number gives 0, which start-up turns into the default.
long long TypedColour(const std::string& text) {
    if (text.starts_with('D')) return kDefaultColour;
    return core::RoundHalfEven(core::TextToNumber(text));
}

}  // namespace

void EditScreenColour() {
    std::string text = core::NumberText(shell::ProgramSettings().screenColour);
    long long colour = 0;
    do {
        console::ClearScreen();
        console::Locate(12, 15);
        console::PrintLine(
            "Type a number from 1 to 255 or 'd' for default colors. Then Press <Enter>.");
        console::EditField(text, 3, false, true, console::EscFlag(), 23);
        // The typed text stays in the field, so a refused 999 can be corrected there.
        colour = TypedColour(text);
    } while (colour < 0 || colour > 255);
    if (colour > 250) colour = kDefaultColour;
    // Comes last so that it overrides any choice: 252 first becomes 9, then 7 in video mode 7.
    if (console::VideoMode() == 7) colour = kMonochromeColour;
    if (!shell::SaveScreenColour(static_cast<int>(colour))) shell::ShowSettingsNotSaved();
}

}  // namespace settings
