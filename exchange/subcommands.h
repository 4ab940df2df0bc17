// The commands q84mn runs without its screens, on the data folder: one entry each.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exchange/backup.h"
#include "platform/program_start.h"

namespace exchange {

// q84mn export KIND [--output FILE] [--from YYYY-MM-DD] [--to YYYY-MM-DD]
int RunExport(const std::vector<std::string>& args);
// q84mn import customers FILE [--dry-run]
int RunImport(const std::vector<std::string>& args);

inline constexpr std::array<platform::Subcommand, 4> kSubcommands = {{
    {"export", RunExport},
    {"import", RunImport},
    {"backup", Backup},
    {"restore", Restore},
}};

}  // namespace exchange
