// Ordinary screen text: print at the cursor in the current colour, as most screens
// are written. Printing goes on at the next row past column 80 and scrolls the text
// window up when it passes the window's bottom row.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace console {

// The current colour for printing and clearing.
void SetColour(int foreground, int background);
int CurrentColour();  // as an attribute byte
// Clears the text window (the whole screen unless narrowed) in the current colour
// and puts the cursor at its top left.
void ClearScreen();
void Locate(int row, int column);
int CursorRow();
int CursorColumn();
void ShowCursor(bool visible);
void BlockCursor(bool block);  // underline otherwise

// Text at the cursor; the cursor moves behind it.
void Print(std::string_view text);
// Text followed by a line end (next row, column 1, scrolling the window if needed).
void PrintLine(std::string_view text = "");
// The lines each printed by PrintLine, the window moved up once for them all: for
// lines that are all at hand, as a listing's record laid out at once.
void PrintLines(std::span<const std::string_view> lines);
// A number as printed: a blank (or "-") before, a blank after.
void PrintNumber(double value);
// TAB(n): on to column n, or to column n of the next row when already past it.
void PrintTab(int column);
// The comma between printed items: on to the next 14-column print zone.
void PrintNextZone();

// A long listing's line, printed as PrintLine prints it but held until the terminal is
// to show the screen (platform::LookShowsDisplay): for lines that come one by one
// between looks at the keyboard. Of the lines held, only the last ones, as many as fill
// the text window, are drawn, with PrintLines, so that the window ends with the same
// cells. Every other printing here, a key wait, a look that shows the screen and a key
// seen draw what is held first.
void ListLine(std::string_view text);
// The lines held, drawn now.
void ShowListing();

// The text window (scrolling region): rows top..bottom.
void SetTextWindow(int top, int bottom);
void ResetTextWindow();

// Reads a typed line at the cursor: echo in the current colour, Backspace erases,
// Enter ends (Enter is not part of the line). Soft keys type their texts into it.
// With a prompt, the prompt is printed first and "? " behind it when asked.
std::string ReadLine(std::string_view prompt = "", bool questionMark = false);
// ReadLine for the security code: typed black on black, so it is never seen (the
// colour is the caller's again afterwards), and no hot-key tool opens while it is
// typed, so F1 never writes it into the file "screen" with the rest of the screen.
std::string ReadSecretLine();

}  // namespace console
