/*
 * Decodes a terminal's byte stream into key and mouse events, whatever pieces the bytes arrive in.
 * Feed appends to the pending bytes and has DecodeOne take one key, report or character at a time
 * from the front. Each decoder returns how many bytes it used, and 0 means that the end has not
 * arrived yet, so the rest stays pending for the next Feed. Flush settles what is left once the
 * caller decides that nothing more is coming. Mouse reports also keep track of the held buttons,
 * since some releases do not name one.
 */
#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"

namespace platform {

namespace {

namespace key = console::key;

constexpr size_t kMaxSequence = 32;  // a longer one is swallowed up to its end

// Button bits of a mouse report: 0 left, 1 middle, 2 right, 3 none; +32 motion,
// +64 wheel, +128 further buttons.
constexpr int kButtonOfReport[4] = {1, 4, 2, 0};
constexpr int kMotion = 32, kWheelOrMore = 64 | 128;

bool IsParameter(unsigned char c) {
    return c >= 0x30 && c <= 0x3f;
}
// Takes in the bytes 0x20..0x2f too, which is what lets the '$' of rxvt's Shift keys end a
// sequence.
bool IsFinal(unsigned char c) {
    return c >= 0x20 && c <= 0x7e && !IsParameter(c);
}

void Key(int16_t key, std::vector<InputEvent>& events, bool alt = false) {
    events.push_back({InputEvent::Kind::Key, key, alt, 0, 0, 0});
}

// Alt with a letter or a digit; others are dropped.
void AltKey(unsigned char c, std::vector<InputEvent>& events) {
    if (const int16_t alt = key::Alt(static_cast<char>(c))) Key(alt, events, true);
}

// The numbers of a parameter string "1;5"; missing ones count as 1.
struct Parameters {
    int first = 1;
    int second = 1;
};

// Reads at most two numbers and ignores the rest. "1;5" gives 1 and 5, and ";5" leaves the first
// at 1 because no digit was seen before the semicolon. Values stop at 9999, so a long run of
// digits cannot overflow.
Parameters ParseParameters(std::string_view text) {
    Parameters p;
    int* target = &p.first;
    int value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), 9999);
            any = true;
        } else if (c == ';') {
            if (any) *target = value;
            if (target == &p.second) break;
            target = &p.second;
            value = 0;
            any = false;
        }
    }
    if (any) *target = value;
    return p;
}

bool CtrlModifier(int modifier) {
    // The modifier is sent as 1 plus a bit set in which 4 is Ctrl: 5 gives 4 & 4, so Ctrl is held;
    // 2 (Shift) gives 1 & 4 = 0. A missing modifier counts as 1 and gives none.
    return ((modifier - 1) & 4) != 0;
}

// Keys ending in a letter, after CSI or SS3 (xterm, tmux; rxvt sends lower case with
// Shift after CSI and with Ctrl after SS3); 0 for none.
int16_t LetterKey(char final, bool ctrl) {
    switch (final) {
        case 'A':
        case 'a':
            return key::Up;
        case 'B':
        case 'b':
            return key::Down;
        case 'C':
        case 'c':
            return ctrl ? key::CtrlRight : key::Right;
        case 'D':
        case 'd':
            return ctrl ? key::CtrlLeft : key::Left;
        case 'H':
            return ctrl ? key::CtrlHome : key::Home;
        case 'F':
            return ctrl ? key::CtrlEnd : key::End;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            // P to S are F1 to F4, and the codes fall by one per key: 'R' gives -59 - 2 = -61, F3.
            return int16_t(key::F1 - (final - 'P'));
        case 'Z':
            return key::ShiftTab;
        default:
            return 0;
    }
}

