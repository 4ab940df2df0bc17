// Text output, frames, filled and saved rectangles and scrolls, straight into the
// text memory. Everything is clipped to the screen: a cell outside it is skipped.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/text_display.h"

namespace console {

namespace {

using platform::Cell;
using platform::TextDisplay;

// 255 and -1 both mean that the attributes stay, so attribute 255 itself cannot be written by the
// routines that ask this.
bool KeepsColour(int colour) {
    return (colour & 0xFF) == 0xFF;
}

// There is one text page; -1 (the page shown) and 0 both name it.
bool IsShownPage(int page) {
    return page == -1 || page == 0;
}

// The cells of a rectangle that lie on the screen.
struct Area {
    // Corners are 1-based and inclusive. Empty has to be asked before Width or Cells, whose
    // results make no sense for crossed corners.
    int top, left, bottom, right;
    bool Empty() const { return top > bottom || left > right; }
    int Width() const { return right - left + 1; }
    size_t Cells() const { return static_cast<size_t>(bottom - top + 1) * Width(); }
};

// Corners are cut, not moved: on 80 columns, 90 to 95 becomes 90 to 80, which counts as empty.
Area OnScreen(int top, int left, int bottom, int right) {
    return {std::max(top, 1), std::max(left, 1), std::min(bottom, TextDisplay::kRows),
            std::min(right, TextDisplay::kColumns)};
}

// Visits row by row, left to right. Saving and restoring both depend on this order to match cells
// with buffer words.
template <typename F>
void ForEachCell(const Area& area, F&& visit) {
    if (area.Empty()) return;
    TextDisplay& display = platform::Display();
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column)
            visit(display.At(row, column), row, column);
}

void SetCell(Cell& cell, uint8_t character, int colour) {
    cell.character = character;
    if (!KeepsColour(colour)) cell.attribute = static_cast<uint8_t>(colour);
}

// Takes 64-bit coordinates and tests them before narrowing, so a position far outside cannot wrap
// round onto the screen.
void PutCell(int64_t row, int64_t column, uint8_t character, int colour) {
    if (row < 1 || row > TextDisplay::kRows || column < 1 || column > TextDisplay::kColumns) return;
    SetCell(platform::Display().At(static_cast<int>(row), static_cast<int>(column)), character,
            colour);
}

void PutText(std::string_view text, int row, int column, int colour) {
    if (row < 1 || row > TextDisplay::kRows || column > TextDisplay::kColumns) return;
    // The part of the text that lands on the row.
    const int64_t skip = std::max<int64_t>(0, 1 - int64_t{column});
    // Ends here for an empty text as well, before a cell address is taken. At column -2 the skip
    // is 3, and the fourth character lands in column 1.
    if (skip >= static_cast<int64_t>(text.size())) return;
    const int start = static_cast<int>(column + skip);
    // Cut to the cells left on the row, 3 of them from column 78 of 80, because the pointer below
    // would otherwise run on past the row's end.
    text = text.substr(static_cast<size_t>(skip), TextDisplay::kColumns - start + 1);
    Cell* cell = &platform::Display().At(row, start);
    for (const unsigned char c : text) SetCell(*cell++, c, colour);
}

// The cursor is read but not moved, so a second call writes over the first.
void PutTextAtCursor(std::string_view text, int colour) {
    const TextDisplay& display = platform::Display();
    PutText(text, display.cursorRow, display.cursorColumn, colour);
}

// FrameFor fills this by position, so the order of the members must match its lists.
struct FrameCharacters {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameCharacters FrameFor(int style) {
    switch (style) {
        case 1:
            return {218, 191, 192, 217, 196, 179};
        case 2:
            return {201, 187, 200, 188, 205, 186};
        case 3:
            return {213, 184, 212, 190, 205, 179};
        case 4:
            return {214, 183, 211, 189, 196, 186};
        // Any other style is itself the character, by its low byte: 42 draws the whole frame in
        // asterisks.
        default: {
            const auto c = static_cast<uint8_t>(style);
            return {c, c, c, c, c, c};
        }
    }
}

// The cells of a row from..to become blanks; their attributes stay.
void BlankCells(int row, int64_t from, int64_t to) {
    // The caller has clipped the range already. An empty one is normal, as when Scroll has no gap
    // on one side.
    if (from > to) return;
    Cell* cell = &platform::Display().At(row, static_cast<int>(from));
    for (int64_t column = from; column <= to; ++column) (cell++)->character = 32;
}

// Each cell takes the content of the cell rowShift rows below and columnShift
// columns to the right of it; cells whose source lies outside the rectangle are
// blanked with their attributes kept. The rows are moved in place, in the order that
// reads each row before it is written over.
void Scroll(int top, int left, int bottom, int right, int64_t rowShift, int64_t columnShift,
            int page) {
    if (!IsShownPage(page)) return;
    const Area area = OnScreen(top, left, bottom, right);
    if (area.Empty()) return;
    TextDisplay& display = platform::Display();
    // The rows and columns whose source lies inside the rectangle.
    const int64_t firstRow = std::max<int64_t>(area.top, area.top - rowShift);
    // Rows 5 to 10 with a shift of 2: rows 5 to 8 take rows 7 to 10, while 9 and 10 are blanked. A
    // shift beyond the height leaves no row in range, so the whole rectangle is blanked.
    const int64_t lastRow = std::min<int64_t>(area.bottom, area.bottom - rowShift);
    const int64_t first = std::max<int64_t>(area.left, area.left - columnShift);
    const int64_t last = std::min<int64_t>(area.right, area.right - columnShift);
    for (int i = 0; i <= area.bottom - area.top; ++i) {
        // A downward scroll starts at the bottom, since each source lies above its target and
        // would otherwise be overwritten before it is read.
        const int row = rowShift < 0 ? area.bottom - i : area.top + i;
        if (row < firstRow || row > lastRow || first > last) {
            BlankCells(row, area.left, area.right);
            continue;
        }
        // In a sideways scroll source and target overlap within one row, which memcpy does not
        // allow.
        std::memmove(
            &display.At(row, static_cast<int>(first)),
            &display.At(static_cast<int>(row + rowShift), static_cast<int>(first + columnShift)),
            static_cast<size_t>(last - first + 1) * sizeof(Cell));
        BlankCells(row, area.left, first - 1);
        // Columns 10 to 20 with a shift of 3 to the left fill 10 to 17, and this blanks 18 to 20.
        BlankCells(row, last + 1, area.right);
    }
}

}  // namespace

// --- Text output ---

void WriteTextAt(std::string_view text, int row, int column, int colour) {
    PutText(text, row, column, colour);
}

void WriteText(std::string_view text, int colour) {
    PutTextAtCursor(text, colour);
}

void WriteTextMouseSafe(std::string_view text, int colour) {
    MouseHide();
    PutTextAtCursor(text, colour);
    MouseShow();
}

void WriteTextOnPage(std::string_view text, int colour, int page) {
    if (IsShownPage(page)) PutTextAtCursor(text, colour);
}

// Every memory type names the one text memory there is; only the valid ones write.
void WriteTextDirect(std::string_view text, int colour, int memoryType, int row, int column) {
    const bool valid =
        (memoryType >= 1 && memoryType <= 3) || (memoryType >= -11 && memoryType <= -1);
    if (valid) PutText(text, row, column, colour);
}

// Shows a window onto longer lines: firstColumn is the first character shown of each, counted from
// 1, and the block hangs from the cursor, which stays put.
void WriteLineBlock(std::span<const std::string> lines, int firstColumn, int width, int colour) {
    if (width <= 0) return;
    const size_t cells = std::min(width, TextDisplay::kColumns);
    const size_t skip = static_cast<size_t>(std::max(firstColumn, 1) - 1);
    const TextDisplay& display = platform::Display();
    int row = display.cursorRow;
    for (const std::string& line : lines) {
        if (row > TextDisplay::kRows) return;
        // From character 5 with width 10, "ABCDEFG" gives "EFG" and seven blanks, so what stood
        // there before is covered. A line that ends earlier gives blanks throughout; the test also
        // keeps substr from throwing.
        std::string shown = skip < line.size() ? line.substr(skip, cells) : std::string();
        shown.resize(cells, ' ');
        PutText(shown, row++, display.cursorColumn, colour);
    }
}

// --- Rectangles ---

void DrawFrame(int top, int left, int bottom, int right, int style, int colour, int page) {
    if (!IsShownPage(page)) return;
    // A frame needs at least one cell inside, hence three rows and three columns. The 64-bit
    // difference cannot overflow.
    if (int64_t{bottom} - top < 2 || int64_t{right} - left < 2) return;
    const FrameCharacters frame = FrameFor(style);
    PutCell(top, left, frame.topLeft, colour);
    PutCell(top, right, frame.topRight, colour);
    PutCell(bottom, left, frame.bottomLeft, colour);
    PutCell(bottom, right, frame.bottomRight, colour);
    // Clipping the inside bounds the loops, while the borders keep their own coordinates: an edge
    // off the screen is left out, not drawn at the screen's edge.
    const Area inside = OnScreen(top + 1, left + 1, bottom - 1, right - 1);
    for (int column = inside.left; column <= inside.right; ++column) {
        PutCell(top, column, frame.horizontal, colour);
        PutCell(bottom, column, frame.horizontal, colour);
    }
    for (int row = inside.top; row <= inside.bottom; ++row) {
        PutCell(row, left, frame.vertical, colour);
        PutCell(row, right, frame.vertical, colour);
    }
}

void ClearRect(int top, int left, int bottom, int right, int colour, int page) {
    if (!IsShownPage(page)) return;
    const Area area = OnScreen(top, left, bottom, right);
    if (area.Empty()) return;
    // Without a colour just the characters are cleared, and the attributes remain.
    if (KeepsColour(colour)) {
        for (int row = area.top; row <= area.bottom; ++row) BlankCells(row, area.left, area.right);
        return;
    }
    const Cell blank{32, static_cast<uint8_t>(colour)};
    for (int row = area.top; row <= area.bottom; ++row)
        std::fill_n(&platform::Display().At(row, area.left), area.Width(), blank);
}

void TintRect(int top, int left, int bottom, int right, int colour) {
    MouseHide();
    TintRectOnPage(top, left, bottom, right, colour, -1);
    MouseShow();
}

void TintRectOnPage(int top, int left, int bottom, int right, int colour, int page) {
    if (!IsShownPage(page) || KeepsColour(colour)) return;
    ForEachCell(OnScreen(top, left, bottom, right),
                [&](Cell& cell, int, int) { cell.attribute = static_cast<uint8_t>(colour); });
}

void SaveRect(int top, int left, int bottom, int right, RectBuffer& buffer) {
    MouseHide();
    SaveRectRaw(top, left, bottom, right, buffer);
    MouseShow();
}

void RestoreRect(int top, int left, int bottom, int right, const RectBuffer& buffer) {
    MouseHide();
    RestoreRectRaw(top, left, bottom, right, buffer);
    MouseShow();
}

// The buffer holds the part of the rectangle on the screen; RestoreRectRaw with the
// same corners reads it back the same way.
void SaveRectRaw(int top, int left, int bottom, int right, RectBuffer& buffer) {
    const Area area = OnScreen(top, left, bottom, right);
    // The buffer keeps its old content here. RestoreRectRaw with the same corners visits no cell
    // either, so that content is not read.
    if (area.Empty()) return;
    buffer.resize(area.Cells());
    size_t at = 0;
    ForEachCell(area, [&](Cell& cell, int, int) {
        // The character is the low byte and the attribute the high one: 65 with attribute 7 is
        // stored as 1857.
        buffer[at++] = static_cast<uint16_t>(cell.character | cell.attribute << 8);
    });
}

void RestoreRectRaw(int top, int left, int bottom, int right, const RectBuffer& buffer) {
    size_t at = 0;
    ForEachCell(OnScreen(top, left, bottom, right), [&](Cell& cell, int, int) {
        // Cells beyond a short buffer stay as they are, and an empty buffer changes nothing.
        if (at >= buffer.size()) return;
        const uint16_t word = buffer[at++];
        cell.character = static_cast<uint8_t>(word & 0xFF);
        cell.attribute = static_cast<uint8_t>(word >> 8);
    });
}

void ScrollRectUp(int top, int left, int bottom, int right, int lines, int page) {
    if (lines > 0) Scroll(top, left, bottom, right, lines, 0, page);
}

void ScrollRectDown(int top, int left, int bottom, int right, int lines, int page) {
    // Down is a negative shift; widening before the negation keeps it within range.
    if (lines > 0) Scroll(top, left, bottom, right, -int64_t{lines}, 0, page);
}

void ScrollRectLeft(int top, int left, int bottom, int right, int columns, int page) {
    if (columns > 0) Scroll(top, left, bottom, right, 0, columns, page);
}

void ScrollRectRight(int top, int left, int bottom, int right, int columns, int page) {
    if (columns > 0) Scroll(top, left, bottom, right, 0, -int64_t{columns}, page);
}

// The length of text on entry says how many cells to read. Positions off the screen keep the
// characters the caller put there.
void ReadScreenText(int row, int column, std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int64_t at = column + static_cast<int64_t>(i);
        if (at > TextDisplay::kColumns) return;
        if (at >= 1 && TextDisplay::Inside(row, static_cast<int>(at)))
            text[i] =
                static_cast<char>(platform::Display().At(row, static_cast<int>(at)).character);
    }
}

int MakeAttribute(int foreground, int background) {
    // A foreground of 16 or more sets the top bit and counts by its low four bits: 14 on 1 gives
    // 30, and 30 on 1 gives 158.
    return (background & 7) * 16 + (foreground & 15) + (foreground >= 16 ? 128 : 0);
}

}  // namespace console
