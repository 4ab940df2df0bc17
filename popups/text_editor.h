// EditText: a small word-processing editor in a window of the text screen, working
// on an array of text lines (elements 1..N; element 0 is not used). Insert and
// overwrite typing, word wrap at a right margin with paragraph reflow, tab stops,
// line splitting with indent, joins, word moves, paging, horizontal scrolling up to
// column 255 and positioning by mouse click. In its polling mode (actions 1, 3 and 5)
// it returns after reading each key, so that the caller sees the key first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace popups {

// A line holds at most this many characters.
constexpr int kMaxLineLength = 255;

// Actions of EditText, in and out.
constexpr int kEditModal = 0;         // process keys and clicks until Esc, then restore
constexpr int kEditOpen = 1;          // initialise, reformat, draw; returns kEditKey
constexpr int kEditReformat = 2;      // reformat the whole text and redraw
constexpr int kEditKey = 3;           // process the key given, read the next one
constexpr int kEditReformatHere = 4;  // reformat from the cursor line and redraw
constexpr int kEditClose = 5;         // restore the screen saved when opened; gives kEditOpen

// Values of EditRecord::warning.
constexpr int16_t kWarningMemoryLow = 1;
constexpr int16_t kWarningArrayFull = 2;

// Shared with the caller and kept between calls, field for field in this order.
struct EditRecord {
    int16_t rows = 0;              // window height in lines
    int16_t columns = 0;           // window width
    int16_t wrapColumn = 0;        // 0: no word wrap; else the right margin, kept in 10..255
    int16_t tabWidth = 0;          // tab stop distance; at least 1
    int16_t colour = 0;            // attribute of the text in the window
    int16_t notUsed = 0;           // the memo pad stores -1
    int16_t leftColumn = 0;        // taken from the cursor column when opened
    int16_t firstColumnShown = 0;  // text column at the window's left edge
    int16_t cursorColumn = 0;      // 1..255 (256 right after typing in column 255)
    int16_t topRow = 0;            // taken from the cursor row when opened
    int16_t firstLineShown = 0;    // text line at the window's top row
    int16_t cursorLine = 0;        // 1..N
    char notUsedBytes[20] = {};
    int16_t clickCount = 0;  // left-button presses seen by the last read
    int16_t clickRow = 0;    // screen cell of the pointer at that read
    int16_t clickColumn = 0;
    int16_t keyNotUsed = 0;  // -1: the last key had no function here
    int16_t insertMode = 0;  // -1 insert, 1 overwrite; 0 is taken as insert
    int16_t changed = 0;     // -1 after any change of the text
    int16_t linesInUse = 0;  // the last non-empty element
    int16_t warning = 0;     // kWarningMemoryLow / kWarningArrayFull; the caller clears it
};

// text: elements 1..N. key: one character for an ordinary key, two (code 0 and the
// scan code) for an extended key; empty when none. The window's top left corner is
// the cursor position when the editor initialises.
void EditText(std::vector<std::string>& text, std::string& key, int& action, EditRecord& record);

// For a caller of the polling mode, between calls that read nothing: waits for the
// next key and gives its key text, or gives an empty text for a left-button press,
// which the editor's next read notes as a click.
std::string WaitForEditorInput();

}  // namespace popups
