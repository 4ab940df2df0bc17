#include "repairtips/pull_down_menu.h"

#include <algorithm>

#include "console/console.h"
#include "console/keys.h"
#include "core/texts.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace repairtips {

namespace {

namespace key = console::key;

constexpr int kLastRow = 25, kLastColumn = 80;
constexpr int kFirstTitleColumn = 4;
constexpr int kCellWidth = 8;  // mouse units

enum class Outcome { Open, Chosen, Escaped };

struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};

// One run of the menu: where it stands, the open list and what lies under it.
struct Menu {
    const MenuTable& table;
    const MenuStatus& status;
    const MenuColours& colours;
    int column = 0;  // the open title
    int item = 0;    // the current item, 0 for none
    int left = 0;    // the list's blank before the item texts; the frame is one left of it
    int width = 0;   // of the widest item
    int items = 0;   // 0: the title has no list
    console::RectBuffer bar{}, under{};
    int underRight = 0;
    int rowHeight = 8;  // mouse units
    Cell pointer{};
    int buttons = 0;
    bool pressed = false;  // the left button went down and is not yet let go
};

int LastColumn(const Menu& m) {
    return static_cast<int>(m.table[0].size()) - 1;
}

const std::string& Text(const Menu& m, int row, int column) {
    static const std::string kNone;
    return row < static_cast<int>(m.table.size()) ? m.table[row][column] : kNone;
}

int HotPosition(const Menu& m, int row, int column) {
    return (m.status[row][column] >> 8) & 0xFF;
}

bool Unavailable(const Menu& m, int row) {
    return (m.status[row][m.column] & 0xFF) != 0;
}

int TitleLength(const Menu& m, int column) {
    return static_cast<int>(Text(m, 0, column).size());
}

// The column of a title's first character; an empty title takes no room.
int TitleColumn(const Menu& m, int column) {
    int at = kFirstTitleColumn;
    for (int before = 0; before < column; ++before) {
        if (TitleLength(m, before) > 0) at += TitleLength(m, before) + 2;
    }
    return at;
}

// The title under a column of the bar, -1 for none.
int TitleAt(const Menu& m, int screenColumn) {
    for (int column = 0; column <= LastColumn(m); ++column) {
        const int first = TitleColumn(m, column);
        if (screenColumn >= first && screenColumn < first + TitleLength(m, column)) return column;
    }
    return -1;
}

void PaintHotLetter(const Menu& m, int row, int column, int screenRow, int textColumn, int colour) {
    const int hot = HotPosition(m, row, column);
    if (hot < static_cast<int>(Text(m, row, column).size())) {
        console::TintRect(screenRow, textColumn + hot, screenRow, textColumn + hot, colour);
    }
}

void PaintTitle(const Menu& m, bool open) {
    const int length = TitleLength(m, m.column);
    if (length == 0) return;
    const int first = TitleColumn(m, m.column);
    console::TintRect(1, first, 1, first + length - 1, open ? m.colours.highlight : m.colours.bar);
    if (!open) PaintHotLetter(m, 0, m.column, 1, first, m.colours.hot);
}

void DrawBar(Menu& m) {
    console::SaveRect(1, 1, 1, kLastColumn, m.bar);
    std::string bar(kLastColumn, ' ');
    for (int column = 0; column <= LastColumn(m); ++column) {
        const std::string& title = Text(m, 0, column);
        const size_t at = TitleColumn(m, column) - 1;
        if (at < bar.size()) bar.replace(at, title.size(), title);
    }
    bar.resize(kLastColumn);
    console::WriteTextAt(bar, 1, 1, m.colours.bar);
    for (int column = 0; column <= LastColumn(m); ++column) {
        PaintHotLetter(m, 0, column, 1, TitleColumn(m, column), m.colours.hot);
    }
}

bool IsSeparator(const Menu& m, int item) {
    return Text(m, item, m.column) == "-";
}

// An item the highlight can stand on.
bool OnItem(const Menu& m, int item) {
    return item >= 1 && item <= m.items && !IsSeparator(m, item);
}

bool Choosable(const Menu& m, int item) {
    return OnItem(m, item) && !Unavailable(m, item);
}

int FirstOrLast(const Menu& m, bool last) {
    for (int n = 0; n < m.items; ++n) {
        const int item = last ? m.items - n : n + 1;
        if (OnItem(m, item)) return item;
    }
    return 0;
}

void PaintItem(const Menu& m, int item, bool current) {
    if (!OnItem(m, item)) return;
    const int colour = current                ? m.colours.highlight
                       : Unavailable(m, item) ? m.colours.unavailable
                                              : m.colours.bar;
    console::TintRect(item + 2, m.left, item + 2, m.left + m.width + 1, colour);
    PaintHotLetter(m, item, m.column, item + 2, m.left + 1,
                   current ? m.colours.hotHighlight : m.colours.hot);
}

