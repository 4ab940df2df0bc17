// Printing at the cursor the way BASIC's PRINT does on the screen: current colour,
// a text window that scrolls, TAB and the 14-column print zones, and typed lines.
#include "console/screen_text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/keys.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"

namespace console {

namespace {

using platform::TextDisplay;

constexpr size_t kMaxLine = 255;

int colour = 7;
int windowTop = 1, windowBottom = TextDisplay::kRows;

// A character printed in column 80 leaves the cursor there; the line moves on only
// with the next character, so a full line followed by a line end makes no blank line.
// The wrap is due while the cursor has not been moved since.
bool wrapDue = false;
int wrapRow = 0;

TextDisplay& Screen() {
    return platform::Display();
}

bool WrapDue() {
    return wrapDue && Screen().cursorRow == wrapRow &&
           Screen().cursorColumn == TextDisplay::kColumns;
}

// The print column: 81 while a wrap is due.
int PrintColumn() {
    return WrapDue() ? TextDisplay::kColumns + 1 : Screen().cursorColumn;
}

// The window's rows move up one, each whole row copied onto the one above, and the
// bottom row is cleared: a listing scrolls the window once for every line it prints.
void ScrollWindow() {
    TextDisplay& screen = Screen();
    for (int row = windowTop; row < windowBottom; ++row)
        std::copy_n(&screen.At(row + 1, 1), TextDisplay::kColumns, &screen.At(row, 1));
    ClearRect(windowBottom, 1, windowBottom, TextDisplay::kColumns, colour);
}

// Column 1 of the next row; the bottom row of the window scrolls the window instead.
void NewLine() {
    wrapDue = false;
    TextDisplay& screen = Screen();
    if (screen.cursorRow == windowBottom)
        ScrollWindow();
    else if (screen.cursorRow < TextDisplay::kRows)
        ++screen.cursorRow;
    screen.cursorColumn = 1;
}

// The characters at the cursor, as many as its row holds; the cursor moves behind
// them, or stays in column 80 with the wrap due. Returns how many were put.
size_t PutRun(std::string_view text) {
    if (WrapDue()) NewLine();
    TextDisplay& screen = Screen();
    const size_t run =
        std::min<size_t>(text.size(), TextDisplay::kColumns - screen.cursorColumn + 1);
    WriteTextAt(text.substr(0, run), screen.cursorRow, screen.cursorColumn, colour);
    const int end = screen.cursorColumn + static_cast<int>(run);
    if (end <= TextDisplay::kColumns) {
        screen.cursorColumn = end;
    } else {
        screen.cursorColumn = TextDisplay::kColumns;
        wrapDue = true;
        wrapRow = screen.cursorRow;
    }
    return run;
}

void PutCharacter(char c) {
    PutRun(std::string_view(&c, 1));
}

void Advance(int column) {
    while (PrintColumn() < column) PutCharacter(' ');
}

// Backspace in a typed line: the cursor goes back over the last character (to the
// end of the row above when the line had wrapped) and blanks it.
void EraseBack() {
    TextDisplay& screen = Screen();
    if (WrapDue()) {
        wrapDue = false;
    } else if (screen.cursorColumn > 1) {
        --screen.cursorColumn;
    } else if (screen.cursorRow > windowTop) {
        --screen.cursorRow;
        screen.cursorColumn = TextDisplay::kColumns;
    } else {
        return;
    }
    WriteTextAt(" ", screen.cursorRow, screen.cursorColumn, colour);
}

}  // namespace

void SetColour(int foreground, int background) {
    colour = MakeAttribute(foreground, background);
}

int CurrentColour() {
    return colour;
}

void ClearScreen() {
    ClearRect(windowTop, 1, windowBottom, TextDisplay::kColumns, colour);
    Locate(windowTop, 1);
}

void Locate(int row, int column) {
    wrapDue = false;
    Screen().cursorRow = std::clamp(row, 1, TextDisplay::kRows);
    Screen().cursorColumn = std::clamp(column, 1, TextDisplay::kColumns);
}

int CursorRow() {
    return Screen().cursorRow;
}

int CursorColumn() {
    return Screen().cursorColumn;
}

void ShowCursor(bool visible) {
    Screen().cursorVisible = visible;
}

void BlockCursor(bool block) {
    Screen().blockCursor = block;
}

void Print(std::string_view text) {
    while (!text.empty()) text.remove_prefix(PutRun(text));
}

void PrintLine(std::string_view text) {
    Print(text);
    NewLine();
}

// From the window's bottom row, with lines that each fit on a row, the window ends as
// one line at a time leaves it: its rows moved up as far as the lines go, the first
// line on the old bottom row, each later one on a cleared row, a cleared row below.
void PrintLines(std::span<const std::string_view> lines) {
    TextDisplay& screen = Screen();
    const bool fits = std::all_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.size() <= static_cast<size_t>(TextDisplay::kColumns);
    });
    if (!fits) {
        for (std::string_view line : lines) PrintLine(line);
        return;
    }
    // One by one until the window's bottom row is reached.
    while (!lines.empty() &&
           (WrapDue() || screen.cursorRow != windowBottom || screen.cursorColumn != 1)) {
        PrintLine(lines.front());
        lines = lines.subspan(1);
    }
    if (lines.empty()) return;
    const int height = windowBottom - windowTop + 1;
    const int count = static_cast<int>(lines.size());
    // Row j of the window ends as row j + count of the old rows followed by the lines.
    for (int j = 0; j < height; ++j) {
        const int from = j + count;
        const int row = windowTop + j;
        if (from < height) {
            std::copy_n(&screen.At(windowTop + from, 1), TextDisplay::kColumns, &screen.At(row, 1));
            if (from == height - 1) WriteTextAt(lines[0], row, 1, colour);
            continue;
        }
        const int line = from - (height - 1);
        ClearRect(row, 1, row, TextDisplay::kColumns, colour);
        if (line < count) WriteTextAt(lines[static_cast<size_t>(line)], row, 1, colour);
    }
    wrapDue = false;
}

