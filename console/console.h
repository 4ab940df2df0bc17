// Console services: fast writes into the text memory, frames, rectangles, scrolls,
// one uniform wait for a key or a click, the mouse, the display code, tunes, the
// printer-ready test, and the file, text and array utilities beneath every screen.
// Positions are 1-based (row 1..25, column 1..80). A colour is an attribute byte;
// a colour whose low byte is 255 (-1) keeps the attributes already on the screen.
// Nothing here reports an error or stops the program: out-of-range positions are
// clipped to the screen, bad arguments give the clear results listed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Forgets every cached fact: display code, mouse presence, colour 7 on 0, text
// window, cursor, soft keys, hot keys and soft-key text not yet read. Programs call
// it at start.
void ResetConsole();

// --- Text output (never wraps, never moves the cursor) ---
void WriteTextAt(std::string_view text, int row, int column, int colour);
void WriteText(std::string_view text, int colour);  // at the cursor
void WriteTextMouseSafe(std::string_view text, int colour);
void WriteTextOnPage(std::string_view text, int colour, int page);
// memoryType 1 monochrome, 2 colour with retrace wait, 3 colour; -m = display code m.
void WriteTextDirect(std::string_view text, int colour, int memoryType, int row, int column);
// lines.size() consecutive texts on consecutive rows from the cursor, each from its
// firstColumn-th character, exactly width cells wide.
void WriteLineBlock(std::span<const std::string> lines, int firstColumn, int width, int colour);

// --- Rectangles (top, left, bottom, right inclusive) ---
void DrawFrame(int top, int left, int bottom, int right, int style, int colour, int page = -1);
void ClearRect(int top, int left, int bottom, int right, int colour, int page = -1);
void TintRect(int top, int left, int bottom, int right, int colour);
void TintRectOnPage(int top, int left, int bottom, int right, int colour, int page);

// One word per cell, row by row: character + 256 x attribute.
using RectBuffer = std::vector<uint16_t>;
void SaveRect(int top, int left, int bottom, int right, RectBuffer& buffer);
void RestoreRect(int top, int left, int bottom, int right, const RectBuffer& buffer);
void SaveRectRaw(int top, int left, int bottom, int right, RectBuffer& buffer);
void RestoreRectRaw(int top, int left, int bottom, int right, const RectBuffer& buffer);

void ScrollRectUp(int top, int left, int bottom, int right, int lines, int page = -1);
void ScrollRectDown(int top, int left, int bottom, int right, int lines, int page = -1);
void ScrollRectLeft(int top, int left, int bottom, int right, int columns, int page = -1);
void ScrollRectRight(int top, int left, int bottom, int right, int columns, int page = -1);

// Replaces the characters of text by as many read from the screen at (row, column).
void ReadScreenText(int row, int column, std::string& text);
int MakeAttribute(int foreground, int background);

// --- Keyboard and mouse ---
int16_t WaitKeyOrClick(int& row, int& column);
int16_t PeekKey();
int KeysWaiting();
int AltKeyDown();
void MouseReset(int& result);
void MouseShow();
void MouseHide();
void MouseState(int& x, int& y, int& buttons);
void MouseButtonPresses(int button, int& state, int& presses, int& x, int& y);
void MouseLimitCells(int top, int left, int bottom, int right);
void MouseMoveTo(int x, int y);
void MousePointerColours(int foreground, int background);
bool MousePresent();

// --- Display facts ---
int DetectDisplay();
void VideoModeInfo(int& mode, int& page, int& pageSize, int& rows, int& columns);
int VideoMode();  // 3 colour text, 7 monochrome text
// Colour-capable display codes: 3, 5, 6, 7, 8, 9 and 11.
bool IsColourDisplay(int displayCode);

// --- Sound, time, printer and system ---
void PlayTune(int tune);
void WaitTicks(int ticks);
// A timed pause of seconds; a key press ends it early (the key stays waiting).
void PauseSeconds(double seconds);
int PrinterReady(int port);
int PeekByte(int segment, int offset);
void PokeByte(int segment, int offset, int value);
int DosVersion();

// --- Files (wildcards * and ?, matched without regard to case) ---
int FileExists(std::string_view specification);
int CountMatchingFiles(std::string_view specification);
// names[0] holds the file pattern; matches go to names[1], names[2], ...
void ReadMatchingNames(std::vector<std::string>& names);
// Element type: -1 int16, -2 int32, -3 float, -4 double, n > 0 bytes per element.
// Bytes of the number types -1..-4; 0 for any other type.
size_t NumberTypeSize(int type);
void LoadArrayImage(const std::string& file, void* array, int elementType, int count);
// False when the image is not on the disk whole; the old file is then as it was.
bool SaveArrayImage(const std::string& file, const void* array, int elementType, int count);

// --- Text and array utilities ---
int FirstCharCode(std::string_view text);
int CountLeadingBlanks(std::string_view text);
int IsBlankText(std::string_view text);
int TextLength(std::string_view text);
int FindLastBefore(int start, std::string_view text, std::string_view pattern);
// How many of the elements there are up to and including the last non-empty one.
int LastFilledElement(std::span<const std::string> elements);
// Moves elements[0] behind the others (elements.size() - 1 of them move forward).
void RemoveElement(std::span<std::string> elements);
// Moves the elements one place back, puts newText first, hands back the one pushed out.
void InsertElement(std::span<std::string> elements, std::string& newText);
inline int SmallerOf(int a, int b) {
    return a < b ? a : b;
}
inline int LargerOf(int a, int b) {
    return a > b ? a : b;
}
// keyType n >= 0: n-byte text; -1 int16, -2 int32, -3 float, -4 double. Equal keys
// keep their order.
void SortRecords(void* array, int count, int direction, int elementSize, int keyOffset,
                 int keyType);
int DateToDayNumber(std::string_view date);
// As DateToDayNumber, but a two-digit year 80-99 is 19yy and 00-79 is 20yy, so
// ages and day differences hold in this century.
int DateToDayNumberWindowed(std::string_view date);
// Whether a typed date names a day: read as DateToDayNumberWindowed reads it, and its
// day within its month, leap years counted (02-29-00 is one, 02-29-27 is not). Dates
// already stored are read without it.
bool IsRealDay(std::string_view date);

}  // namespace console
