// The text editor's two halves meet here: the editing of the lines
// (text_editing.cpp: typing, wrapping and reflow, the keys that change the text and
// those that move the cursor) and the window around them (text_editor.cpp: drawing,
// reading keys and clicks, the actions of EditText).
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "popups/text_editor.h"

namespace popups::editing {

constexpr int kFirstPrintable = 32;
constexpr int kCursorLimit = kMaxLineLength + 1;  // just after a character typed in column 255

// Kept between calls; reset whenever the editor initialises.
struct EditorState {
    int wrapAtReformat = 0;  // wrap column at the last full reformat
    int mouseRowHeight = 8;  // mouse units per character cell down
    int screenRows = 25;
    console::RectBuffer savedScreen;
    bool screenSaved = false;
    int controlThreshold = kFirstPrintable;  // 0 right after Ctrl+P
    int lastEditedLine = 0;
};

extern EditorState state;

// One call's view of the text, and what the key changed on the screen.
struct Editor {
    std::vector<std::string>& text;
    EditRecord& r;
    int last;  // N, the array's upper bound
    bool redraw = false;
    int changedLine = 0;
    bool textChanged = false;
};

inline bool Wrapping(const Editor& e) {
    return e.r.wrapColumn > 0;
}
inline bool Inserting(const Editor& e) {
    return e.r.insertMode != 1;
}

// The last line that is not empty, as the record's linesInUse.
void RecountLines(Editor& e);
// Every paragraph wrapped and pulled up at the wrap column, when there is one.
void ReformatAll(Editor& e);
// The paragraph from the line wrapped, then pulled up; gives the last line reached.
int ReflowFrom(Editor& e, int line);
// One key (empty: none): a character, or code 0 and the scan code.
void DispatchKey(Editor& e, const std::string& key);

// The window's rows of count lines from firstLine, in the colour (text_editor.cpp).
void DrawLines(Editor& e, int firstLine, int count, int colour);

}  // namespace popups::editing
