// Expected lines of the printer and the screen, written as texts at their columns.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace headless {

// Each text at its column (1-based), blanks between.
inline std::string At(const std::vector<std::pair<int, std::string>>& texts) {
    std::string line;
    for (const auto& [column, text] : texts) {
        line.resize(column - 1, ' ');
        line += text;
    }
    return line;
}

// The same as the printer gets it: CR LF behind.
inline std::string LineAt(const std::vector<std::pair<int, std::string>>& texts) {
    return At(texts) + "\r\n";
}

}  // namespace headless
