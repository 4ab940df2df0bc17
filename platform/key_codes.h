// The key codes of both programs, named as the user names the keys: 1..255 the
// character a key produces, minus the keyboard's scan code for a key without one,
// 1000 and up a mouse button. They live with the terminal's key decoder, which
// produces them; every screen above names them as the console's keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace console::key {

// Keys that produce a character.
inline constexpr int16_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
inline constexpr int16_t CtrlN = 14, CtrlP = 16, CtrlT = 20, CtrlY = 25;

// Function keys.
inline constexpr int16_t F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63, F6 = -64, F7 = -65,
                         F8 = -66, F9 = -67, F10 = -68;

// Cursor and editing keys.
inline constexpr int16_t Home = -71, Up = -72, PgUp = -73, Left = -75, Right = -77, End = -79,
                         Down = -80, PgDn = -81, Ins = -82, Del = -83;
inline constexpr int16_t ShiftTab = -15;
inline constexpr int16_t CtrlLeft = -115, CtrlRight = -116, CtrlEnd = -117, CtrlPgDn = -118,
                         CtrlHome = -119, CtrlPgUp = -132;

// Alt keys: Alt+letter is minus the letter key's scan code, Alt+1..Alt+9 and Alt+0
// are -120..-129.
inline constexpr int16_t AltR = -19, AltC = -46;
inline constexpr int16_t Alt1 = -120, Alt0 = -129;

// Mouse buttons, as WaitKeyOrClick reports a press.
inline constexpr int16_t LeftButton = 1000, RightButton = 1001, MiddleButton = 1002;

// The letter keys row by row, with the scan code of each row's first key.
struct LetterRow {
    int16_t firstScanCode;
    std::string_view letters;
};
inline constexpr LetterRow kLetterRows[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};

// Alt with a letter (either case) or a digit; 0 for any other character.
constexpr int16_t Alt(char letterOrDigit) {
    const char c = letterOrDigit >= 'a' && letterOrDigit <= 'z'
                       ? static_cast<char>(letterOrDigit - 'a' + 'A')
                       : letterOrDigit;
    if (c == '0') return Alt0;
    if (c >= '1' && c <= '9') return static_cast<int16_t>(Alt1 - (c - '1'));
    if (c < 'A' || c > 'Z') return 0;
    for (const LetterRow& row : kLetterRows) {
        const size_t at = row.letters.find(c);
        if (at != std::string_view::npos)
            return static_cast<int16_t>(-(row.firstScanCode + static_cast<int>(at)));
    }
    return 0;
}

// The letter (upper case) or digit of an Alt key code; 0 for any other code.
constexpr char AltCharacter(int16_t code) {
    if (code == Alt0) return '0';
    if (code <= Alt1 && code > Alt0) return static_cast<char>('1' + (Alt1 - code));
    for (const LetterRow& row : kLetterRows) {
        const int at = -code - row.firstScanCode;
        if (at >= 0 && at < static_cast<int>(row.letters.size())) return row.letters[at];
    }
    return 0;
}

static_assert(Alt('r') == AltR && Alt('C') == AltC && Alt('1') == Alt1 && Alt('0') == Alt0);
static_assert(AltCharacter(AltR) == 'R' && AltCharacter(Alt('9')) == '9' && AltCharacter(-26) == 0);

}  // namespace console::key