void MoveTo(Menu& m, int item) {
    PaintItem(m, m.item, false);
    m.item = item;
    PaintItem(m, m.item, true);
}

void DrawList(const Menu& m) {
    const int left = m.left, right = m.left + m.width + 1;
    console::DrawFrame(2, left - 1, m.items + 3, right + 1, 1, m.colours.bar);
    for (int item = 1; item <= m.items; ++item) {
        if (IsSeparator(m, item)) {
            console::WriteTextAt("\xc3" + std::string(m.width + 2, '\xc4') + "\xb4", item + 2,
                                 left - 1, m.colours.bar);
            continue;
        }
        std::string text = " " + Text(m, item, m.column);
        text.resize(m.width + 2, ' ');
        console::WriteTextAt(text, item + 2, left,
                             Unavailable(m, item) ? m.colours.unavailable : m.colours.bar);
        PaintHotLetter(m, item, m.column, item + 2, left + 1, m.colours.hot);
    }
    if (right + 3 <= kLastColumn) {
        console::TintRect(3, right + 2, m.items + 4, right + 3, m.colours.shadow);
    }
    console::TintRect(m.items + 4, left + 1, m.items + 4, right + 1, m.colours.shadow);
}

// Opens the list of m.column on item (the first item when that is none of its own).
void OpenList(Menu& m, int item) {
    PaintTitle(m, true);
    m.items = 0;
    m.width = 0;
    while (!Text(m, m.items + 1, m.column).empty()) {
        ++m.items;
        m.width = std::max(m.width, static_cast<int>(Text(m, m.items, m.column).size()));
    }
    m.item = 0;
    if (m.items == 0) return;
    m.left = TitleColumn(m, m.column) - 1;
    if (m.left + m.width + 2 > kLastColumn) m.left = kLastColumn - 2 - m.width;
    m.underRight = std::min(m.left + m.width + 4, kLastColumn);
    console::SaveRect(2, m.left - 1, m.items + 4, m.underRight, m.under);
    DrawList(m);
    MoveTo(m, OnItem(m, item) ? item : FirstOrLast(m, false));
}

void CloseList(Menu& m) {
    if (m.items > 0) console::RestoreRect(2, m.left - 1, m.items + 4, m.underRight, m.under);
    PaintTitle(m, false);
    m.items = 0;
}

void OpenColumn(Menu& m, int column, int item) {
    CloseList(m);
    m.column = column;
    OpenList(m, item);
}

// --- keys ---

// Up and Down step over separators and wrap at the ends.
int Step(const Menu& m, int direction) {
    int item = m.item;
    for (int n = 0; n < m.items; ++n) {
        item += direction;
        if (item < 1) item = m.items;
        if (item > m.items) item = 1;
        if (OnItem(m, item)) return item;
    }
    return m.item;
}

// The first choosable item after the current one, wrapping once, whose hot letter is
// the letter; 0 for none.
int FindHotLetter(const Menu& m, char letter) {
    for (int from : {m.item + 1, 1}) {
        for (int item = from; item <= m.items; ++item) {
            const std::string& text = Text(m, item, m.column);
            const int hot = HotPosition(m, item, m.column);
            if (Choosable(m, item) && hot < static_cast<int>(text.size()) && text[hot] == letter) {
                return item;
            }
        }
    }
    return 0;
}

// The letter of a typed character or an Alt+letter, 0 for other keys.
char Letter(int16_t key) {
    if (key >= 32 && key <= 255) return static_cast<char>(key);
    const char alt = key::AltCharacter(key);
    return alt >= 'A' && alt <= 'Z' ? alt : 0;
}

Outcome HandleKey(Menu& m, int16_t key) {
    const int columns = LastColumn(m) + 1;
    switch (key) {
        case key::Esc:
            return Outcome::Escaped;
        case key::Enter:
            return m.items == 0 || Choosable(m, m.item) ? Outcome::Chosen : Outcome::Open;
        case key::Up:
        case key::Down:
            if (m.items > 0) MoveTo(m, Step(m, key == key::Up ? -1 : 1));
            return Outcome::Open;
        case key::Home:
        case key::End:
            if (m.items > 0) MoveTo(m, FirstOrLast(m, key == key::End));
            return Outcome::Open;
        case key::Left:
        case key::Right:
            OpenColumn(m, (m.column + (key == key::Left ? columns - 1 : 1)) % columns, 0);
            return Outcome::Open;
        default:
            break;
    }
    const char letter = Letter(key);
    if (letter == 0 || letter == '-') return Outcome::Open;
    const int found = FindHotLetter(m, core::UpperCase(letter));
    if (found == 0) return Outcome::Open;
    MoveTo(m, found);
    return Outcome::Chosen;
}

