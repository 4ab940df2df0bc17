#include "settings/tax_rate_editor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "shop/settings_files.h"

namespace settings {

namespace {

constexpr int kRateLength = 6;

}  // namespace

// "6" for 6 % would put 600 % tax on every new record. A longer text can only have
// come from the file, and the field hands it back unchanged.
bool IsRate(std::string_view text) {
    if (text.size() > kRateLength) return true;
    text = core::Trimmed(text);
    if (text.empty()) return true;
    return text.find_first_not_of("0123456789.") == std::string_view::npos &&
           std::count(text.begin(), text.end(), '.') <= 1 &&
           text.find_first_of("0123456789") != std::string_view::npos &&
           core::TextToNumber(text) < 1;
}

void EditTaxRate() {
    std::string rate = shell::ProgramSettings().defaultTaxRate;
    do {
        console::ClearScreen();
        console::Locate(11, 17);
        console::Print("Current default sales tax rate is " +
                       shell::ProgramSettings().defaultTaxRate);
        console::Locate(13, 10);
        console::Print("Enter default tax rate. (eg. 6% would be entered as 0.06) ");
        console::EditField(rate, kRateLength, false, true, console::EscFlag(), 23);
    } while (!IsRate(rate));
    if (!shell::SaveTaxRate(rate)) shell::ShowSettingsNotSaved();
}

}  // namespace settings
