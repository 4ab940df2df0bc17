// The shop's main program.
#include <string>
#include <vector>

#include "exchange/subcommands.h"
#include "platform/devices.h"
#include "platform/program_start.h"
#include "shell/main_program.h"
#include "shell/usage.h"

// Tries the command line's own answers, then a subcommand, and only then locks the data folder and
// runs the shop, whose result becomes the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = platform::AnswerCommandLine(shell::kProgramName, shell::kUsage, args,
                                                          exchange::kSubcommands))
        return *answered;
    if (const auto ran = platform::RunSubcommand(exchange::kSubcommands, args)) return *ran;
    // Comes after the subcommands, so main holds no lock while one runs.
    if (!platform::LockDataFolder(shell::kProgramName)) return 2;
    platform::InstallRealDevices();
    return shell::RunMainProgram(args);
}
