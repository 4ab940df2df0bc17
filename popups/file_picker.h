// The file picker the memo pad opens with: a short opening animation, the file
// specification on the bottom row, and a list window of the matching names. Also its
// two screen-level pieces: a one-line editor over screen cells and the list window.
#pragma once

#include <span>
#include <string>

namespace popups {

// Width of a name's place in the list window (an 8.3 name).
constexpr int kListedNameWidth = 12;

// Runs the whole picker. Returns the chosen name as listed (blank-padded to 12
// characters; a longer name whole) when files matched, else the typed specification
// without trailing blanks (empty when the user blanked it).
std::string PickFile();

// Edits text (its length is the field's width) in place in the screen cells from
// (row, column); a field wider than the cells left on the row scrolls within them.
// Ends on a control key, an unhandled extended key, typing into the last position,
// Backspace or Left at the first, Right at the last. usedLength: cells up to the last
// non-blank one; exitKey: the key that ended it (a character code or minus a scan
// code). An empty text returns at once and sets nothing.
void EditScreenField(std::string& text, int& usedLength, int& exitKey, bool numbersOnly,
                     bool upperCase, int colourAfter, int colourWhile, int row, int column);

// The list window of names (names[0] is name number 1), five columns of seven. count:
// in, the number of names; out, the number of the name selected when the list ended.
// key: the key that ended it (any character key, or an extended key other than the
// arrows), as a character code or minus a scan code. A name too long for its place is
// shown cut, with a mark in its last cell.
void ChooseFromList(std::span<const std::string> names, int& count, int& key, int textColour,
                    int namesColour, int selectedColour, int boxColour);

}  // namespace popups
