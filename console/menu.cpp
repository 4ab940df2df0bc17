/*
 * Shows a bar of titles in row 1 with one list open below it, and turns keys and mouse events into
 * a menu number, a choice and a final key. Each pass reads the Alt state, a key and the mouse, and
 * may move the choice, open another list or end with Enter or Esc. Helpers write the caller's menu
 * and choice through references, while screen copies, list geometry and pending mouse or Alt state
 * stay in one shared engine between calls. A caller either hands over control until the end, or
 * starts the bar, calls once per pass and finally asks for it to be closed.
 */
#include "console/menu.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/dates.h"
#include "core/texts.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace console {

namespace {

// The position of a letter gives its menu less one: L opens menu 1, C menu 2. Menu 0 has no letter
// here.
constexpr std::string_view kHotLetters = "LCSOIAUNTE";
constexpr int kClockRow = 22, kClockColour = 64, kShadowColour = 8;
constexpr int kLastRow = 25, kLastColumn = 80;
const std::string kEnter = KeyText(key::Enter), kEsc = KeyText(key::Esc);

// Rows and columns count from 1, so the default 0, 0 matches no cell and the first mouse pass
// counts as a move.
struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

// What the engine keeps between calls.
struct Engine {
    int rowHeight = 8;  // mouse units per cell row
    RectBuffer bar;     // row 1 as it was before the bar
    bool barSaved = false;
    // The open menu: its title cells and its list (width 0: no list).
    int openMenu = -1;
    // Kept so that the title can be given back the bar's colour when another menu opens.
    int titleLeft = 0, titleRight = 0;
    int left = 0, right = 0, width = 0, items = 0;
    bool anyAvailable = false;
    int painted = 0;   // the item shown in the selected colour
    RectBuffer under;  // the screen under the list
    // The rectangle must stay the one that was saved, even if a redraw lays the list out
    // differently.
    int underLeft = 0, underBottom = 0, underRight = 0;
    bool underSaved = false;
    Cell mouse;
    // A press was handled and its release is still to come.
    bool mousePending = false;
    bool altSeen = false;   // an Alt key was seen held
    bool altChose = false;  // an Alt+letter found an item: releasing Alt chooses it
};

Engine engine;

// One call's arguments.
struct Menu {
    // The menu and choice are the caller's own variables: an assignment in a helper is visible to
    // the caller at once.
    const MenuTable& table;
    const MenuStatus& status;
    const MenuColours& colours;
    int& menu;
    int& choice;
};

int TitleLength(const Menu& m, int column) {
    return static_cast<int>(m.table.At(0, column).size());
}

// A title's cells: one blank on each side of its text.
int TitleLeft(const Menu& m, int column) {
    int left = 1;
    for (int c = 0; c < column; ++c) left += TitleLength(m, c) + 2;
    return left;
}

// The title whose cells hold the column, -1 right of the last one.
int TitleAt(const Menu& m, int column) {
    // The table's columns value is the last title's index, not a count, so loops over titles
    // include it.
    for (int c = 0; c <= m.table.columns; ++c) {
        const int left = TitleLeft(m, c);
        if (column >= left && column <= left + TitleLength(m, c) + 1) return c;
    }
    return -1;
}

const std::string& Item(const Menu& m, int row) {
    return m.table.At(row, m.menu);
}

// Row 0, separators, rows past the list's end and items with a nonzero status are refused. It
// relies on the item count of the open list, so OpenList must have counted first.
bool Selectable(const Menu& m, int row) {
    return row >= 1 && row <= engine.items && Item(m, row) != "-" && m.status.At(row, m.menu) == 0;
}

int FirstSelectable(const Menu& m) {
    for (int row = 1; row <= engine.items; ++row)
        if (Selectable(m, row)) return row;
    return 0;
}

int LastSelectable(const Menu& m) {
    for (int row = engine.items; row >= 1; --row)
        if (Selectable(m, row)) return row;
    return 0;
}

bool ListUsable() {
    return engine.width > 0 && engine.anyAvailable;
}

// Rows below the screen are dropped, so a list that is too long loses its lower part.
void DirectAt(const std::string& text, int colour, int row, int column) {
    if (row <= kLastRow) WriteTextDirect(text, colour, -DetectDisplay(), row, column);
}

void TintClipped(int top, int left, int bottom, int right, int colour) {
    bottom = std::min(bottom, kLastRow);
    right = std::min(right, kLastColumn);
    if (top <= bottom && left <= right) TintRect(top, left, bottom, right, colour);
}

void DrawBar(const Menu& m) {
    // The row must be saved before the bar is written over it; CloseMenus puts it back from this
    // copy.
    SaveRect(1, 1, 1, kLastColumn, engine.bar);
    engine.barSaved = true;
    std::string bar(kLastColumn, ' ');
    for (int c = 0; c <= m.table.columns; ++c) {
        const std::string& title = m.table.At(0, c);
        // TitleLeft counts from 1 and the string from 0, so using it as an index skips the leading
        // blank: 1 addresses column 2.
        const int at = TitleLeft(m, c);  // the title's text follows the blank at its left
        for (int i = 0; i < TitleLength(m, c) && at + i < kLastColumn; ++i) bar[at + i] = title[i];
    }
    const int row = CursorRow(), column = CursorColumn();
    Locate(1, 1);
    WriteTextMouseSafe(bar, m.colours.bar);
    Locate(row, column);
}

void Initialise(const Menu& m) {
    DrawBar(m);
    int mode = 0, page = 0, pageSize = 0, rows = 25, columns = 80;
    VideoModeInfo(mode, page, pageSize, rows, columns);
    MouseLimitCells(1, 1, rows, kLastColumn);
    // MouseCell divides by this height, so it has to be set before the first mouse pass.
    engine.rowHeight = rows > 43 && DosVersion() == 1000 ? 7 : 8;
}

// The flag makes a second call harmless: nothing is restored unless a list was saved since the
// last restore.
void RestoreUnderList() {
    if (engine.underSaved)
        RestoreRect(2, engine.underLeft, engine.underBottom, engine.underRight, engine.under);
    engine.underSaved = false;
    engine.under.clear();
}

// Item n stands on screen row n + 2, below the bar and the top frame. The right value is the blank
// before the right frame, not the frame itself: left 7 and width 10 give right 19, the frame in
// column 20 and the shadow in 21 and 22.
void DrawList(const Menu& m) {
    const int left = engine.left, right = engine.right, width = engine.width;
    const int colour = m.colours.frame;
    MouseHide();
    DirectAt("\xd5" + std::string(width + 2, '\xcd') + "\xb8", colour, 2, left);
    for (int row = 1; row <= engine.items; ++row) {
        const std::string& item = Item(m, row);
        if (item == "-") {
            DirectAt("\xc3" + std::string(width + 2, '\xc4') + "\xb4", colour, row + 2, left);
            continue;
        }
        std::string text = item;
        text.resize(width, ' ');
        DirectAt("\xb3 ", colour, row + 2, left);
        DirectAt(text, m.status.At(row, m.menu) ? m.colours.disabled : m.colours.item, row + 2,
                 left + 2);
        DirectAt(" \xb3", colour, row + 2, right);
    }
    DirectAt("\xc0" + std::string(width + 2, '\xc4') + "\xd9", colour, engine.items + 3, left);
    MouseShow();
    if (right + 2 < kLastColumn)
        TintClipped(3, right + 2, engine.items + 4, right + 3, kShadowColour);
    TintClipped(engine.items + 4, left + 2, engine.items + 4, right + 1, kShadowColour);
}

// Opens the list of m.menu; redraw (action 2) neither restores nor saves the screen.
void OpenList(const Menu& m, bool redraw) {
    if (engine.openMenu >= 0) {
        if (!redraw) RestoreUnderList();
        // Must come before the title columns are overwritten below, or the old title would keep
        // its highlight.
        TintClipped(1, engine.titleLeft, 1, engine.titleRight, m.colours.bar);
    }
    engine.openMenu = m.menu;
    engine.titleLeft = TitleLeft(m, m.menu);
    engine.titleRight = engine.titleLeft + TitleLength(m, m.menu) + 1;
    // The bar's background becomes the text colour, brightened: 112 gives 112 / 16 + 8 = 15.
    TintClipped(1, engine.titleLeft, 1, engine.titleRight, m.colours.bar / 16 + 8);

    engine.items = 0;
    engine.width = 0;
    // The first empty text ends the list, even if later rows hold text. This also ensures that a
    // counted item has a first character to compare in FindLetter.
    while (engine.items < m.table.rows && !Item(m, engine.items + 1).empty()) {
        ++engine.items;
        engine.width = std::max(engine.width, static_cast<int>(Item(m, engine.items).size()));
    }
    // A choice passed in survives if it can be selected; otherwise the first selectable item is
    // taken, or 0 if there is none.
    if (!Selectable(m, m.choice)) m.choice = 0;
    const int first = FirstSelectable(m);
    engine.anyAvailable = first != 0;
    if (m.choice == 0) m.choice = first;
    // Nothing in the new list is highlighted yet, and row 0 keeps ShowChoice from recolouring an
    // old position.
    engine.painted = 0;
    if (engine.width == 0) return;

    engine.left = engine.titleLeft;
    // Moves a list that would reach the right edge so that its frame ends in column 80: title
    // column 60 and width 20 give left 57, and 57 + 20 + 3 = 80.
    if (engine.left + engine.width + 3 >= kLastColumn) engine.left = 77 - engine.width;
    engine.left = std::max(engine.left, 1);
    engine.right = engine.left + engine.width + 2;
    if (!redraw) {
        engine.underLeft = engine.left;
        // The saved area takes in the shadow, one row below the frame and two columns to its
        // right, cut at the screen edges.
        engine.underBottom = std::min(engine.items + 4, kLastRow);
        engine.underRight = std::min(engine.right + 3, kLastColumn);
        SaveRect(2, engine.underLeft, engine.underBottom, engine.underRight, engine.under);
        engine.underSaved = true;
    }
    DrawList(m);
}

void PaintItem(int row, int colour) {
    TintClipped(row + 2, engine.left + 1, row + 2, engine.right, colour);
}

// Takes the highlight off the item painted last before setting the new one. With choice 0 it only
// removes the old highlight.
void ShowChoice(const Menu& m) {
    if (!ListUsable()) return;
    if (Selectable(m, engine.painted)) PaintItem(engine.painted, m.colours.item);
    if (Selectable(m, m.choice)) PaintItem(m.choice, m.colours.selected);
    engine.painted = m.choice;
    Locate(m.choice + 2, engine.left + 1);
}

void CloseMenus() {
    RestoreUnderList();
    if (engine.barSaved) RestoreRect(1, 1, 1, kLastColumn, engine.bar);
    engine.barSaved = false;
    engine.bar.clear();
    // Tells the next OpenList that no title is highlighted and no list needs restoring.
    engine.openMenu = -1;
}

void ShowClock() {
    platform::Clock* clock = platform::Devices().clock;
    if (!clock) return;
    const core::CivilTime now = clock->Now();
    WriteTextAt(core::DateText10(now), kClockRow, 2, kClockColour);
    WriteTextAt(" ", kClockRow, 71, kClockColour);
    WriteTextAt(core::TimeText(now), kClockRow, 72, kClockColour);
}

// An idle pass of the modal mode sleeps until the clock's next second, or input.
int ClockWaitMs() {
    platform::Clock* clock = platform::Devices().clock;
    // At 250 ms into a second the wait is 750 ms, so the displayed time changes on the second.
    return clock ? 1000 - clock->MillisecondsIntoSecond() : platform::kUntilInput;
}

// --- mouse ---

bool OnItem(const Cell& at) {
    return engine.width > 0 && at.row - 2 >= 1 && at.row - 2 <= engine.items &&
           at.column > engine.left && at.column < engine.right;
}

// The left button held over a cell.
void PointAt(const Menu& m, const Cell& at) {
    engine.mousePending = true;
    if (OnItem(at)) {
        // A row that cannot be selected leaves the choice as it was, whereas a cell outside the
        // list clears it.
        if (Selectable(m, at.row - 2)) m.choice = at.row - 2;
        return;
    }
    m.choice = 0;
    if (at.row != 1) return;
    const int title = TitleAt(m, at.column);
    if (title >= 0 && title != m.menu) {
        m.menu = title;
        OpenList(m, false);
        // OpenList has preselected an item, but the pointer is still on the title, so the choice
        // is cleared again.
        m.choice = 0;
    }
}

// The left button let go over a cell.
void ReleaseAt(const Menu& m, const Cell& at, std::string& key) {
    // Letting go on an item with a choice acts as Enter. On the bar it does so only if the list
    // offers nothing to select; otherwise the first item is highlighted and the list stays open.
    // Elsewhere the menu just remains.
    engine.mousePending = false;
    if (OnItem(at)) {
        if (m.choice != 0) key = kEnter;
    } else if (at.row == 1) {
        if (!ListUsable()) {
            key = kEnter;
        } else {
            m.choice = FirstSelectable(m);
            ShowChoice(m);
        }
    }
}

// Holds the pass until the right button is up, so the press that gave Esc is not seen as held by a
// following pass.
void WaitRightRelease() {
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        MouseState(x, y, buttons);
        if (!(buttons & 2)) return;
        platform::PumpInput(platform::kUntilInput, platform::WaitKind::User);
    }
}

