/*
 * Runs a pop-up calculator over the current screen and then puts the covered cells and the cursor
 * back. Calculator loops over Calculate and Another with one Tape shared by all the calculations.
 * Calculate asks CalcEntryField for a number and the key that ended it, applies the operator left
 * waiting by the line before, and shows the running total below the entry. The characters being
 * typed live in the text memory itself and are read back after a key. With the tape on, the same
 * lines are collected in a print layout and sent to the printer as they arise.
 */
#include "popups/calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/print_zones.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"

namespace popups {

namespace {

namespace key = console::key;

constexpr int kRows = 18, kColumns = 22;
constexpr int kFieldWidth = 13;
constexpr int kEntryColour = 112;
constexpr int kPrinterPollMs = 250;
constexpr int kToneTicks = 2;  // an eighth of a second
// The tape's decimals line up: an entry takes 13 characters from column 12, a total 14 characters
// behind a two-character mark that starts at column 9, so both end in column 24.
constexpr int kEntryTapeColumn = 12, kTotalTapeColumn = 9;

constexpr std::string_view kEntryPicture = "##########.##";
constexpr std::string_view kTotalPicture = "###########.##";
constexpr std::string_view kTapeTotalPicture = "###########.## *";
// This text and the next have 14 characters, the width of kTotalPicture, so either one covers the
// whole total field.
const std::string kOverflowText(14, '%');
const std::string kDivideByZeroText = std::string(13, ' ') + '\xec';
constexpr char kDoubleLine = '\xcd';

std::string Capped(std::string_view text) {
    return "\xb5" + std::string(text) + "\xc6";
}

// The terminal's bell is the only sound it has.
void Beep() {
    if (platform::Terminal* terminal = platform::Devices().terminal) terminal->Bell();
}

// --- the entry field ---

struct Field {
    // first is the screen column of cell 0, so the cursor stands at first + cursor. CalcEntryField
    // fills these three by position, which makes their order matter.
    int row, first, colour;
    int cursor = 0;  // 0 .. kFieldWidth - 1
    bool insert = false;
};

constexpr int kLastCell = kFieldWidth - 1;

std::string FieldText(const Field& field) {
    std::string text(kFieldWidth, ' ');
    console::ReadScreenText(field.row, field.first, text);
    return text;
}

// Expects text of exactly kFieldWidth characters: a shorter one would leave old characters
// standing in the last cells.
void ShowFieldText(const Field& field, const std::string& text) {
    console::WriteTextAt(text, field.row, field.first, field.colour);
}

// Gives 0 for a key that does not end the entry, which CalcEntryField takes as the sign to go on
// reading.
int ResultOf(int16_t key) {
    switch (key) {
        case '+':
            return kCalcPlus;
        case '-':
            return kCalcMinus;
        case '*':
            return kCalcTimes;
        case '/':
            return kCalcDivide;
        case '=':
            return kCalcEquals;
        case key::F7:
            return kCalcPrinter;
        case key::Enter:
            return kCalcEnter;
        case key::Esc:
            return kCalcEsc;
        default:
            return 0;
    }
}

// The text keeps its 13 characters: inserting pushes the last one out, overtyping replaces one.
// The cursor stops on the last cell, so further digits typed there replace each other.
void TypeAt(Field& field, std::string& text, char c) {
    if (field.insert) {
        text.insert(text.begin() + field.cursor, c);
        text.pop_back();
    } else {
        text[field.cursor] = c;
    }
    field.cursor = std::min(field.cursor + 1, kLastCell);
}

// Backspace blanks without shifting; in the last cell it takes the character under
// the cursor first.
void Backspace(Field& field, std::string& text) {
    if (field.cursor == 0) return;
    // TypeAt does not move past the last cell, so a character just typed there is under the cursor
    // and not to its left.
    if (field.cursor == kLastCell && text[kLastCell] != ' ') {
        text[kLastCell] = ' ';
        return;
    }
    text[--field.cursor] = ' ';
}

// Also receives the keys that end the entry; they fall through to default and change nothing.
void EditKey(Field& field, std::string& text, int16_t key) {
    switch (key) {
        case key::Ins:
            field.insert = !field.insert;
            break;
        case key::Left:
            field.cursor = std::max(field.cursor - 1, 0);
            break;
        case key::Right:
            field.cursor = std::min(field.cursor + 1, kLastCell);
            break;
        case key::Home:
            field.cursor = 0;
            break;
        // Goes to the cell behind the last character: with "12.5" at the start of the field, last
        // is 3 and the cursor goes to 4. A full field keeps it on cell 12, a blank one sends it to
        // 0.
        case key::End: {
            const size_t last = text.find_last_not_of(' ');
            field.cursor =
                last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, kLastCell);
            break;
        }
        case key::Del:
            text.erase(text.begin() + field.cursor);
            // The blank makes up for the erased character, as ShowFieldText has to cover all 13
            // cells.
            text.push_back(' ');
            break;
        case key::Backspace:
            Backspace(field, text);
            break;
        default:
            break;
    }
}

// --- the printer tape ---

struct Tape {
    bool on = false;
    // Stays true once something was sent, even after F7 turns the tape off, so that CloseTape
    // still ends the job.
    bool used = false;
    core::PrintLayout layout;
};

void Send(Tape& tape) {
    if (platform::Printer* printer = platform::Devices().printer) {
        // The name is given before the first bytes of the job, since a spooled job may be named
        // after it.
        if (!tape.used) printer->NameJob("tape");
        printer->Write(tape.layout.Take());
    }
    tape.used = true;
}

void TapeEntry(Tape& tape, double entry) {
    if (!tape.on) return;
    tape.layout.Tab(kEntryTapeColumn);
    tape.layout.Line(core::FormatUsing(kEntryPicture, entry));
    Send(tape);
}

void TapeTotal(Tape& tape, std::string_view mark, const std::string& total) {
    if (!tape.on) return;
    tape.layout.Tab(kTotalTapeColumn);
    tape.layout.Text(mark);
    tape.layout.Line(total);
    Send(tape);
}

// The operator opens the line that the next entry completes.
void TapeOperator(Tape& tape, char op) {
    if (!tape.on) return;
    tape.layout.Tab(kTotalTapeColumn);
    tape.layout.Text(std::string(1, op));
    Send(tape);
}

// The next report must not start behind an operator left waiting for its entry.
void CloseTape(Tape& tape) {
    // Tests used and not on: the tape may have been switched off after printing, and a tape that
    // was never used has no job to end.
    if (!tape.used) return;
    if (tape.layout.Column() > 1) {
        tape.layout.EndLine();
        Send(tape);
    }
    if (platform::Printer* printer = platform::Devices().printer) printer->EndJob();
}

// --- the window ---

struct Window {
    int top, left, bottom, right, colour;
};

// The bottom border from left + 1 to right - 1, with the label at left + 2.
void ShowBottomLabel(const Window& w, const std::string& label) {
    std::string border(w.right - w.left - 1, kDoubleLine);
    border.replace(1, label.size(), label);
    console::WriteTextAt(border, w.bottom, w.left + 1, w.colour);
}

std::string PrinterLabel(bool tapeOn) {
    const std::string rule(5, kDoubleLine);
    return tapeOn ? rule + Capped(" Print ") + rule : Capped(" F7 for Printer ");
}

void DrawWindow(const Window& w) {
    console::ClearRect(w.top, w.left, w.bottom, w.right, w.colour);
    console::DrawFrame(w.top, w.left, w.bottom, w.right, 2, w.colour);
    const std::string title = Capped(" Calculator ");
    console::WriteTextAt(title, w.top, w.left + (kColumns - static_cast<int>(title.size())) / 2,
                         w.colour);
    ShowBottomLabel(w, PrinterLabel(false));
}

// True when the printer answered; a key pressed first is taken and gives false.
bool WaitForPrinterOrKey() {
    for (;;) {
        if (console::PrinterReady(1)) return true;
        if (console::KeysWaiting() > 0) {
            // The key is taken here so that it does not end up in the entry field as well.
            console::ReadRawKey();
            return false;
        }
        // The wait also brings the text memory to the terminal, which is when the request to turn
        // the printer on becomes visible.
        platform::PumpInput(kPrinterPollMs, platform::WaitKind::User);
    }
}

// Turning the tape on requires a printer that answers; turning it off takes effect at once.
void TogglePrinter(const Window& w, Tape& tape) {
    if (!tape.on) {
        ShowBottomLabel(w, Capped(" Turn printer on "));
        if (!WaitForPrinterOrKey()) return;
    }
    tape.on = !tape.on;
    ShowBottomLabel(w, PrinterLabel(tape.on));
}

// --- one calculation ---

struct Calculation {
    double total = 0;
    // The operator the next entry will be applied with; '=' means that the next entry ends the
    // calculation.
    char pending = '=';
    int entryRow = 0;
    bool divideByZero = false;  // on the line being shown
};

char OperatorOf(int result) {
    switch (result) {
        case kCalcPlus:
            return '+';
        case kCalcMinus:
            return '-';
        case kCalcTimes:
            return '*';
        case kCalcDivide:
            return '/';
        // Both Enter and '=' arrive here.
        default:
            return '=';
    }
}

// Works strictly from left to right, without precedence: 2 + 3 * 4 gives 5, then 20.
void Apply(Calculation& c, double entry) {
    switch (c.pending) {
        case '+':
            c.total += entry;
            break;
        case '-':
            c.total -= entry;
            break;
        case '*':
            c.total *= entry;
            break;
        case '/':
            if (entry == 0) {
                c.total = 0;
                // The total goes on from 0, and the flag makes ShowTotal print the special text in
                // place of that 0.
                c.divideByZero = true;
            } else {
                c.total /= entry;
            }
            break;
        default:
            break;
    }
}

void OverflowTones() {
    for (int tone = 0; tone < 2; ++tone) {
        Beep();
        console::WaitTicks(kToneTicks);
    }
}

// A total too large for the window either way (or no number at all) is overflow,
// and so is one whose printed form would not fit the field, as a large negative one.
void ShowTotal(const Window& w, Tape& tape, Calculation& c, bool first) {
    const int row = c.entryRow + 1;
    console::WriteTextAt(first ? " " : "=", row, w.left + 3, w.colour);
    std::string shown =
        c.divideByZero ? kDivideByZeroText : core::FormatUsing(kTotalPicture, c.total);
    // The comparison is negated because a NaN fails every comparison: written as "> kLargestTotal"
    // it would slip through.
    if (!c.divideByZero &&
        (!(std::fabs(c.total) <= kLargestTotal) || shown.size() > kTotalPicture.size())) {
        OverflowTones();
        shown = kOverflowText;
    }
    console::WriteTextAt(shown, row, w.left + 4, w.colour);
    TapeTotal(tape, first ? "  " : "= ",
              c.divideByZero ? kDivideByZeroText : core::FormatUsing(kTapeTotalPicture, c.total));
    // Cleared only after both the window and the tape have used it, so that the next line shows a
    // number again.
    c.divideByZero = false;
}

// Entries stand on top + 2, top + 4 and so on to top + 14. The next would be top + 16, beyond
// bottom - 2 = top + 15, so the rows inside the frame move up by two and the entry row stays at
// top + 15, its total just above the border.
void NextLine(const Window& w, Tape& tape, Calculation& c) {
    c.entryRow += 2;
    if (c.entryRow > w.bottom - 2) {
        console::ScrollRectUp(w.top + 2, w.left + 1, w.bottom - 1, w.right - 1, 2);
        c.entryRow = w.bottom - 2;
    }
    console::WriteTextAt(std::string(1, c.pending), c.entryRow, w.left + 3, w.colour);
    TapeOperator(tape, c.pending);
}

// False when Esc closed the calculator in the middle of it.
bool Calculate(const Window& w, Tape& tape) {
    Calculation c;
    c.entryRow = w.top + 2;
    for (;;) {
        int result = 0;
        std::string text;
        int column = w.left + 5;
        CalcEntryField(kEntryColour, result, text, c.entryRow, column);
        if (result == kCalcPrinter) {
            // CalcEntryField then starts again with a blank field on the same row, so digits typed
            // before F7 are dropped.
            TogglePrinter(w, tape);
            continue;
        }
        if (result == kCalcEsc) return false;
        const double entry = core::TextToNumber(text);
        // Replaces the highlighted field, cell for cell, by the formatted number in the window's
        // colour.
        console::WriteTextAt(core::FormatUsing(kEntryPicture, entry), c.entryRow, w.left + 5,
                             w.colour);
        TapeEntry(tape, entry);
        // NextLine never returns to this row, scrolling included, so the row alone tells the first
        // entry.
        const bool first = c.entryRow == w.top + 2;
        if (first) {
            c.total = entry;
        } else if (c.pending == '=') {
            ShowTotal(w, tape, c, false);
            return true;
        } else {
            Apply(c, entry);
        }
        ShowTotal(w, tape, c, first);
        // With 5 + 3 Enter the first pass sets the total to 5, the second adds 3, shows 8 and ends
        // here. Enter on the first entry does not end anything: it becomes a pending '='.
        if (!first && result == kCalcEnter) return true;
        c.pending = OperatorOf(result);
        NextLine(w, tape, c);
    }
}

// False when the user quits.
bool Another(const Window& w, const Tape& tape) {
    // Capped, this text is 20 characters long and fills the border exactly, one more than
    // ShowBottomLabel can take.
    console::WriteTextAt(Capped("(A)nother / (Q)uit"), w.bottom, w.left + 1, w.colour);
    for (;;) {
        const int16_t key = console::ReadRawKey();
        if (key == 'q' || key == 'Q' || key == key::Esc) return false;
        if (key == 'a' || key == 'A') break;
    }
    // Clears the inside only; the frame and the title remain for the next calculation.
    console::ClearRect(w.top + 1, w.left + 1, w.bottom - 1, w.right - 1, w.colour);
    // The tape stays on, so the border says so rather than offering F7 again.
    ShowBottomLabel(w, PrinterLabel(tape.on));
    return true;
}

}  // namespace

