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
    platform::InstallRealDevices();
    console::ResetConsole();
    return repairtips::RunRemedex(args);
}
