// The repair-tips program.
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/devices.h"
#include "repairtips/remedex_program.h"

int main(int argc, char** argv) {
    platform::InstallRealDevices();
    console::ResetConsole();
    return repairtips::RunRemedex(std::vector<std::string>(argv + 1, argv + argc));
}
