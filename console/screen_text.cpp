// Printing at the cursor the way BASIC's PRINT does on the screen: current colour,
// a text window that scrolls, TAB and the 14-column print zones, and typed lines.
#include "console/screen_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "platform/devices.h"
#include "platform/input.h"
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

// The last lines of a listing not drawn yet, in a ring: each takes at least one row, so
// the lines of two windows' worth of rows are never more than twice the screen's rows.
struct HeldListing {
    std::array<std::string, 2 * TextDisplay::kRows> lines;
    size_t held = 0;   // lines listed since the last drawing
    int64_t rows = 0;  // the rows they fill
    int startRow = 0;  // the cursor's row at the first of them
};
HeldListing listing;

// A line of n characters fills ceil(n / 80) rows; an empty line one.
int RowsOf(std::string_view line) {
    return std::max<int>(
        1, static_cast<int>((line.size() + TextDisplay::kColumns - 1) / TextDisplay::kColumns));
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

void PutText(std::string_view text) {
    while (!text.empty()) text.remove_prefix(PutRun(text));
}

void PutLine(std::string_view text) {
    PutText(text);
    NewLine();
}

// Lines held only while each one starts at column 1 of a row in the window, so that
// the rows they fill tell where they scroll the window.
bool Holds() {
    const int row = Screen().cursorRow;
    return listing.held > 0 || (PrintColumn() == 1 && row >= windowTop && row <= windowBottom);
}

}  // namespace

void SetColour(int foreground, int background) {
    ShowListing();
    colour = MakeAttribute(foreground, background);
}

int CurrentColour() {
    return colour;
}

void ClearScreen() {
    ShowListing();
    ClearRect(windowTop, 1, windowBottom, TextDisplay::kColumns, colour);
    Locate(windowTop, 1);
}

void Locate(int row, int column) {
    ShowListing();
    wrapDue = false;
    Screen().cursorRow = std::clamp(row, 1, TextDisplay::kRows);
    Screen().cursorColumn = std::clamp(column, 1, TextDisplay::kColumns);
}

int CursorRow() {
    ShowListing();
    return Screen().cursorRow;
}

int CursorColumn() {
    ShowListing();
    return Screen().cursorColumn;
}

void ShowCursor(bool visible) {
    Screen().cursorVisible = visible;
}

void BlockCursor(bool block) {
    Screen().blockCursor = block;
}

void ListLine(std::string_view text) {
    if (!Holds()) {
        PutLine(text);
        return;
    }
    if (listing.held == 0) listing.startRow = Screen().cursorRow;
    listing.lines[listing.held++ % listing.lines.size()].assign(text);
    listing.rows += RowsOf(text);
    // The clock is read once a ring of lines.
    if (listing.held % listing.lines.size() == 0 && platform::LookShowsDisplay()) ShowListing();
}

// Once the rows printed have scrolled every row the window had before out of it, each
// row in the window came up blank at its foot before it was written: the window is
// cleared and only the last lines, a window's worth of rows, are printed from its foot.
void ShowListing() {
    if (listing.held == 0) return;
    const size_t ring = listing.lines.size();
    const int windowRows = windowBottom - windowTop + 1;
    size_t first = listing.held > ring ? listing.held - ring : 0;
    if (listing.rows >= windowRows + (windowBottom - listing.startRow)) {
        first = listing.held;
        for (int rows = 0; rows < windowRows;) rows += RowsOf(listing.lines[--first % ring]);
        ClearRect(windowTop, 1, windowBottom, TextDisplay::kColumns, colour);
        wrapDue = false;
        Screen().cursorRow = windowBottom;
        Screen().cursorColumn = 1;
    }
    std::vector<std::string_view> lines;
    lines.reserve(listing.held - first);
    for (size_t i = first; i < listing.held; ++i) lines.push_back(listing.lines[i % ring]);
    // Let go first: PrintLines prints through PrintLine, which draws what is held.
    listing.held = 0;
    listing.rows = 0;
    PrintLines(lines);
}

void Print(std::string_view text) {
    ShowListing();
    PutText(text);
}

void PrintLine(std::string_view text) {
    ShowListing();
    PutLine(text);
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
    ShowListing();
    const int target = std::clamp(column, 1, TextDisplay::kColumns);
    if (PrintColumn() > target) NewLine();
    Advance(target);
}

void PrintNextZone() {
    ShowListing();
    const int next = (PrintColumn() - 1) / core::kPrintZoneWidth * core::kPrintZoneWidth +
                     core::kPrintZoneWidth + 1;
    if (next > TextDisplay::kColumns)
        NewLine();
    else
        Advance(next);
}

// A cursor outside the new window goes to the window's top row.
void SetTextWindow(int top, int bottom) {
    ShowListing();
    top = std::max(top, 1);
    bottom = std::min(bottom, TextDisplay::kRows);
    if (top > bottom) return;
    windowTop = top;
    windowBottom = bottom;
    if (CursorRow() < top || CursorRow() > bottom) Locate(top, 1);
}

void ResetTextWindow() {
    ShowListing();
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
