#include "settings/util_menu.h"

#include <cstdio>

#include "core/items.h"
#include "customers/customer_index.h"
#include "platform/devices.h"
#include "settings/company_header_editor.h"
#include "shell/settings_files.h"

namespace settings {

namespace {

void ToggleMenuSound() {
    bool& sound = shell::ProgramSettings().menuSound;
    sound = !sound;
}

}  // namespace

void HandOverToRemedex() {
    platform::Machine& machine = *platform::Devices().machine;
    if (!machine.ProgramExists("remedex")) return;
    core::WriteWholeFile(kHandOverMarker, "");
    customers::SaveIndex();
    machine.StartProgram("remedex", {});
    // The program could not be started: the main program goes on, so neither the
    // marker nor a saved index may stay behind for its next start.
    std::remove(kHandOverMarker);
    std::remove(std::string(customers::kIndexFile).c_str());
}

void UtilMenu(int row) {
    switch (row) {
        case 1:
            EditCompanyHeader();
            break;
        case 4:
            shell::ChangeSecurityCode();
            break;
        case 6:
            ToggleMenuSound();
            break;
        case 11:
            HandOverToRemedex();
            break;
        default:
            break;  // the editors still to come
    }
}

}  // namespace settings
