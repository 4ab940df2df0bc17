/*
 * Finds a data file by trying the working directory, the executable's folder and the share folder
 * next to it, in that order.
 */
#include "shell/installed_files.h"

#include <filesystem>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

std::string ProgramFolder() {
    std::error_code error;
    // On Linux this link names the running executable, wherever it was started from.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string FindInstalledFile(const std::string& name) {
    std::error_code error;
    if (fs::is_regular_file(name, error)) return name;
    const std::string folder = ProgramFolder();
    if (folder.empty()) return "";
    for (const fs::path& candidate :
         {fs::path(folder) / name, fs::path(folder) / ".." / "share" / "orvane" / name}) {
        // Normalising turns bin/../share into plain share.
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return "";
}

}  // namespace shell
