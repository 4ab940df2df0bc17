// Data files that come with the programs (title image, help pages): a copy in the
// working directory wins, else the one installed with the executables.
#pragma once

#include <string>

namespace shell {

// The folder of the running executable; empty when it cannot be told.
std::string ProgramFolder();
// The path of the installed file name: in the working directory, beside the
// executable, or in the install prefix's share/orvane; empty when there is none.
std::string FindInstalledFile(const std::string& name);

}  // namespace shell
