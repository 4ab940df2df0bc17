/*
 * Runs the report chosen by its row number and, when it returns, clears the screen and resets the
 * text window whichever row ran; a row outside 1..4 shows the not-yet-implemented screen.
 */
#include "receivables/statement_menu.h"

#include "console/screen_text.h"
#include "receivables/batch_statements.h"
#include "receivables/individual_statements.h"
#include "receivables/management_report.h"
#include "receivables/monthly_interest.h"
#include "shop/shared_screens.h"

namespace receivables {

void StatementMenu(int row) {
    console::SetColour(7, 0);
    console::ClearScreen();
    switch (row) {
        case 1:
            // Printed before the call, so that the message stands while the report starts its
            // work.
            console::Print("        Compiling customer statements...Sorting... Please wait...");
            ShowManagementReport();
            break;
        case 2:
            PrintBatchStatements();
            break;
        case 3:
            PrintIndividualStatements();
            break;
        case 4:
            MonthlyInterestBatch();
            break;
        default:
            shell::ShowNotYetImplemented();
            break;
    }
    console::ClearScreen();
    console::ResetTextWindow();
}

}  // namespace receivables