// Mouse units count from 0 and cells from 1: x = 16 gives column 3.
Cell MouseCell(int x, int y) {
    return {y / engine.rowHeight + 1, x / 8 + 1};
}

// The terminal may report a press and its release together, so a press is also
// taken when the button is already up again, and a pointer that reached another
// cell with the button held counts as held there before it was let go.
bool MousePass(const Menu& m, std::string& key) {
    int held = 0, presses = 0, pressX = 0, pressY = 0;
    MouseButtonPresses(1, held, presses, pressX, pressY);
    int rightHeld = 0, rightPresses = 0, rightX = 0, rightY = 0;
    MouseButtonPresses(2, rightHeld, rightPresses, rightX, rightY);
    int x = 0, y = 0, buttons = 0;
    MouseState(x, y, buttons);
    const Cell now = MouseCell(x, y);
    const bool moved = now != engine.mouse;
    bool pointed = false;
    if (presses > 0 && (buttons == 1 || buttons == 0)) {
        const Cell pressed = MouseCell(pressX, pressY);
        PointAt(m, pressed);
        // The pointer may have moved on since the press, so the cell it reached is handled as a
        // drag.
        if (now != pressed) PointAt(m, now);
        pointed = true;
    } else if (buttons == 1 && moved) {
        PointAt(m, now);
        pointed = true;
    } else if ((buttons & 2) || rightPresses > 0) {
        key = kEsc;
        WaitRightRelease();
    }
    // Evaluated after PointAt, which sets the pending flag, so a press and release seen in one
    // pass still count as a click.
    const bool released = buttons == 0 && engine.mousePending;
    if (released && moved && !pointed) {
        PointAt(m, now);
        pointed = true;
    }
    // The highlight must be drawn before the release is handled, as that may end the call.
    if (pointed) ShowChoice(m);
    if (released) ReleaseAt(m, now, key);
    engine.mouse = now;
    return presses > 0 || rightPresses > 0 || moved || released;
}

