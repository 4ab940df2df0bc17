// Remedex, the repair-tips program: its title screen, then a bar of pull-down menus
// over the tips table to create, look up, browse, edit and print records, and Quit,
// which starts the main program q84mn in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace repairtips {

constexpr std::string_view kMainProgram = "q84mn";

// Messages for what the table store refused, where the program would otherwise carry
// on as if it had worked.
constexpr std::string_view kNoDatabase =
    "Remdb.dat cannot be opened: damaged, read-only or not a database.";
constexpr std::string_view kDamaged =
    "Remdb.dat is damaged: records are still shown, nothing more is saved.";
constexpr std::string_view kNotSaved = "Record NOT Saved - Remdb.dat could not be written.";
constexpr std::string_view kNotUpdated = "File NOT Updated - Remdb.dat could not be written.";
constexpr std::string_view kNoCurrentRecord = "No current record to edit - look one up first.";
constexpr std::string_view kPrinterFailed = "Printer error - the report was not printed whole.";

// args: "/B" and "/NOHI", in any case, choose the colours of the hot letters. Returns
// the exit code when the main program could not be started in this one's place.
int RunRemedex(const std::vector<std::string>& args);

}  // namespace repairtips
