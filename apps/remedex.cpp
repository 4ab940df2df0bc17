// The repair-tips program.
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/devices.h"
#include "platform/program_start.h"
#include "repairtips/remedex_program.h"
#include "repairtips/tips_exchange.h"
#include "repairtips/usage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = platform::AnswerCommandLine(
            repairtips::kProgramName, repairtips::kUsage, args, repairtips::kSubcommands))
        return *answered;
    if (const auto ran = platform::RunSubcommand(repairtips::kSubcommands, args)) return *ran;
    // Shared with every counter, as the shop's programs hold the folder: a backup,
    // restore or import waits for none of them and is refused while one runs.
    if (!platform::LockDataFolder("q84mn")) return 2;
    platform::InstallRealDevices();
    console::ResetConsole();
    return repairtips::RunRemedex(args);
}