// Takes the field's first column in column and hands back the cursor's column there, so a caller
// has to set it anew before each call. entry is the full 13 characters, blanks included.
void CalcEntryField(int colour, int& result, std::string& entry, int row, int& column) {
    Field field{row, column, colour};
    ShowFieldText(field, std::string(kFieldWidth, ' '));
    console::ShowCursor(true);
    for (;;) {
        // Set on each pass because Ins may just have switched the mode: a block means insert.
        console::BlockCursor(field.insert);
        console::Locate(row, field.first + field.cursor);
        const int16_t key = console::ReadRawKey();
        std::string text = FieldText(field);
        if ((key >= '0' && key <= '9') || key == '.') {
            TypeAt(field, text, static_cast<char>(key));
        } else {
            EditKey(field, text, key);
        }
        ShowFieldText(field, text);
        entry = FieldText(field);
        const int code = ResultOf(key);
        if (code == 0) continue;
        // Tested before the key is handed on, so a number that is too large holds back all the
        // ending keys, and the operator must shorten it first.
        if (core::TextToNumber(entry) > kLargestEntry) {
            Beep();
            continue;
        }
        result = code;
        column = field.first + field.cursor;
        return;
    }
}

void Calculator(int top, int left, int foreground, int background) {
    // The window covers 18 rows and 22 columns and its position is not checked: on the 25 x 80
    // screen top may be at most 8 and left at most 59.
    const Window w{top, left, top + kRows - 1, left + kColumns - 1,
                   console::MakeAttribute(foreground, background)};
    const platform::TextDisplay& display = platform::Display();
    // Copied now because display is the live text memory, whose cursor the entry field moves and
    // reshapes.
    const int row = display.cursorRow, column = display.cursorColumn;
    const bool visible = display.cursorVisible, block = display.blockCursor;
    console::RectBuffer saved;
    console::SaveRectRaw(w.top, w.left, w.bottom, w.right, saved);
    DrawWindow(w);
    Tape tape;
    // Esc during a calculation makes Calculate false, which skips the question and closes the
    // window directly.
    while (Calculate(w, tape) && Another(w, tape)) {
    }
    CloseTape(tape);
    console::RestoreRectRaw(w.top, w.left, w.bottom, w.right, saved);
    console::Locate(row, column);
    console::ShowCursor(visible);
    console::BlockCursor(block);
}

}  // namespace popups