void PrintNumber(double value) {
    Print(core::PrintedNumber(value));
}

void PrintTab(int column) {
    const int target = std::clamp(column, 1, TextDisplay::kColumns);
    if (PrintColumn() > target) NewLine();
    Advance(target);
}

void PrintNextZone() {
    const int next = (PrintColumn() - 1) / core::kPrintZoneWidth * core::kPrintZoneWidth +
                     core::kPrintZoneWidth + 1;
    if (next > TextDisplay::kColumns)
        NewLine();
    else
        Advance(next);
}

// A cursor outside the new window goes to the window's top row.
void SetTextWindow(int top, int bottom) {
    top = std::max(top, 1);
    bottom = std::min(bottom, TextDisplay::kRows);
    if (top > bottom) return;
    windowTop = top;
    windowBottom = bottom;
    if (CursorRow() < top || CursorRow() > bottom) Locate(top, 1);
}

void ResetTextWindow() {
    windowTop = 1;
    windowBottom = TextDisplay::kRows;
}

// As BASIC's LINE INPUT: the cursor shows while typing, and Enter moves on to the
// next row.
std::string ReadLine(std::string_view prompt, bool questionMark) {
    Print(prompt);
    if (questionMark) Print("? ");
    const bool wasVisible = Screen().cursorVisible;
    ShowCursor(true);
    std::string line;
    for (int16_t key = ReadTypedKey(); key != key::Enter; key = ReadTypedKey()) {
        if (key == key::Backspace && !line.empty()) {
            line.pop_back();
            EraseBack();
        } else if (key >= 32 && key <= 255 && line.size() < kMaxLine) {
            line += static_cast<char>(key);
            PutCharacter(static_cast<char>(key));
        }
    }
    ShowCursor(wasVisible);
    NewLine();
    return line;
}

std::string ReadSecretLine() {
    HoldHotKeys(true);
    const int callers = std::exchange(colour, MakeAttribute(0, 0));
    std::string line = ReadLine();
    colour = callers;
    HoldHotKeys(false);
    return line;
}

}  // namespace console
