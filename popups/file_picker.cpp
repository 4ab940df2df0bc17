/*
 * Takes a file specification from a one-line field on the bottom row, shows the matching names in
 * a scrolling window, and returns one name as a string. PickFile runs the steps in order:
 * animation, entry, count, list, report. If nothing matches, the typed text itself is the result
 * and the list is skipped. The field editor and the list share one shape: a local state struct, a
 * loop that repaints and reads a key, and a key handler whose result decides whether the loop goes
 * on. The key that ends a loop goes back to the caller as a number, negative for extended keys.
 */
#include "popups/file_picker.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"

namespace popups {

namespace {

namespace key = console::key;

constexpr int kFirstPrintable = 32;
constexpr int kScreenColumns = platform::TextDisplay::kColumns;

// A name cut to fit its place ends in this mark.
constexpr char kCutMark = '\xaf';

// The result is a view into the argument's characters, so it is valid only while the caller's
// string lives and stays unchanged.
std::string_view RightTrimmed(std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// The name in exactly width cells: blank-padded, or cut with the mark.
std::string Fitted(std::string_view name, int width) {
    // Trimming comes first so that padding never counts as length: a short name in a 255-blank
    // element is not cut. With width 12, "longfilename.pad" becomes "longfilenam" plus the mark.
    // The width must be at least 1.
    std::string shown(RightTrimmed(name));
    if (static_cast<int>(shown.size()) > width) {
        shown.resize(width - 1);
        shown += kCutMark;
    }
    shown.resize(width, ' ');
    return shown;
}

// --- EditScreenField ---

struct ScreenField {
    std::string cells;  // what the field's cells hold
    std::string original;
    int row = 0, left = 0;
    int shown = 0;     // cells of the field that lie on the screen
    int scrolled = 0;  // field cells scrolled off to the left
    int position = 1;  // 1-based within the field
    bool insert = false;
    bool numbersOnly = false, upperCase = false;

    int Width() const { return static_cast<int>(cells.size()); }
};

// Judges single characters, not the number they form: "1-2E" passes too, so a caller must still
// check the finished text.
bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

// Cells from the left edge to the last non-blank one.
int UsedLength(const ScreenField& f) {
    return static_cast<int>(RightTrimmed(f.cells).size());
}

// Scrolls only as far as needed to keep the cursor in view. With 16 cells shown, position 17
// raises scrolled from 0 to 1, and going back to 16 leaves it at 1. As position stays within 1 to
// Width(), scrolled never goes negative and the shown cells never run past the end of the field.
void Paint(ScreenField& f, int colour) {
    f.scrolled = std::clamp(f.scrolled, f.position - f.shown, f.position - 1);
    console::WriteTextAt(std::string_view(f.cells).substr(f.scrolled, f.shown), f.row, f.left,
                         colour);
    console::Locate(f.row, f.left + f.position - 1 - f.scrolled);
}

// The blank pushed at the end keeps the number of cells constant; Width() and the scrolling rely
// on that.
void DeleteAtPosition(ScreenField& f) {
    f.cells.erase(f.position - 1, 1);
    f.cells.push_back(' ');
}

// True when the character ends the field (typed into its last cell).
bool TypeCharacter(ScreenField& f, char c) {
    if (f.numbersOnly && !IsNumberCharacter(c)) return false;
    if (f.upperCase) c = core::UpperCase(c);
    // Insert mode shifts the rest right and drops the last cell, so the width stays the same. The
    // assignment below serves overwrite mode and merely repeats the character in insert mode.
    if (f.insert) {
        f.cells.insert(f.position - 1, 1, c);
        f.cells.pop_back();
    }
    f.cells[f.position - 1] = c;
    if (f.position == f.Width()) return true;
    ++f.position;
    return false;
}

// True when the extended key ends the field.
bool ExtendedKey(ScreenField& f, int16_t key) {
    // The parameter does not hide the namespace alias of the same name, because a name before ::
    // is looked up only among namespaces, types and templates.
    switch (key) {
        case key::Left:
            if (f.position == 1) return true;
            --f.position;
            return false;
        case key::Right:
            if (f.position == f.Width()) return true;
            ++f.position;
            return false;
        case key::Home:
            f.position = 1;
            return false;
        case key::End:
            // Goes one past the last non-blank cell: "ab c" in a wide field gives position 5. A
            // blank field gives 1, and a full one stays on its last cell.
            f.position = std::clamp(UsedLength(f) + 1, 1, f.Width());
            return false;
        case key::Del:
            DeleteAtPosition(f);
            return false;
        case key::Ins:
            f.insert = !f.insert;
            console::BlockCursor(f.insert);
            return false;
        case key::AltC:
            f.cells.assign(f.cells.size(), ' ');
            f.position = 1;
            return false;
        case key::AltR:
            // Only the cells are restored. The position stays valid because both strings have the
            // same length.
            f.cells = f.original;
            return false;
        default:
            return true;
    }
}

bool FieldKey(ScreenField& f, int16_t key) {
    if (key >= kFirstPrintable) return TypeCharacter(f, static_cast<char>(key));
    if (key == key::Backspace) {
        if (f.position == 1) return true;
        --f.position;
        DeleteAtPosition(f);
        return false;
    }
    if (key > 0) return true;  // Enter, Esc, Tab and the control letters
    // A key of 0 is neither a character nor an extended key; it leaves the field open and the loop
    // reads again.
    return key < 0 && ExtendedKey(f, key);
}

// --- ChooseFromList ---

constexpr int kBoxTop = 9, kBoxLeft = 6, kBoxBottom = 17, kBoxRight = 77;
// The seven rows exactly fill the box's interior, rows 10 to 16, so the box and these counts must
// change together.
constexpr int kListRows = 7, kListColumns = 5, kPlaces = kListRows * kListColumns;
// The columns start at 8, 22, 36, 50 and 64. Each step is a 12-cell name plus two blanks, and the
// last name ends at 75, inside the right border at 77.
constexpr int kFirstNameRow = 10, kFirstNameColumn = 8, kColumnStep = 14;
constexpr int kSelectedRow = 19, kSelectedColumn = 18;

struct ListWindow {
    std::span<const std::string> names;
    int count = 0;
    int selected = 1;
    int firstShown = 1;  // always 1 plus a multiple of seven
    int textColour = 0, namesColour = 0, selectedColour = 0;
};

// Names run down each column before moving right: with firstShown 8, place 9 is name 17, at row
// 12, column 22. Places past the last name are written as blanks, which erases what an earlier
// scroll left there. selected must be within 1 to count.
void DrawNames(const ListWindow& w) {
    for (int place = 0; place < kPlaces; ++place) {
        const int number = w.firstShown + place;
        const std::string shown = number <= w.count ? Fitted(w.names[number - 1], kListedNameWidth)
                                                    : std::string(kListedNameWidth, ' ');
        console::WriteTextAt(shown, kFirstNameRow + place % kListRows,
                             kFirstNameColumn + kColumnStep * (place / kListRows),
                             number == w.selected ? w.selectedColour : w.namesColour);
    }
    // Padding up to the screen's right edge wipes the rest of a longer name shown before.
    console::WriteTextAt(Fitted(w.names[w.selected - 1], kScreenColumns + 1 - kSelectedColumn),
                         kSelectedRow, kSelectedColumn, w.textColour);
}

// True when the key is one of the arrows, which move the selection.
bool MoveSelection(ListWindow& w, int16_t key) {
    // Right and Left move by seven, a whole column, and stop at the last or first name. The loops
    // after the switch then scroll by whole columns until the selection is visible: with 50 names,
    // Right from 35 selects 42 and firstShown goes from 1 to 8.
    switch (key) {
        case key::Down:
            w.selected = std::min(w.selected + 1, w.count);
            break;
        case key::Up:
            w.selected = std::max(w.selected - 1, 1);
            break;
        case key::Right:
            w.selected = std::min(w.selected + kListRows, w.count);
            break;
        case key::Left:
            w.selected = std::max(w.selected - kListRows, 1);
            break;
        default:
            return false;
    }
    while (w.selected < w.firstShown) w.firstShown -= kListRows;
    while (w.selected >= w.firstShown + kPlaces) w.firstShown += kListRows;
    return true;
}

// --- PickFile ---

constexpr int kSpecificationWidth = 35;
constexpr std::string_view kOfferedSpecification = "*.pad";
constexpr std::string_view kSpecificationPrompt =
    "Now enter file spec. <Type in a new filename for fresh screen.>";
// The prompt is 63 characters long, so a field at column 65 leaves one blank between them. A
// longer prompt would be overwritten by the field.
constexpr int kPromptRow = 25, kSpecificationColumn = 65;
constexpr int kLongestName = 255;  // a Linux file name
constexpr int kOpeningFrames = 11, kFrameColour = 9;
constexpr double kFramePauseSeconds = 0.03;

// Eleven frames growing from the middle of the screen, one border style after another.
void PlayOpening() {
    // Frame 1 spans rows 11 to 13 and columns 36 to 44; frame 11 spans rows 1 to 23 and columns 6
    // to 74. A twelfth would need row 0, above the screen.
    for (int i = 1; i <= kOpeningFrames; ++i) {
        console::DrawFrame(12 - i, 39 - 3 * i, 12 + i, 41 + 3 * i, i, kFrameColour);
        console::PauseSeconds(kFramePauseSeconds);
    }
}

std::string EnteredSpecification() {
    std::string specification(kOfferedSpecification);
    // The string's length sets the field's width, so the offer is padded before editing and cut
    // back to the used length afterwards.
    specification.resize(kSpecificationWidth, ' ');
    console::Locate(kPromptRow, 1);
    console::ShowCursor(false);
    console::WriteTextAt(kSpecificationPrompt, kPromptRow, 1, console::CurrentColour());
    int used = 0, exitKey = 0;
    EditScreenField(specification, used, exitKey, false, false, 7, 112, kPromptRow,
                    kSpecificationColumn);
    specification.resize(used);
    return specification;
}

// The sign of key picks the wording: positive values are character codes, the rest are scan codes
// negated for printing.
void ReportChoice(int selected, int key, std::string_view name) {
    console::Locate(1, 1);
    if (key == key::Enter)
        console::PrintLine("File #" + core::PrintedNumber(selected) +
                           "was selected: " + std::string(name));
    else if (key == key::Esc)
        console::PrintLine("Escape was pressed");
    else if (key > 0)
        console::PrintLine("Control Key #" + core::PrintedNumber(key) + "was pressed");
    else
        console::PrintLine("Keyboard Scan Code #" + core::PrintedNumber(-key) + "was pressed");
}

}  // namespace

void EditScreenField(std::string& text, int& usedLength, int& exitKey, bool numbersOnly,
                     bool upperCase, int colourAfter, int colourWhile, int row, int column) {
    if (text.empty()) return;
    const platform::TextDisplay& display = platform::Display();
    // Copied before the cursor calls below so that both settings can be put back at the end. A
    // block cursor on entry also means the field starts in insert mode.
    const bool cursorVisible = display.cursorVisible, blockCursor = display.blockCursor;
    ScreenField f;
    f.original = upperCase ? core::UpperCased(text) : text;
    f.cells = f.original;
    f.row = row;
    f.left = column;
    // At column 65 of an 80-column screen, 16 cells are shown and a 35-cell field scrolls within
    // them. The early return for empty text keeps the upper bound at 1 or more, as std::clamp
    // needs.
    f.shown = std::clamp(kScreenColumns + 1 - column, 1, f.Width());
    f.insert = blockCursor;
    f.numbersOnly = numbersOnly;
    f.upperCase = upperCase;
    console::ShowCursor(true);
    console::BlockCursor(f.insert);
    int16_t key = 0;
    do {
        Paint(f, colourWhile);
        key = console::ReadTypedKey();
    } while (!FieldKey(f, key));
    exitKey = key;
    usedLength = UsedLength(f);
    text = f.cells;
    f.position = 1;  // the field shows its start again
    Paint(f, colourAfter);
    console::ShowCursor(cursorVisible);
    console::BlockCursor(blockCursor);
}

void ChooseFromList(std::span<const std::string> names, int& count, int& key, int textColour,
                    int namesColour, int selectedColour, int boxColour) {
    // Limiting the count to the span's size keeps each names[number - 1] in range, even if the
    // caller passes a larger count.
    ListWindow w{names, std::min(count, static_cast<int>(names.size()))};
    if (w.count < 1) {
        count = 0;
        key = 0;
        return;
    }
    w.textColour = textColour;
    w.namesColour = namesColour;
    w.selectedColour = selectedColour;
    console::WriteTextAt(std::to_string(w.count) + " file(s) found", 7, 7, textColour);
    console::WriteTextAt("Filename : ", kSelectedRow, 7, textColour);
    console::WriteTextAt("Use cursor keys to select file then press <ENTER>", 24, 5, textColour);
    console::DrawFrame(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, 1, boxColour);
    console::ClearRect(kBoxTop + 1, kBoxLeft + 1, kBoxBottom - 1, kBoxRight - 1, namesColour);
    int16_t pressed = 0;
    do {
        DrawNames(w);
        pressed = console::ReadRawKey();
    } while (MoveSelection(w, pressed));
    key = pressed;
    count = w.selected;
}

std::string PickFile() {
    console::ClearScreen();
    console::Locate(kPromptRow, 1);
    console::ShowCursor(true);
    PlayOpening();
    const std::string specification = EnteredSpecification();
    const int count = console::CountMatchingFiles(specification);
    if (count == 0) return specification;

    // Elements wide enough for any file name; the list shows each cut to its place.
    std::vector<std::string> names(count + 1, std::string(kLongestName, ' '));
    names[0] = specification;
    console::ReadMatchingNames(names);
    console::ClearScreen();
    int selected = count, key = 0;
    // Skipping element 0, which holds the specification, makes name number 1 names[1], so the
    // returned number indexes names directly.
    ChooseFromList(std::span(names).subspan(1), selected, key, 9, 112, 23, 118);
    std::string chosen(RightTrimmed(names[selected]));
    chosen.resize(std::max<size_t>(chosen.size(), kListedNameWidth), ' ');
    ReportChoice(selected, key, chosen);
    return chosen;
}

}  // namespace popups