// --- keys ---

int FindLetter(const Menu& m, char letter) {
    // Searches below the choice first, then the whole list, so repeating a letter cycles: with
    // Save, Send and Sort and choice 1, S gives 2, then 3, then 1.
    for (int from : {m.choice + 1, 1})
        for (int row = from; row <= engine.items; ++row)
            if (Selectable(m, row) && Item(m, row)[0] == letter) return row;
    return 0;
}

// Skips items that cannot be selected and wraps at both ends: of four items with the last
// disabled, Down from 3 goes to 1. The step limit ends the search if none qualifies, keeping the
// choice.
int StepChoice(const Menu& m, int step) {
    int row = m.choice;
    for (int n = 0; n < engine.items; ++n) {
        row += step;
        if (row < 1) row = engine.items;
        if (row > engine.items) row = 1;
        if (Selectable(m, row)) return row;
    }
    return m.choice;
}

void OpenMenu(const Menu& m, int menu) {
    // Only a change of menu drops the choice; reopening the same one keeps it.
    if (menu != m.menu) m.choice = 0;
    m.menu = menu;
    OpenList(m, false);
}

// Alt+key: the key's letter, which opens the menu of that hot letter.
void AltKey(const Menu& m, std::string& key) {
    const char letter = key::AltCharacter(KeyCode(key));
    key = letter ? std::string(1, letter) : std::string();
    const size_t hot = key.empty() ? std::string_view::npos : kHotLetters.find(key[0]);
    // A letter without a menu, or with one beyond the table, opens menu 0. The letter stays in
    // key, so Pass then searches the opened list for it.
    int menu = hot == std::string_view::npos ? 0 : static_cast<int>(hot) + 1;
    if (menu > m.table.columns) menu = 0;
    OpenMenu(m, menu);
}

