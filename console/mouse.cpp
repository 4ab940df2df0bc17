// The mouse driver's services over the terminal's mouse. Until MouseReset found a
// mouse every one of them does nothing and reports zeros.
#include <algorithm>
#include <iterator>

#include "console/console.h"
#include "platform/input.h"
#include "platform/text_display.h"

namespace console {

namespace {

constexpr int kCellUnits = 8;
constexpr int kMaxX = (platform::TextDisplay::kColumns - 1) * kCellUnits;
constexpr int kMaxY = (platform::TextDisplay::kRows - 1) * kCellUnits;

// Mouse units of the edge of cell number cell (1..cells, clipped).
int CellUnits(int cell, int cells) {
    return (std::clamp(cell, 1, cells) - 1) * kCellUnits;
}

}  // namespace

bool MousePresent() {
    return platform::Mouse().present;
}

void MouseReset(int& result) {
    platform::Terminal* terminal = platform::Devices().terminal;
    platform::MouseDriver& mouse = platform::Mouse();
    mouse.present = terminal && terminal->HasMouse();
    std::fill(std::begin(mouse.presses), std::end(mouse.presses), 0);
    result = mouse.present ? -1 : 0;
}

// The terminal draws its own pointer.
void MouseShow() {}
void MouseHide() {}
void MousePointerColours(int, int) {}

void MouseState(int& x, int& y, int& buttons) {
    x = y = buttons = 0;
    if (!MousePresent()) return;
    platform::PumpInput(0, platform::WaitKind::User);
    const platform::MouseDriver& mouse = platform::Mouse();
    x = mouse.x;
    y = mouse.y;
    buttons = mouse.buttons;
}

void MouseButtonPresses(int button, int& state, int& presses, int& x, int& y) {
    state = presses = x = y = 0;
    if (!MousePresent()) return;
    platform::PumpInput(0, platform::WaitKind::User);
    platform::MouseDriver& mouse = platform::Mouse();
    state = mouse.buttons;
    if (button < 1 || button > 3) return;
    const int slot = button - 1;
    presses = mouse.presses[slot];
    mouse.presses[slot] = 0;
    x = mouse.pressX[slot];
    y = mouse.pressY[slot];
}

// The pointer follows the terminal's mouse; confining it only brings the position
// known now inside the cells.
void MouseLimitCells(int top, int left, int bottom, int right) {
    if (!MousePresent() || top > bottom || left > right) return;
    platform::MouseDriver& mouse = platform::Mouse();
    constexpr int kColumns = platform::TextDisplay::kColumns, kRows = platform::TextDisplay::kRows;
    mouse.x = std::clamp(mouse.x, CellUnits(left, kColumns), CellUnits(right, kColumns));
    mouse.y = std::clamp(mouse.y, CellUnits(top, kRows), CellUnits(bottom, kRows));
}

void MouseMoveTo(int x, int y) {
    if (!MousePresent()) return;
    platform::Mouse().x = std::clamp(x, 0, kMaxX);
    platform::Mouse().y = std::clamp(y, 0, kMaxY);
}

}  // namespace console