// Keys of the form CSI n ~ (rxvt: ^ with Ctrl, $ with Shift, @ with both); 0 for none.
int16_t TildeKey(int number, bool ctrl) {
    switch (number) {
        case 1:
        case 7:
            return ctrl ? key::CtrlHome : key::Home;
        case 2:
            return key::Ins;
        case 3:
            return key::Del;
        case 4:
        case 8:
            return ctrl ? key::CtrlEnd : key::End;
        case 5:
            return ctrl ? key::CtrlPgUp : key::PgUp;
        case 6:
            return ctrl ? key::CtrlPgDn : key::PgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return int16_t(key::F1 - (number - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            // The numbering skips 16, so from F6 on the offset is one more: 17 gives -59 - 5 =
            // -64, F6, and 21 gives -68, F10.
            return int16_t(key::F1 - (number - 12));
        default:
            return 0;
    }
}

void CsiKey(std::string_view parameters, char final, std::vector<InputEvent>& events) {
    // Parameters starting with < = > ? belong to reports of the terminal, not to keys.
    if (!parameters.empty() && parameters[0] >= '<') return;
    const Parameters p = ParseParameters(parameters);
    // Ctrl comes either as the second parameter (xterm) or as the final byte itself (rxvt).
    const bool ctrl = CtrlModifier(p.second) || final == '^' || final == '@';
    const bool tilde = final == '~' || final == '^' || final == '$' || final == '@';
    if (int16_t key = tilde ? TildeKey(p.first, ctrl) : LetterKey(final, ctrl)) Key(key, events);
}

// SS3 keys: those of LetterKey, keypad Enter and the keypad in application mode.
void Ss3Key(std::string_view parameters, char final, std::vector<InputEvent>& events) {
    if (final == 'M') return Key(key::Enter, events);
    // The 16 finals j..y index the 16 characters of the string: 'j' is '*', 'm' is '-', 'p' is '0'
    // and 'y' is '9'.
    if (final >= 'j' && final <= 'y') return Key(int16_t("*+,-./0123456789"[final - 'j']), events);
    // Lower case a..d means Ctrl only here; CsiKey passes the same letters without it, as rxvt
    // sends them for Shift there.
    const bool rxvtCtrl = final >= 'a' && final <= 'd';
    const Parameters p = ParseParameters(parameters);
    if (int16_t key = LetterKey(final, rxvtCtrl || CtrlModifier(p.second))) Key(key, events);
}

// CSI or SS3 with parameters and one final byte, starting at in[2].
template <typename Handler>
size_t Sequence(std::string_view in, Handler handle, std::vector<InputEvent>& events) {
    // Skips the two bytes of the introducer. A result of 0 asks for more input; otherwise the
    // handler gets the parameters without the final byte, and the whole sequence counts as used
    // even when it names no known key.
    size_t at = 2;
    while (at < in.size() && IsParameter(static_cast<unsigned char>(in[at]))) ++at;
    if (at == in.size()) return 0;
    if (!IsFinal(static_cast<unsigned char>(in[at]))) return at;  // broken off: dropped
    handle(in.substr(2, at - 2), in[at], events);
    return at + 1;
}

// A UTF-8 character that code page 437 has; control pictures and others are dropped.
size_t Utf8(std::string_view in, std::vector<InputEvent>& events) {
    const auto lead = static_cast<unsigned char>(in[0]);
    const size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                          : lead >= 0xe0 && lead <= 0xef ? 3
                          : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                         : 1;
    // A stray continuation byte or an invalid lead is dropped alone, so decoding picks up again at
    // the next byte.
    if (length == 1) return 1;
    // The mask keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For é, C3 A9, the lead gives 3 and the loop makes 3 << 6 | 0x29 = 0xE9.
    char32_t character = lead & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if (i == in.size()) return 0;
        const auto next = static_cast<unsigned char>(in[i]);
        // The character is broken off; the byte that broke it is not used up and starts the next
        // key.
        if ((next & 0xc0) != 0x80) return i;
        character = (character << 6) | (next & 0x3f);
    }
    const int code = UnicodeToCp437(character);
    // Also filters the -1 of a character that the code page lacks.
    if (code >= 128) Key(int16_t(code), events);
    return length;
}

}  // namespace

void KeyDecoder::Mouse(InputEvent::Kind kind, int button, int row, int column,
                       std::vector<InputEvent>& events) {
    // Like the pointer of a mouse driver, the report never leaves the screen.
    row = std::clamp(row - top, 1, TextDisplay::kRows);
    column = std::clamp(column - left, 1, TextDisplay::kColumns);
    // The held buttons change before the event goes out, so that a later release without a button
    // name finds them.
    if (kind == InputEvent::Kind::MousePress) buttons |= button;
    if (kind == InputEvent::Kind::MouseRelease) buttons &= ~button;
    events.push_back({kind, 0, false, button, row, column});
}

// Handles ESC [ < report ; column ; row, ended by M for a press or motion and m for a release.
// "0;10;5M" is a left press at row 5, column 10, before the screen's offset is taken off. Other
// final bytes use up the sequence without an event, and a control byte is left for the next
// decode.
size_t KeyDecoder::DecodeSgrMouse(std::string_view in, std::vector<InputEvent>& events) {
    size_t at = 3;
    while (at < in.size() && IsParameter(static_cast<unsigned char>(in[at]))) ++at;
    if (at == in.size()) return 0;
    if (in[at] != 'M' && in[at] != 'm')
        return IsFinal(static_cast<unsigned char>(in[at])) ? at + 1 : at;
    int report = 0, column = 0, row = 0;
    int* fields[3] = {&report, &column, &row};
    int field = 0;
    for (char c : in.substr(3, at - 3)) {
        if (c == ';' && field < 2)
            ++field;
        else if (c >= '0' && c <= '9')
            *fields[field] = std::min(*fields[field] * 10 + (c - '0'), 9999);
    }
    // Wheel turns and further buttons are used up without an event.
    if (report > 255 || (report & kWheelOrMore)) return at + 1;
    const int button = kButtonOfReport[report & 3];
    if (in[at] == 'm') {
        // A release that names no button sends the whole mask of held buttons in one event.
        Mouse(InputEvent::Kind::MouseRelease, button ? button : buttons, row, column, events);
    } else if (report & kMotion) {
        if (button) Mouse(InputEvent::Kind::MouseMotion, button, row, column, events);
    } else if (button) {
        Mouse(InputEvent::Kind::MousePress, button, row, column, events);
    }
    return at + 1;
}