// The choice is shown whether the letter moved it or not: an Alt+letter has just
// opened a list whose choice nothing has painted yet.
void LetterSearch(const Menu& m, char typed, bool altHeld) {
    const char letter = core::UpperCase(typed);
    const int found = typed == '-' || !ListUsable() ? 0 : FindLetter(m, letter);
    if (found != 0) {
        m.choice = found;
        if (altHeld) engine.altChose = true;
    }
    ShowChoice(m);
}

void CursorKey(const Menu& m, int16_t code) {
    // Adding the count before subtracting 1 avoids a negative remainder: with 5 menus, Left from 0
    // gives (0 + 5 - 1) % 5 = 4.
    const int menus = m.table.columns + 1;
    switch (code) {
        case key::Up:
        case key::Down:
            if (ListUsable()) m.choice = StepChoice(m, code == key::Up ? -1 : 1);
            break;
        case key::Home:
            if (ListUsable()) m.choice = FirstSelectable(m);
            break;
        case key::End:
            if (ListUsable()) m.choice = LastSelectable(m);
            break;
        case key::Left:
            OpenMenu(m, (m.menu + menus - 1) % menus);
            break;
        case key::Right:
            OpenMenu(m, (m.menu + 1) % menus);
            break;
        default:
            return;
    }
    ShowChoice(m);
}

