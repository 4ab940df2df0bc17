// The 80 x 25 text memory of the display: what every screen writes and reads back.
// The terminal shows it only when the program waits (platform::PumpInput).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Cell {
    uint8_t character = 32;  // code page 437
    uint8_t attribute = 7;   // bits 0-3 foreground, 4-6 background, 7 blink
    bool operator==(const Cell&) const = default;
};

struct TextDisplay {
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;

    std::array<Cell, kRows * kColumns> cells{};
    int cursorRow = 1;  // 1-based
    int cursorColumn = 1;
    bool cursorVisible = false;
    bool blockCursor = false;  // underline otherwise

    Cell& At(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
    const Cell& At(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
    static bool Inside(int row, int column) {
        return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
    }
};

// The one text memory of the running program.
TextDisplay& Display();

}  // namespace platform
