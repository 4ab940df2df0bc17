// What the tests of the hot keys share: the data folder they start the main program
// in, the built help pages, and the comparison of two screens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/text_display.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace shell_test {

// Every settings file there, so that start-up shows no message of its own, and a
// database of one customer, SMITH,JOHN of SMITTY'S REPAIR.
inline void PrepareDataFolder(const headless::WorkFolder& folder) {
    headless::PrepareDataFolder(folder,
                                {headless::Customer("40001", "SMITH,JOHN", "SMITTY'S REPAIR")});
}

// The help page of the build, as scripts/run installs it into the data folder.
inline std::string BuiltHelpPage(int number) {
    return std::string(ORVANE_BUILD_DIR) + "/help" + std::to_string(number) + ".hlp";
}

inline void InstallHelpPages(const headless::WorkFolder& folder) {
    for (int number = 0; number <= 10; ++number) {
        std::filesystem::copy_file(
            BuiltHelpPage(number),
            std::filesystem::path(folder.Path()) / ("help" + std::to_string(number) + ".hlp"));
    }
}

// The cells that differ from a screen image file (header, then character and
// attribute bytes), but for the rows listed and the key prompt at row 25 from
// column 48.
inline int CellsUnlikeImage(const std::string& image, std::initializer_list<int> skippedRows = {}) {
    constexpr int kColumns = platform::TextDisplay::kColumns;
    constexpr size_t kHeader = 7;
    const platform::TextDisplay& display = platform::Display();
    if (image.size() < kHeader + display.cells.size() * 2) return -1;
    int unlike = 0;
    for (size_t i = 0; i < display.cells.size(); ++i) {
        const int row = static_cast<int>(i) / kColumns + 1,
                  column = static_cast<int>(i) % kColumns + 1;
        if (row == 25 && column >= 48 && column <= 78) continue;
        if (std::find(skippedRows.begin(), skippedRows.end(), row) != skippedRows.end()) continue;
        const platform::Cell cell{static_cast<uint8_t>(image[kHeader + 2 * i]),
                                  static_cast<uint8_t>(image[kHeader + 2 * i + 1])};
        if (!(display.cells[i] == cell)) ++unlike;
    }
    return unlike;
}

// The first difference between two screens, cells or cursor; empty when equal.
inline std::string FirstDifference(const platform::TextDisplay& before,
                                   const platform::TextDisplay& after) {
    constexpr int kColumns = platform::TextDisplay::kColumns;
    for (size_t i = 0; i < before.cells.size(); ++i) {
        const platform::Cell& was = before.cells[i];
        const platform::Cell& is = after.cells[i];
        if (was == is) continue;
        return "row " + std::to_string(i / kColumns + 1) + ", column " +
               std::to_string(i % kColumns + 1) + ": " + std::to_string(was.character) + "/" +
               std::to_string(was.attribute) + " became " + std::to_string(is.character) + "/" +
               std::to_string(is.attribute);
    }
    if (before.cursorRow != after.cursorRow || before.cursorColumn != after.cursorColumn)
        return "cursor moved from " + std::to_string(before.cursorRow) + "," +
               std::to_string(before.cursorColumn) + " to " + std::to_string(after.cursorRow) +
               "," + std::to_string(after.cursorColumn);
    if (before.cursorVisible != after.cursorVisible) return "cursor shown or hidden";
    if (before.blockCursor != after.blockCursor) return "cursor shape changed";
    return "";
}

}  // namespace shell_test