struct PassResult {
    bool ended = false;  // Enter or Esc
    bool busy = false;   // something happened: the next pass follows at once
};

PassResult Pass(const Menu& m, std::string& key) {
    ShowClock();
    // Must come just before the key is taken: it reads the terminal, and TakeTypedKey then takes
    // only what was read, so the key and its Alt state belong together.
    const bool altHeld = AltKeyDown() != 0;
    if (altHeld) engine.altSeen = true;
    key = KeyText(TakeTypedKey());
    PassResult result;
    // A held Alt counts as activity, so the modal loop keeps passing instead of sleeping and
    // notices the release.
    result.busy = !key.empty() || altHeld;
    if (!altHeld && engine.altSeen && engine.altChose) {
        key = kEnter;
        engine.altSeen = engine.altChose = false;
    }
    if (MousePresent() && MousePass(m, key)) result.busy = true;
    // Has to precede the tests below: it turns the two-character Alt key into a single letter,
    // which then goes to LetterSearch in the newly opened menu.
    if (key.size() == 2 && altHeld) AltKey(m, key);
    if (key == kEnter || key == kEsc) {
        result.ended = true;
    } else if (key.size() == 1) {
        LetterSearch(m, key[0], altHeld);
    } else if (key.size() == 2) {
        CursorKey(m, KeyCode(key));
    }
    return result;
}

}  // namespace

// Action 0 runs until Enter or Esc and then removes the menu. Other actions make one pass and
// return 3 to continue or 4 when ended, leaving the menu on screen until a call with 5. After an
// end the caller must look at key, since Esc leaves menu and choice at their last values, and
// Enter can come with choice 0 from a menu without usable items. The text cursor is left hidden.
void MenuBarSelect(const MenuTable& table, const MenuStatus& status, int& menu, int& choice,
                   std::string& key, int& action, const MenuColours& colours) {
    const Menu m{table, status, colours, menu, choice};
    ShowCursor(false);
    // A call after an ended one starts over with a freshly drawn bar.
    if (action == 4) action = 1;
    switch (action) {
        case 5:
            CloseMenus();
            return;
        case 0:
        case 1:
            Initialise(m);
            OpenList(m, false);
            break;
        case 2:
            OpenList(m, true);
            break;
        default:
            // Between passes the caller may set another menu, whose list is then opened here.
            if (menu != engine.openMenu) OpenList(m, false);
            break;
    }
    ShowChoice(m);
    for (;;) {
        const PassResult pass = Pass(m, key);
        if (action != 0) {
            action = pass.ended ? 4 : 3;
            return;
        }
        if (pass.ended) {
            CloseMenus();
            return;
        }
        if (!pass.busy) platform::PumpInput(ClockWaitMs(), platform::WaitKind::User);
    }
}

// Forgets the saved screen parts without restoring them; a menu still on screen stays there and
// can no longer be removed by action 5.
void ResetMenuEngine() {
    engine = Engine{};
}

}  // namespace console
