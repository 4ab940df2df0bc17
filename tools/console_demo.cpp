// Test-only console demo, run under tmux by the terminal tests: a double-line frame,
// a text in yellow on blue, code page 437 samples, and below them the code of every
// key and the mouse state as they arrive. Q ends it.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "platform/input.h"
#include "platform/text_display.h"

namespace {

using platform::Display;
using platform::TextDisplay;

// The high half is the background and the low half the foreground: 0x1e is yellow (14) on blue
// (1).
constexpr uint8_t kGrey = 0x07, kYellowOnBlue = 0x1e;

void Put(std::string_view text, int row, int column, uint8_t attribute) {
    // As unsigned char the codes above 127 stay positive. Text that reaches the edge of the screen
    // is cut off, not wrapped.
    for (unsigned char c : text) {
        if (!TextDisplay::Inside(row, column)) return;
        Display().At(row, column++) = {c, attribute};
    }
}

// The line padded with blanks to the frame's inside.
void PutLine(const std::string& text, int row) {
    // The frame's columns 10 and 71 leave 11 to 70 inside, which is 60 characters. The text must
    // not be longer, or the unsigned subtraction wraps. The padding wipes out what a longer
    // earlier line left behind.
    Put(text + std::string(60 - text.size(), ' '), row, 11, kGrey);
}

void DrawDoubleFrame(int top, int left, int bottom, int right, uint8_t attribute) {
    // Both loops leave out the corners, which get characters of their own at the end.
    for (int column = left + 1; column < right; ++column) {
        Display().At(top, column) = {205, attribute};
        Display().At(bottom, column) = {205, attribute};
    }
    for (int row = top + 1; row < bottom; ++row) {
        Display().At(row, left) = {186, attribute};
        Display().At(row, right) = {186, attribute};
    }
    Display().At(top, left) = {201, attribute};
    Display().At(top, right) = {187, attribute};
    Display().At(bottom, left) = {200, attribute};
    Display().At(bottom, right) = {188, attribute};
}

void ShowKey(const platform::KeyboardBuffer::Entry& key, int count) {
    char line[64];
    std::snprintf(line, sizeof line, "Last key: %d%s (%d keys)", key.key, key.alt ? " alt" : "",
                  count);
    PutLine(line, 14);
}

void ShowMouse() {
    const platform::MouseDriver& mouse = platform::Mouse();
    char line[64];
    // The mouse position is in units of 8 to a cell, counted from 0: y 104 is 104 / 8 + 1 = row
    // 14.
    std::snprintf(line, sizeof line, "Mouse: buttons %d at row %d column %d, presses %d",
                  mouse.buttons, mouse.y / 8 + 1, mouse.x / 8 + 1, mouse.presses[0]);
    PutLine(line, 15);
}

}  // namespace

int main() {
    // Comes first, because the terminal is reached through Devices() below.
    platform::InstallRealDevices();
    platform::ResetInput();
    platform::Mouse().present = platform::Devices().terminal->HasMouse();
    DrawDoubleFrame(2, 10, 18, 71, kGrey);
    Put(" Orvane console demo ", 4, 30, kYellowOnBlue);
    Put("Boxes \xda\xc4\xbf \xc9\xcd\xbb  shades \xb0\xb1\xb2\xdb  text \x82\x9c\xab \x01", 6, 13,
        kGrey);
    PutLine("Last key: none", 14);
    ShowMouse();
    Display().cursorVisible = true;
    Display().cursorRow = 16;
    Display().cursorColumn = 13;
    for (int count = 0;;) {
        platform::PumpInput(-1, platform::WaitKind::User);
        auto& keys = platform::Keyboard().keys;
        while (!keys.empty()) {
            // Copied, since pop_front destroys the entry.
            const platform::KeyboardBuffer::Entry key = keys.front();
            keys.pop_front();
            // Only the capital letter ends the demo; keys queued behind it are dropped.
            if (key.key == 'Q') return 0;
            ShowKey(key, ++count);
        }
        ShowMouse();
    }
}
