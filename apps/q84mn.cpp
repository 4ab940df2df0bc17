// The shop's main program.
#include <string>
#include <vector>

#include "platform/devices.h"
#include "shell/main_program.h"

int main(int argc, char** argv) {
    platform::InstallRealDevices();
    return shell::RunMainProgram(std::vector<std::string>(argv + 1, argv + argc));
}
