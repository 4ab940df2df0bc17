// The shop's main program.
#include <string>
#include <vector>

#include "exchange/backup.h"
#include "platform/devices.h"
#include "platform/program_start.h"
#include "shell/main_program.h"
#include "shell/usage.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = platform::AnswerCommandLine(shell::kProgramName, shell::kUsage, args))
        return *answered;
    if (!args.empty() && args[0] == "backup")
        return exchange::Backup({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "restore")
        return exchange::Restore({args.begin() + 1, args.end()});
    if (!platform::LockDataFolder(shell::kProgramName)) return 2;
    platform::InstallRealDevices();
    return shell::RunMainProgram(args);
}
