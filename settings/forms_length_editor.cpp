/*
 * Asks for the paper length and then the printer type, and saves both in one call, so neither
 * answer is stored without the other.
 */
#include "settings/forms_length_editor.h"

#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "shop/settings_files.h"

namespace settings {

namespace {

// The printer takes the form length as one byte.
constexpr long long kMaxPageLength = 255;

long long AskPageLength() {
    for (;;) {
        console::ClearScreen();
        console::ShowCentred(" How many inches long? - Standard is 11", 15, 12);
        console::Locate(13, 1);
        // Six lines to the inch: 11 gives 66. The inches are rounded before the multiplication, so
        // 8.5 counts as 8 and gives 48.
        const long long lines = core::RoundHalfEven(core::TextToNumber(console::ReadLine())) * 6;
        // The longest length accepted is 42 inches, 252 lines; 43 would give 258 and is asked
        // again.
        if (lines >= 0 && lines <= kMaxPageLength) return lines;
    }
}

int AskHpLaser() {
    console::ClearScreen();
    console::ShowCentred(" Are you using a Hewlett Packard laser printer? ", 15, 12);
    console::Locate(18, 34);
    console::ShowCursor(false);
    int answer = 0;
    console::YesNoPrompt(answer);
    return answer == -1 ? -1 : 0;
}

}  // namespace

void EditFormsLength() {
    const int pageLength = static_cast<int>(AskPageLength());
    const int hpLaser = AskHpLaser();
    if (!shell::SavePageSize(pageLength, hpLaser)) shell::ShowSettingsNotSaved();
}

}  // namespace settings
