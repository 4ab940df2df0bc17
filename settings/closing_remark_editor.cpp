/*
 * Replaces the invoice closing remark, first in the shared program settings and then in their
 * saved copy.
 */
#include "settings/closing_remark_editor.h"

#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "shop/settings_files.h"

namespace settings {

void EditClosingRemark() {
    console::ClearScreen();
    console::Locate(12, 20);
    console::Print("Type in new invoice closing remark...");
    console::SetColour(0, 7);
    // Typed control characters would reach the printer with every invoice.
    const std::string remark = core::ItemText(console::CheckedInput(14, 5, 75, false, false));
    console::PressAnyKey();
    console::SetColour(7, 0);
    shell::ProgramSettings().closingRemark = remark;
    // The new remark is already in the settings here, so it stays in memory even when saving
    // fails.
    if (!shell::SaveClosingRemark()) shell::ShowSettingsNotSaved();
}

}  // namespace settings