size_t KeyDecoder::DecodeX10Mouse(std::string_view in, std::vector<InputEvent>& events) {
    // The form has a fixed length: ESC [ M and three bytes, each 32 above its value. A space and
    // two '!' are report 0 at column 1, row 1: a left press in the top left cell.
    if (in.size() < 6) return 0;
    const int report = static_cast<unsigned char>(in[3]) - 32;
    const int column = static_cast<unsigned char>(in[4]) - 32;
    const int row = static_cast<unsigned char>(in[5]) - 32;
    if (report < 0 || (report & kWheelOrMore)) return 6;
    const int button = kButtonOfReport[report & 3];
    if (report & kMotion) {
        if (button) Mouse(InputEvent::Kind::MouseMotion, button, row, column, events);
    } else if (button) {
        Mouse(InputEvent::Kind::MousePress, button, row, column, events);
    } else {
        // The release report does not say which button: all that are held go up.
        for (int held : {1, 2, 4}) {
            if (buttons & held) Mouse(InputEvent::Kind::MouseRelease, held, row, column, events);
        }
    }
    return 6;
}

size_t KeyDecoder::DecodeOne(std::string_view in, std::vector<InputEvent>& events) {
    const auto first = static_cast<unsigned char>(in[0]);
    if (first == key::Esc) {
        // A lone ESC may be the Esc key or the start of a sequence; only more bytes or Flush can
        // tell.
        if (in.size() == 1) return 0;
        const auto second = static_cast<unsigned char>(in[1]);
        if (second == '[') {
            if (in.size() == 2) return 0;
            if (in[2] == 'M') return DecodeX10Mouse(in, events);
            if (in[2] == '<') return DecodeSgrMouse(in, events);
            if (in[2] == '[') {  // Linux console F1..F5: CSI [ A..E
                if (in.size() == 3) return 0;
                if (in[3] >= 'A' && in[3] <= 'E') Key(int16_t(key::F1 - (in[3] - 'A')), events);
                // An unknown letter is swallowed with its sequence, but a control byte is left to
                // be decoded as a key.
                return IsFinal(static_cast<unsigned char>(in[3])) ? 4 : 3;
            }
            return Sequence(in, CsiKey, events);
        }
        if (second == 'O') {
            if (in.size() == 2) return 0;
            const auto third = static_cast<unsigned char>(in[2]);
            if (!IsParameter(third) && !IsFinal(third)) {  // Alt+O, then a control key
                AltKey('O', events);
                return 2;
            }
            return Sequence(in, Ss3Key, events);
        }
        if (second >= 0x20 && second <= 0x7e) {
            AltKey(second, events);
            return 2;
        }
        Key(key::Esc, events);  // Esc, followed by a key of its own
        // Only the first ESC is used, so ESC ESC [ A gives Esc and then Up.
        return 1;
    }
    if (first == 0x7f || first == 0x08)
        Key(key::Backspace, events);
    else if (first == '\r' || first == '\n')
        Key(key::Enter, events);
    else if (first >= 0x80)
        return Utf8(in, events);
    else if (first != 0)
        Key(int16_t(first), events);
    return 1;
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& events) {
    pending.append(bytes);
    size_t at = 0;
    while (at < pending.size()) {
        // Goes on swallowing across calls of Feed: parameters and the final byte are dropped,
        // while a control byte ends the skipping unused and is decoded as usual.
        if (discarding) {
            const auto c = static_cast<unsigned char>(pending[at]);
            if (IsParameter(c) || IsFinal(c)) ++at;
            discarding = IsParameter(c);
            continue;
        }
        const size_t used = DecodeOne(std::string_view(pending).substr(at), events);
        // Nothing behind an unfinished sequence is looked at; it waits at the front of pending.
        if (used == 0) break;
        at += used;
    }
    pending.erase(0, at);
    // Checked after decoding, so it measures only the unfinished rest and not the size of the
    // read: a long paste of whole keys passes untouched.
    if (pending.size() > kMaxSequence) {
        // An endless run of parameters: dropped up to its final byte.
        pending.clear();
        discarding = true;
    }
}

void KeyDecoder::Flush(std::vector<InputEvent>& events) {
    // The rest of an overlong sequence is not waited for past the timeout; the next byte starts
    // afresh.
    discarding = false;
    if (pending == "\x1b")
        Key(key::Esc, events);
    else if (pending == "\x1bO")
        AltKey('O', events);
    pending.clear();
}

}  // namespace platform
