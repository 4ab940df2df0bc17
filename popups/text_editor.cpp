#include "popups/text_editor.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/texts.h"
#include "platform/key_codes.h"
#include "popups/text_editing.h"

namespace popups {

namespace editing {

EditorState state;

namespace {

constexpr int kScreenColumns = 80;
constexpr int kCellWidth = 8;  // mouse units per character cell across
constexpr int kBeepTune = 4;   // 800 Hz for a quarter second, the speaker's beep

namespace key = console::key;

// The key text a click leaves behind: an extended key without a function.
const std::string kClickKey{'\0', 3};

// Memory for text, counted in lines: one edit's text has a fixed budget of 256 lines
// of 256 bytes (255 characters and the length), one 64 KB segment. The memory left
// is (budget - lines in use) x 256 bytes, so the warning below 1,280 bytes comes
// when fewer than five lines of the budget are left (more than 251 lines in use).
constexpr int kLineBudget = 256;
constexpr int kLineBytes = 256;
constexpr int kLowMemoryBytes = 1280;

// --- The window ---

// Text lines firstLine.. (beyond N: blank) at their rows of the window, text columns
// textColumn.. at their screen columns, width cells wide.
void DrawBlock(Editor& e, int firstLine, int count, int textColumn, int width, int colour) {
    const EditRecord& r = e.r;
    const int row = r.topRow + firstLine - r.firstLineShown;
    const int column = r.leftColumn + textColumn - r.firstColumnShown;
    const int inText = std::clamp(e.last - firstLine + 1, 0, count);
    const size_t from = std::min<size_t>(firstLine, e.text.size());
    console::Locate(row, column);
    console::WriteLineBlock(std::span<const std::string>(e.text).subspan(from, inText), textColumn,
                            width, colour);
    if (inText < count)
        console::ClearRect(row + inText, column, row + count - 1, column + width - 1, colour);
}

}  // namespace

// Whole window rows of the lines from firstLine, as far as the window shows them.
void DrawLines(Editor& e, int firstLine, int count, int colour) {
    const int top = std::max<int>(firstLine, e.r.firstLineShown);
    const int bottom = std::min(firstLine + count, e.r.firstLineShown + e.r.rows) - 1;
    if (top <= bottom)
        DrawBlock(e, top, bottom - top + 1, e.r.firstColumnShown, e.r.columns, colour);
}

namespace {

void DrawColumns(Editor& e, int textColumn, int count) {
    DrawBlock(e, e.r.firstLineShown, e.r.rows, textColumn, count, e.r.colour);
}

void DrawWindow(Editor& e) {
    DrawLines(e, e.r.firstLineShown, e.r.rows, e.r.colour);
}

// Scrolls what is still shown after the window moved and writes only what it exposed.
void DrawMoves(Editor& e, int lines, int columns) {
    const EditRecord& r = e.r;
    const int bottom = r.topRow + r.rows - 1, right = r.leftColumn + r.columns - 1;
    if (lines > 0) {
        console::ScrollRectUp(r.topRow, r.leftColumn, bottom, right, lines);
        DrawLines(e, r.firstLineShown + r.rows - lines, lines, r.colour);
    } else if (lines < 0) {
        console::ScrollRectDown(r.topRow, r.leftColumn, bottom, right, -lines);
        DrawLines(e, r.firstLineShown, -lines, r.colour);
    }
    if (columns > 0) {
        console::ScrollRectLeft(r.topRow, r.leftColumn, bottom, right, columns);
        DrawColumns(e, r.firstColumnShown + r.columns - columns, columns);
    } else if (columns < 0) {
        console::ScrollRectRight(r.topRow, r.leftColumn, bottom, right, -columns);
        DrawColumns(e, r.firstColumnShown, -columns);
    }
}

void Draw(Editor& e, int oldFirstLine, int oldFirstColumn) {
    const int lines = e.r.firstLineShown - oldFirstLine;
    const int columns = e.r.firstColumnShown - oldFirstColumn;
    if (!e.redraw && lines == 0 && columns == 0 && e.changedLine == 0) return;
    console::MouseHide();
    if (e.redraw || (lines != 0 && columns != 0) || std::abs(lines) >= e.r.rows ||
        std::abs(columns) >= e.r.columns) {
        DrawWindow(e);
    } else {
        DrawMoves(e, lines, columns);
        if (e.changedLine != 0) DrawLines(e, e.changedLine, 1, e.r.colour);
    }
    console::MouseShow();
}

void KeepCursorVisible(EditRecord& r) {
    if (r.cursorColumn > r.firstColumnShown + r.columns - 1)
        r.firstColumnShown = static_cast<int16_t>(r.cursorColumn - r.columns + 1);
    else if (r.cursorColumn < r.firstColumnShown)
        r.firstColumnShown = static_cast<int16_t>(std::max(1, r.cursorColumn - r.columns + 1));
    if (r.cursorLine > r.firstLineShown + r.rows - 1)
        r.firstLineShown = static_cast<int16_t>(r.cursorLine - r.rows + 1);
    else if (r.cursorLine < r.firstLineShown)
        r.firstLineShown = r.cursorLine;
}

// A line left behind loses the blanks a change left at its end.
void TrimLineLeft(Editor& e) {
    const int line = state.lastEditedLine;
    if (line == 0 || line == e.r.cursorLine) return;
    state.lastEditedLine = 0;
    if (line > e.last || e.text[line].empty() || e.text[line].back() != ' ') return;
    e.text[line].resize(core::TrimmedRight(e.text[line]).size());
    RecountLines(e);
}

void CheckMemory(EditRecord& r) {
    if ((kLineBudget - r.linesInUse) * kLineBytes >= kLowMemoryBytes) return;
    console::PlayTune(kBeepTune);
    r.warning = kWarningMemoryLow;
}

void ClampCursor(Editor& e) {
    e.r.cursorLine = static_cast<int16_t>(std::clamp<int>(e.r.cursorLine, 1, e.last));
    e.r.cursorColumn = static_cast<int16_t>(std::clamp<int>(e.r.cursorColumn, 1, kCursorLimit));
}

// After every key: the cursor in view, the window brought up to date.
void FinishStep(Editor& e, int oldFirstLine, int oldFirstColumn) {
    ClampCursor(e);
    TrimLineLeft(e);
    KeepCursorVisible(e.r);
    Draw(e, oldFirstLine, oldFirstColumn);
    console::Locate(e.r.topRow + e.r.cursorLine - e.r.firstLineShown,
                    e.r.leftColumn + e.r.cursorColumn - e.r.firstColumnShown);
    if (e.textChanged) CheckMemory(e.r);
}

// --- Reading keys and clicks ---

std::string ReadKey(Editor& e) {
    const int16_t code = console::ReadRawKeyNoWait();
    int buttons = 0, presses = 0, x = 0, y = 0;
    console::MouseButtonPresses(1, buttons, presses, x, y);
    e.r.clickCount = static_cast<int16_t>(presses);
    if (presses != 0 || buttons != 0) {
        e.r.clickRow = static_cast<int16_t>(y / state.mouseRowHeight + 1);
        e.r.clickColumn = static_cast<int16_t>(x / kCellWidth + 1);
    }
    return console::KeyText(code);
}

bool MoveToClick(Editor& e) {
    EditRecord& r = e.r;
    if (r.clickCount == 0) return false;
    const int row = r.clickRow - r.topRow, column = r.clickColumn - r.leftColumn;
    if (row < 0 || row >= r.rows || column < 0 || column >= r.columns) return false;
    r.clickCount = 0;
    r.cursorLine = static_cast<int16_t>(row + r.firstLineShown);
    r.cursorColumn = static_cast<int16_t>(column + r.firstColumnShown);
    return true;
}

// One key (empty: none) and the click noted with it; true when the click moved the
// cursor.
bool HandleKey(Editor& e, const std::string& key) {
    const int oldFirstLine = e.r.firstLineShown, oldFirstColumn = e.r.firstColumnShown;
    DispatchKey(e, key);
    const bool clicked = MoveToClick(e);
    FinishStep(e, oldFirstLine, oldFirstColumn);
    return clicked;
}

// --- Actions ---

void Normalise(Editor& e) {
    EditRecord& r = e.r;
    if (r.wrapColumn != 0) r.wrapColumn = std::clamp<int16_t>(r.wrapColumn, 10, kMaxLineLength);
    r.tabWidth = std::max<int16_t>(r.tabWidth, 1);
    r.topRow = static_cast<int16_t>(std::clamp<int>(r.topRow, 1, state.screenRows));
    r.leftColumn = static_cast<int16_t>(std::clamp<int>(r.leftColumn, 1, kScreenColumns));
    r.rows = static_cast<int16_t>(std::clamp<int>(r.rows, 1, state.screenRows - r.topRow + 1));
    r.columns =
        static_cast<int16_t>(std::clamp<int>(r.columns, 1, kScreenColumns + 1 - r.leftColumn));
    r.firstLineShown = static_cast<int16_t>(std::clamp<int>(r.firstLineShown, 1, e.last));
    r.firstColumnShown =
        static_cast<int16_t>(std::clamp<int>(r.firstColumnShown, 1, kMaxLineLength));
    ClampCursor(e);
}

void RestoreScreen() {
    if (!state.screenSaved) return;
    console::RestoreRect(1, 1, state.screenRows, kScreenColumns, state.savedScreen);
    state.savedScreen = console::RectBuffer();
    state.screenSaved = false;
    console::ShowCursor(false);
}

void Initialise(Editor& e) {
    EditRecord& r = e.r;
    int mode = 0, page = 0, pageSize = 0, rows = 0, columns = 0;
    console::VideoModeInfo(mode, page, pageSize, rows, columns);
    state = EditorState{};
    state.screenRows = rows;
    state.mouseRowHeight = rows == 50 && console::DosVersion() >= 1000 ? 7 : 8;
    if (r.insertMode == 0) r.insertMode = -1;
    r.topRow = static_cast<int16_t>(console::CursorRow());
    r.leftColumn = static_cast<int16_t>(console::CursorColumn());
    Normalise(e);
    state.wrapAtReformat = r.wrapColumn;
    console::SaveRect(1, 1, state.screenRows, kScreenColumns, state.savedScreen);
    state.screenSaved = true;
    console::ShowCursor(true);
    console::BlockCursor(Inserting(e));
}

void ShowAfterReformat(Editor& e) {
    e.redraw = true;
    FinishStep(e, e.r.firstLineShown, e.r.firstColumnShown);
}

void RunModal(Editor& e, std::string& key) {
    key.clear();
    for (;;) {
        if (key.size() == 1 && key[0] == key::Esc && state.controlThreshold != 0) {
            RestoreScreen();
            return;
        }
        if (HandleKey(e, key)) {
            key = kClickKey;
            continue;
        }
        key = ReadKey(e);
        if (key.empty() && e.r.clickCount == 0) key = WaitForEditorInput();
    }
}

}  // namespace

}  // namespace editing

using namespace editing;

void EditText(std::vector<std::string>& text, std::string& key, int& action, EditRecord& record) {
    if (text.size() < 2) return;
    Editor e{text, record, static_cast<int>(text.size()) - 1};
    const bool opening = action == kEditModal || action == kEditOpen;
    if (opening)
        Initialise(e);  // the window's corner comes from the cursor first
    else
        Normalise(e);
    switch (action) {
        case kEditModal:
        case kEditOpen:
            RecountLines(e);
            ReformatAll(e);
            ShowAfterReformat(e);
            if (action == kEditModal) return RunModal(e, key);
            break;
        case kEditReformat:
            RecountLines(e);
            ReformatAll(e);
            ShowAfterReformat(e);
            break;
        case kEditReformatHere:
            RecountLines(e);
            if (Wrapping(e)) ReflowFrom(e, record.cursorLine);
            ShowAfterReformat(e);
            break;
        case kEditKey:
            key = HandleKey(e, key) ? kClickKey : ReadKey(e);
            return;
        case kEditClose:
            RestoreScreen();
            action = kEditOpen;
            return;
        default:
            return;
    }
    key.clear();
    action = kEditKey;
}

// Keys already waiting are left for the editor's read (the wait would drop them).
std::string WaitForEditorInput() {
    if (console::KeysWaiting() > 0) return std::string();
    int row = 0, column = 0;
    const int16_t code = console::WaitKeyOrClick(row, column);
    return code >= key::LeftButton ? std::string() : console::KeyText(code);
}

}  // namespace popups
