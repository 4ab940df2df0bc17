// The repair tips as CSV, for the commands remedex runs without its screens: every tip
// out in the order it was entered, and the rows of a file in as new tips.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_start.h"
#include "repairtips/tips_table.h"

namespace repairtips {

// The columns in the order of the table's.
inline constexpr std::array<std::string_view, kColumnCount> kTipColumns = {
    "equipment", "manufacturer", "model", "model_number", "chassis", "symptom", "cure", "comments"};

// remedex export tips [--output FILE]
int RunTipsExport(const std::vector<std::string>& args);
// remedex import tips FILE
int RunTipsImport(const std::vector<std::string>& args);

inline constexpr std::array<platform::Subcommand, 2> kSubcommands = {{
    {"export", RunTipsExport},
    {"import", RunTipsImport},
}};

}  // namespace repairtips