// --- mouse ---

Cell MouseCell(const Menu& m, int x, int y) {
    return {y / m.rowHeight + 1, x / kCellWidth + 1};
}

bool InList(const Menu& m, const Cell& at) {
    return m.items > 0 && at.row >= 3 && at.row <= m.items + 2 && at.column >= m.left &&
           at.column <= m.left + m.width + 1;
}

// The left button held over a cell: an item becomes current, a title opens. Anywhere
// else, the bar too, no item is current, so that letting go on a title highlights its
// first item afresh.
void PointAt(Menu& m, const Cell& at) {
    if (InList(m, at)) {
        if (OnItem(m, at.row - 2)) MoveTo(m, at.row - 2);
        return;
    }
    const int title = at.row == 1 ? TitleAt(m, at.column) : -1;
    if (title >= 0 && title != m.column) OpenColumn(m, title, 0);
    MoveTo(m, 0);
}

// The left button let go over a cell. Outside the list and the bar it is Esc.
Outcome ReleaseAt(Menu& m, const Cell& at) {
    if (InList(m, at)) return Choosable(m, at.row - 2) ? Outcome::Chosen : Outcome::Open;
    if (at.row != 1) return Outcome::Escaped;
    if (m.items == 0) return TitleAt(m, at.column) == m.column ? Outcome::Chosen : Outcome::Open;
    if (m.item == 0) MoveTo(m, FirstOrLast(m, false));
    return Outcome::Open;
}

void WaitRightRelease() {
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        console::MouseState(x, y, buttons);
        if ((buttons & 2) == 0) return;
        platform::PumpInput(platform::kUntilInput, platform::WaitKind::User);
    }
}

// A press and its release may both have arrived since the last pass. busy is set when
// the mouse did anything, so that the next pass follows at once.
Outcome MousePass(Menu& m, bool& busy) {
    int held = 0, presses = 0, pressX = 0, pressY = 0;
    console::MouseButtonPresses(1, held, presses, pressX, pressY);
    int rightHeld = 0, rightPresses = 0, rightX = 0, rightY = 0;
    console::MouseButtonPresses(2, rightHeld, rightPresses, rightX, rightY);
    int x = 0, y = 0, buttons = 0;
    console::MouseState(x, y, buttons);
    const Cell now = MouseCell(m, x, y);
    busy = busy || presses > 0 || rightPresses > 0 || buttons != m.buttons || now != m.pointer;
    m.buttons = buttons;
    if (rightPresses > 0 || (buttons & 2)) {
        WaitRightRelease();
        return Outcome::Escaped;
    }
    if (presses > 0) {
        m.pointer = MouseCell(m, pressX, pressY);
        PointAt(m, m.pointer);
        m.pressed = true;
    }
    if (m.pressed && now != m.pointer) PointAt(m, now);
    m.pointer = now;
    if (!m.pressed || (buttons & 1)) return Outcome::Open;
    m.pressed = false;
    return ReleaseAt(m, now);
}

void Start(Menu& m, int item) {
    int mode = 0, page = 0, pageSize = 0, rows = kLastRow, columns = kLastColumn;
    console::VideoModeInfo(mode, page, pageSize, rows, columns);
    console::MouseLimitCells(1, 1, rows, kLastColumn);
    m.rowHeight = rows > 43 && console::DosVersion() > 999 ? 7 : 8;
    // Presses made before the menu opened are not meant for it.
    int state = 0, presses = 0, x = 0, y = 0;
    console::MouseButtonPresses(1, state, presses, x, y);
    console::MouseButtonPresses(2, state, presses, x, y);
    console::MouseState(x, y, m.buttons);
    m.pointer = MouseCell(m, x, y);
    DrawBar(m);
    OpenList(m, item);
}

}  // namespace

void PullDownMenu(const MenuTable& table, const MenuStatus& status, const MenuColours& colours,
                  int& column, int& item, int16_t& key) {
    Menu m{table, status, colours};
    m.column = std::clamp(column, 0, LastColumn(m));
    Start(m, item);
    Outcome outcome = Outcome::Open;
    while (outcome == Outcome::Open) {
        const int16_t typed = console::ReadRawKeyNoWait();
        bool busy = typed != 0;
        if (typed != 0) outcome = HandleKey(m, typed);
        if (outcome == Outcome::Open && console::MousePresent()) outcome = MousePass(m, busy);
        if (outcome == Outcome::Open && !busy && platform::Keyboard().keys.empty()) {
            platform::PumpInput(platform::kUntilInput, platform::WaitKind::User);
        }
    }
    CloseList(m);
    console::RestoreRect(1, 1, 1, kLastColumn, m.bar);
    column = m.column;
    item = m.item;
    key = outcome == Outcome::Chosen ? key::Enter : key::Esc;
}

}  // namespace repairtips
