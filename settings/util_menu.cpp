/*
 * Sends each Util row to its editor or report, and carries out two rows itself: the sound switch
 * and the hand-over to another program. The hand-over writes its marker and the customer index
 * before starting that program, and takes both away again if control comes back.
 */
#include "settings/util_menu.h"

#include <cstdio>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "customers/customer_index.h"
#include "lists/mailing_labels.h"
#include "platform/devices.h"
#include "receivables/ledger_report.h"
#include "settings/closing_remark_editor.h"
#include "settings/field_headings_editor.h"
#include "settings/forms_length_editor.h"
#include "settings/screen_colour_editor.h"
#include "settings/tax_rate_editor.h"
#include "shop/company_header_editor.h"
#include "shop/last_search.h"
#include "shop/settings_files.h"

namespace settings {

namespace {

void ShowHandOverFailure(std::string_view message) {
    console::SetColour(7, 0);
    console::ClearScreen();
    console::PlayTune(1);
    console::ShowCentred(message, 15, 12);
    console::PauseSeconds(3);
}

// Flips the flag in the shared settings through a reference; unlike the editors' choices, it is
// not written to a file here.
void ToggleMenuSound() {
    bool& sound = shell::ProgramSettings().menuSound;
    sound = !sound;
}

}  // namespace

// The marker and the saved index are what the next start relies on: without both on
// the disk the main program stays.
void HandOverToRemedex() {
    platform::Machine& machine = *platform::Devices().machine;
    // Checked before anything is written, so a computer without the program returns to the menu
    // with its files untouched.
    if (!machine.ProgramExists("remedex")) return;
    // The marker comes first, and if it cannot be written the index is not attempted. Either
    // failure leads to the same notice.
    if (core::ReplaceFile(kHandOverMarker, "") && customers::SaveIndex()) {
        // A successful start does not come back here, so the next line runs only after a failed
        // one.
        machine.StartProgram("remedex", {});
        ShowHandOverFailure(" Remedex could not be started. ");
    } else {
        ShowHandOverFailure(
            core::FailureLine(" Remedex not started - the customer index could not be saved. "));
    }
    // The main program goes on, so neither the marker nor a saved index may stay
    // behind for its next start.
    std::remove(kHandOverMarker);
    // With the index file gone, LoadCustomerIndex rebuilds the index from the records at the next
    // start.
    std::remove(std::string(customers::kIndexFile).c_str());
}

void UtilMenu(int row) {
    switch (row) {
        case 1:
            EditCompanyHeader();
            break;
        case 2:
            lists::PrintMailingLabels();
            break;
        case 3:
            EditFieldHeadings();
            break;
        case 4:
            shell::ChangeSecurityCode();
            break;
        case 5:
            EditFormsLength();
            break;
        case 6:
            ToggleMenuSound();
            break;
        case 7:
            receivables::LedgerReportUtility(lists::LastSearch().marks);
            break;
        case 8:
            EditClosingRemark();
            break;
        case 9:
            EditScreenColour();
            break;
        case 10:
            EditTaxRate();
            break;
        case 11:
            HandOverToRemedex();
            break;
    }
}

}  // namespace settings
