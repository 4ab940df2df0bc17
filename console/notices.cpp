// The notices and questions of the prompts: a framed notice, the printer's ready
// question, "Press Any Key", Yes/No, centred texts, the error line and the frame of a
// screen. Kept apart from the input fields in prompts.cpp; prompts.h declares both.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/texts.h"
#include "platform/devices.h"
#include "platform/key_codes.h"

namespace console {

namespace {

constexpr int kErrorLineRow = 24;

// --- ShowNotice ---

constexpr int kMaxNoticeLines = 23;

// The one notice on the screen. saved holds full-width rows top..bottom, where bottom is the
// shadow's row, one below the box's lower border. While shown is false there is nothing to give
// back.
struct Notice {
    bool shown = false;
    int top = 0, bottom = 0;
    RectBuffer saved;
};

Notice notice;

// Wraps text at blanks into at most kMaxNoticeLines lines and drops what is left after that.
// Blanks at the start of each line are skipped, so a text of blanks gives no lines. width must be
// at least 1, or a cut would not move forward. "PAPER IS OUT" at width 8 finds the blank at index
// 8 and gives "PAPER IS" and "OUT".
std::vector<std::string> NoticeLines(std::string_view text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (static_cast<int>(lines.size()) < kMaxNoticeLines) {
        while (start < text.size() && text[start] == ' ') ++start;
        if (start >= text.size()) break;
        if (text.size() - start <= static_cast<size_t>(width)) {
            lines.emplace_back(text.substr(start));
            break;
        }
        // Up to the last blank at or before start + width; a word too long for a
        // line is cut at the width.
        size_t end = text.rfind(' ', start + width);
        // rfind looks back through the whole text, so the blank it finds may lie before start, in
        // a line already taken.
        if (end == std::string_view::npos || end <= start) end = start + width;
        lines.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Resetting the whole struct also clears shown, so a second call restores nothing.
void RemoveNotice() {
    if (notice.shown) RestoreRect(notice.top, 1, notice.bottom, 80, notice.saved);
    notice = Notice{};
}

void WriteMouseSafeAt(std::string_view text, int row, int column, int colour) {
    Locate(row, column);
    WriteTextMouseSafe(text, colour);
}

}  // namespace

// Replaces the current notice with a box whose top is at the cursor's row. An empty text or a
// width below 1 only takes the old notice away. The box stays up after the return, until the next
// call.
void ShowNotice(std::string_view text, int width, int frameColour, int textColour) {
    RemoveNotice();
    if (text.empty() || width < 1) return;
    const std::vector<std::string> lines = NoticeLines(text, width);
    // These limits keep the shadow, at bottom + 1, on row 25 at the latest. A box starting at row
    // 22 has room for one line of text; lines that do not fit are not drawn. With the cursor on
    // row 10 and two lines, the box takes rows 10..13 and the shadow row 14.
    const int top = std::min(CursorRow(), 22);
    const int bottom = std::min(top + static_cast<int>(lines.size()) + 1, 24);
    notice.top = top;
    notice.bottom = bottom + 1;
    // Must come before the first write, and takes in the shadow's row as well as the box.
    SaveRect(notice.top, 1, notice.bottom, 80, notice.saved);
    notice.shown = true;

    const int boxWidth = width + 4;
    const int left = 40 - boxWidth / 2;
    const std::string rule(width + 2, '\xcd');
    WriteMouseSafeAt("\xc9" + rule + "\xbb", top, left, frameColour);
    for (int row = top + 1; row < bottom; ++row) {
        WriteMouseSafeAt("\xba" + std::string(width + 2, ' ') + "\xba", row, left, frameColour);
        WriteMouseSafeAt(lines[row - top - 1], row, left + 2, textColour);
    }
    WriteMouseSafeAt("\xc8" + rule + "\xbc", bottom, left, frameColour);
    // The shadow: two columns to the right of the box and one row below it, shifted by two
    // columns. At width 40 the box takes columns 18..61, and the shadow on its right 62..63.
    TintRect(top + 1, left + width + 4, bottom, left + width + 5, 8);
    TintRect(bottom + 1, left + 2, bottom + 1, left + width + 5, 8);
}

// The message's cells are given back on return, so that the screen it was shown over
// (a record display, a report's progress) is whole again.
void WaitForPrinter(int& result) {
    constexpr int kTimeOutOffset = 1144;  // BIOS time-out byte of printer 1
    constexpr std::string_view kNotReady =
        "Printer not ready - press any key to resume, Esc to cancel";
    // The message is 58 characters long, so it covers columns 10..67; saving and restoring use the
    // same range.
    constexpr int kRow = 12, kLeft = 10, kRight = kLeft + static_cast<int>(kNotReady.size()) - 1;
    RectBuffer covered;
    SaveRect(kRow, kLeft, kRow, kRight, covered);
    for (;;) {
        // The time-out byte is lowered only for the one test and put back before the answer is
        // looked at, so both ways out of the loop leave it as it was.
        const int timeOut = PeekByte(0, kTimeOutOffset);
        PokeByte(0, kTimeOutOffset, 1);
        const bool ready = PrinterReady(1) != 0;
        PokeByte(0, kTimeOutOffset, timeOut);
        if (ready) {
            result = -1;
            break;
        }
        PlayTune(2);
        WriteTextAt(std::string(kNotReady), kRow, kLeft, CurrentColour());
        int row = 0, column = 0;
        // Anything but Esc, a mouse click included, tests the printer again. The message stays up
        // until the loop ends.
        if (WaitKeyOrClick(row, column) == key::Esc) {
            result = 0;
            break;
        }
    }
    RestoreRect(kRow, kLeft, kRow, kRight, covered);
}

// The cursor goes back where it was, but the cells of row 25 do not: columns 48..78 are left
// blank.
void PressAnyKey() {
    const int row = CursorRow(), column = CursorColumn();
    WriteTextAt(" Press Any Key To Continue... ", 25, 48, CurrentColour());
    int clickRow = 0, clickColumn = 0;
    WaitKeyOrClick(clickRow, clickColumn);
    WriteTextAt(std::string(31, ' '), 25, 48, CurrentColour());
    Locate(row, column);
}

// Asks at the cursor, with the frame one cell outside the 14 characters of text, so the cursor
// must not be on row 1 or column 1. result becomes -1 for yes, 0 for no, or kCancelAnswer for Esc
// when escCancels is set; otherwise Esc sounds like any wrong key. The cursor is left hidden.
void YesNoPrompt(int& result, bool escCancels) {
    const int r = CursorRow(), c = CursorColumn();
    ShowCursor(false);
    DrawFrame(r - 1, c - 1, r + 1, c + 14, 2, 5);
    Locate(r, c);
    Print(" (Y)es / (N)o ");
    for (;;) {
        MouseShow();
        int row = 0, column = 0;
        const int16_t key = WaitKeyOrClick(row, column);
        MouseHide();
        if (escCancels && key == key::Esc) {
            result = kCancelAnswer;
            return;
        }
        char answer = 0;
        if (key >= key::LeftButton) {
            // The clickable cells reach a little past the words, up to the right border for No. A
            // click elsewhere is ignored without a sound.
            if (row == r && column >= c + 1 && column <= c + 6) answer = 'Y';
            if (row == r && column >= c + 8 && column <= c + 14) answer = 'N';
            if (answer == 0) continue;
        } else {
            answer = core::UpperCase(static_cast<char>(key < 0 ? -key : key));
        }
        if (answer == 'Y' || answer == 'N') {
            result = answer == 'Y' ? -1 : 0;
            return;
        }
        PlayTune(1);
    }
}

// A text of 5 characters starts at column 37; one of 79 or more starts at column 1.
void ShowCentred(std::string_view text, int colour, int row) {
    Locate(row, std::max((80 - static_cast<int>(text.size())) / 2, 1));
    WriteTextMouseSafe(text, colour);
}

void ShowErrorLine(ErrorLine& line, std::string_view text) {
    const int row = CursorRow(), column = CursorColumn();
    // Only the first message saves the row. A second one shown over it would otherwise save the
    // first as the background, and ClearErrorLine would bring that back.
    if (!line.shown) SaveRect(kErrorLineRow, 1, kErrorLineRow, 80, line.before);
    line.shown = true;
    ClearRect(kErrorLineRow, 1, kErrorLineRow, 80, CurrentColour());
    PlayTune(1);
    ShowCentred(text, 15, kErrorLineRow);
    Locate(row, column);
}

void ClearErrorLine(ErrorLine& line) {
    if (!line.shown) return;
    RestoreRect(kErrorLineRow, 1, kErrorLineRow, 80, line.before);
    line.shown = false;
}

// ask must read at the cursor position found on entry, since the cursor is set there again before
// each new try. The error line stays up during the new try and goes only when taken accepts an
// answer.
void AskAmountUntilTaken(const std::function<std::string()>& ask,
                         const std::function<bool(const std::string&)>& taken) {
    const int row = CursorRow(), column = CursorColumn();
    ErrorLine error;
    for (;;) {
        if (taken(ask())) {
            ClearErrorLine(error);
            return;
        }
        ShowErrorLine(error, kImproperAmount);
        // Blanks the refused answer from its column to the edge: 33 blanks from column 48, up to
        // column 80.
        WriteTextAt(std::string(81 - column, ' '), row, column, CurrentColour());
        Locate(row, column);
    }
}

// Returns without waiting; the handler left with OnNextKey takes the text away later.
void ShowCentredUntilKey(std::string_view text, int colour, int row) {
    if (text.empty()) return;
    OnNextKey(nullptr);  // a message still shown goes first, the cells under it back
    const int cursorRow = CursorRow(), cursorColumn = CursorColumn();
    const int left = std::max((80 - static_cast<int>(text.size())) / 2, 1);
    const int right = std::min(left + static_cast<int>(text.size()) - 1, 80);
    RectBuffer covered;
    SaveRect(row, left, row, right, covered);
    ShowCentred(text, colour, row);
    // Everything is captured by value because the handler runs after this function has returned.
    OnNextKey([shown = std::string(text), row, left, right, covered] {
        std::string now(shown.size(), ' ');
        ReadScreenText(row, left, now);
        // If the cells no longer read as the message, something else has been written there, and
        // the saved cells would overwrite it.
        if (now == shown) RestoreRect(row, left, row, right, covered);
    });
    Locate(cursorRow, cursorColumn);
}

// Draws the border on rows 1..21 and columns 2..79 and blanks the inside, so it must come before
// the screen's contents. Rows 22 and below are not written to, and colour 7 on 0 stays set.
void DrawScreenFrame() {
    SetColour(7, 0);
    ResetTextWindow();
    const std::string rule(76, '\xc4');
    Locate(1, 2);
    Print("\xda" + rule + "\xbf");
    for (int row = 2; row <= 20; ++row) {
        Locate(row, 2);
        Print("\xb3" + std::string(76, ' ') + "\xb3");
    }
    Locate(21, 2);
    Print("\xc0" + rule + "\xd9");
}

}  // namespace console
