// The input fields of the prompts: EditField, EditDate and the checked input, and the
// error sound they share; the notices and questions are in notices.cpp.
#include "console/prompts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/texts.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"

namespace console {

namespace {

constexpr int kErrorSoundMs = 250;  // two sixteenth notes at the default tempo

// Set to kExitEsc when a field is left with Esc and not cleared by a later exit, so whoever tests
// it through EscFlag must also reset it.
int escFlag = 0;

// A wait on the clock that keys do not cut short (they stay waiting).
void WaitSteadily(int ms) {
    // Without a clock there is no wait at all.
    platform::Clock* clock = platform::Devices().clock;
    if (!clock) return;
    // The time left is worked out again from a fixed end, as PumpInput may come back early: if 100
    // of 250 ms have passed, the next round waits 150.
    const int64_t end = clock->Milliseconds() + ms;
    for (int64_t left = ms; left > 0; left = end - clock->Milliseconds())
        platform::PumpInput(static_cast<int>(left), platform::WaitKind::Pause);
}

// --- EditField ---

struct Field {
    // Keeping the full length makes position - 1 a valid index wherever the cursor stands; the
    // characters behind used are blanks.
    std::string text;  // maxLength characters, blank-padded
    int used = 0;      // characters in use
    int position = 1;  // editing position, 1-based
    bool insert = false;
};

// Where the field stands on the screen; it stays the same for the whole edit, while Field changes.
struct FieldPlace {
    int row, column, maxLength, colour;
};

// Also serves Alt-C, with an empty text, and Alt-R, with the original, so both put the cursor at
// the start and end insert mode. text must not be longer than maxLength, or used would count
// characters that were cut off.
void StartField(Field& field, const std::string& text, const FieldPlace& place) {
    field.text = text;
    field.text.resize(place.maxLength, ' ');
    field.used = static_cast<int>(text.size());
    field.position = 1;
    field.insert = false;
    BlockCursor(false);
    WriteTextAt(field.text, place.row, place.column, place.colour);
}

// Closes the gap and adds a blank at the end, so the length stays maxLength. Removing a blank
// behind the used text leaves used alone: with used 3, position 5 changes nothing. The caller
// redraws.
void RemoveAt(Field& field, int position) {
    field.text.erase(position - 1, 1);
    field.text.push_back(' ');
    if (position <= field.used) --field.used;
}

// Start of the previous or next blank-separated word.
int PreviousWord(const Field& field) {
    // Starting one to the left makes a cursor already on a word's first letter go to the word
    // before. In "AB CD", position 5 goes to 4, and position 4 to 1.
    int p = field.position - 1;
    while (p >= 1 && field.text[p - 1] == ' ') --p;
    while (p > 1 && field.text[p - 2] != ' ') --p;
    return std::max(p, 1);
}

int NextWord(const Field& field, int maxLength) {
    // In "AB CD", position 1 passes "AB" and the blank and stops at 4. From the last word it stops
    // just behind the used text, or on the last position if the field is full.
    int p = field.position;
    while (p <= field.used && field.text[p - 1] != ' ') ++p;
    while (p <= field.used && field.text[p - 1] == ' ') ++p;
    return std::min(p, maxLength);
}

// Typing a character; true when it filled the field.
bool TypeCharacter(Field& field, char c, const FieldPlace& place) {
    const int at = field.position;
    if (field.insert) {
        // The resize drops the last character. That is a blank, because insert mode is on only
        // while used is below maxLength.
        field.text.insert(at - 1, 1, c);
        field.text.resize(place.maxLength);
        // A character typed behind the used text is in use too, with the blanks before it.
        field.used = std::min(std::max(field.used + 1, at), place.maxLength);
    } else {
        field.text[at - 1] = c;
        field.used = std::max(field.used, at);
    }
    WriteTextAt(field.text, place.row, place.column, place.colour);
    ++field.position;
    // In insert mode the field is full as soon as all characters are in use, wherever the cursor
    // is: with 4 of 5 used, inserting at position 2 fills it. When overwriting, only typing on the
    // last position counts, even if the field was full before.
    return field.insert ? field.used == place.maxLength : at == place.maxLength;
}

// The extended keys that only move or edit; returns an exit code when the key leaves.
int FieldKey(Field& field, int16_t key, const FieldPlace& place, const std::string& original) {
    switch (key) {
        case key::Left:
            if (field.position == 1) return kExitBack;
            --field.position;
            break;
        case key::Right:
            field.position = std::min(field.position + 1, place.maxLength);
            break;
        case key::Home:
            field.position = 1;
            break;
        case key::End:
            // Just behind the used text, where typing goes on: with 3 of 8 used, position 4. A
            // full field has no such place, so the cursor goes to the last character.
            field.position = std::min(field.used + 1, place.maxLength);
            break;
        case key::Up:
        case key::ShiftTab:
            return kExitBack;
        case key::Down:
            return kExitForward;
        case key::Ins:
            // Insert mode starts only inside the used text and with a character to spare;
            // elsewhere Ins leaves overwriting on. The block cursor shows which mode holds.
            if (field.insert) {
                field.insert = false;
            } else if (field.position <= field.used && field.used < place.maxLength) {
                field.insert = true;
            }
            BlockCursor(field.insert);
            break;
        case key::Del:
            RemoveAt(field, field.position);
            WriteTextAt(field.text, place.row, place.column, place.colour);
            break;
        case key::CtrlLeft:
            field.position = PreviousWord(field);
            break;
        case key::CtrlRight:
            field.position = NextWord(field, place.maxLength);
            break;
        case key::CtrlEnd:
            // Clears from the cursor to the end, the character under it included: with 6 used and
            // the cursor at 3, used becomes 2.
            std::fill(field.text.begin() + field.position - 1, field.text.end(), ' ');
            field.used = std::min(field.used, field.position - 1);
            WriteTextAt(field.text, place.row, place.column, place.colour);
            break;
        case key::AltC:
            StartField(field, "", place);
            break;
        case key::AltR:
            StartField(field, original, place);
            break;
        default:
            break;
    }
    // -1 keeps EditField's loop going, so the exit codes must not be negative.
    return -1;
}

// The common way out of EditField and EditDate. Both set the cursor's shape or visibility for
// editing, and the caller gets it back hidden.
void LeaveEntry(int code, int& exitCode) {
    exitCode = code;
    if (code == kExitEsc) escFlag = kExitEsc;
    BlockCursor(false);
    ShowCursor(false);
}

// --- EditDate ---

constexpr int kDateLength = 8;  // MM/DD/YY

// "MMDDYY" as "MM/DD/YY".
std::string DateShown(const std::string& date) {
    // Needs a date of six characters, as substr throws when it starts behind the end;
    // SixCharacterDate pads other lengths first.
    return date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2);
}

// Characters 1-2, 4-5 and the last two: MM/DD/YY and MM-DD-YY become MMDDYY.
std::string SixCharacterDate(const std::string& date) {
    if (date.empty()) return std::string(6, ' ');
    // The tests keep each substr inside a short date: the day is read only from four characters
    // on, and a date of one character counts as its own last two.
    std::string six = date.substr(0, 2) + (date.size() > 3 ? date.substr(3, 2) : "") +
                      date.substr(date.size() - std::min<size_t>(date.size(), 2));
    six.resize(6, ' ');
    return six;
}

// Positions 3 and 6 hold the slashes and are jumped over: 2 goes to 4, and 5 to 7. The caller must
// stop at position 8.
int NextDatePosition(int p) {
    return p + 1 == 3 || p + 1 == 6 ? p + 2 : p + 1;
}
// The same jump backwards, 4 to 2 and 7 to 5; the caller handles position 1.
int PreviousDatePosition(int p) {
    return p - 1 == 3 || p - 1 == 6 ? p - 2 : p - 1;
}

// The position of the first part that is no valid month, day or year; 0 when the
// date is valid or wholly blank.
int InvalidDatePart(const std::string& shown) {
    if (shown == "  /  /  ") return 0;
    const std::string month = shown.substr(0, 2), day = shown.substr(3, 2),
                      year = shown.substr(6, 2);
    // The parts are compared as text, which orders two-digit numbers correctly because both sides
    // have two characters. "13/05/99" returns 1 and "12/32/99" returns 4. The day's limit is 31
    // whatever the month, and year 00 is refused.
    if (!(month > "00" && month < "13")) return 1;
    if (!(day > "00" && day < "32")) return 4;
    if (!(year > "00")) return 7;
    return 0;
}

// The key's exit code when it leaves the date field, else -1 (position updated).
int DateKey(std::string& shown, int& position, int16_t key, const FieldPlace& place) {
    // A blank is taken like a digit, so a date can be blanked by typing. A character on position 8
    // leaves the field forward, subject to EditDate's check.
    if (key == ' ' || (key >= '0' && key <= '9')) {
        shown[position - 1] = static_cast<char>(key);
        WriteTextAt(shown, place.row, place.column, place.colour);
        if (position == kDateLength) return kExitForward;
        position = NextDatePosition(position);
        return -1;
    }
    switch (key) {
        case key::Backspace:
        case key::Left:
            // Backspace only moves here, as Left does; it erases nothing, because the parts have
            // fixed places.
            if (position == 1) return kExitBack;
            position = PreviousDatePosition(position);
            return -1;
        case key::Right:
            if (position < kDateLength) position = NextDatePosition(position);
            return -1;
        case key::Up:
        case key::ShiftTab:
            return kExitBack;
        case key::Enter:
        case key::Tab:
        case key::Down:
            return kExitForward;
        case key::Esc:
            return kExitEsc;
        case key::AltC:
            // Leaves the two slashes standing alone, which InvalidDatePart accepts as no date.
            shown = DateShown(std::string(6, ' '));
            position = 1;
            WriteTextAt(shown, place.row, place.column, place.colour);
            return -1;
        default:
            return -1;
    }
}

// --- CheckedInput ---

constexpr char kPlaceholder = '\xdf';
// Blanking covers columns 5..67. A new message must fit in these 63 characters, or its end would
// stay on the screen.
constexpr int kCheckedMessageRow = 24, kCheckedMessageColumn = 5, kCheckedMessageWidth = 63;
// Only single characters are tested against this list, not their order, so a numeric field can
// still return text that is no number.
constexpr std::string_view kNumericCharacters = "-/.,()0123456789";
constexpr std::string_view kYesNoCharacters = "YyNn";
constexpr std::string_view kYesNoOnly = "MUST BE 'Y' OR 'N' ONLY";

// typed holds just the accepted characters. Its length also gives the cell for the next one and,
// after a Backspace, the cell that gets its placeholder back.
struct CheckedField {
    int row, column, maxLength;
    std::string typed;
};

// Tab, form feed and the other control characters would reach the settings files and
// the printer as they were typed.
bool IsPrintable(int16_t code) {
    // Extended keys are negative and fail the first test, so CheckedKey ignores them.
    return code >= ' ' && code <= 254 && code != 127;
}

void ShowCheckedMessage(std::string_view text) {
    WriteTextAt(text, kCheckedMessageRow, kCheckedMessageColumn, CurrentColour());
}

void BlankCheckedMessages() {
    ShowCheckedMessage(std::string(kCheckedMessageWidth, ' '));
}

void FillField(const CheckedField& field, char c) {
    WriteTextAt(std::string(field.maxLength, c), field.row, field.column, CurrentColour());
}

// Placeholders again and nothing typed.
void StartAgain(CheckedField& field) {
    field.typed.clear();
    FillField(field, kPlaceholder);
}

// at counts from 0, unlike the positions in EditField and EditDate, which count from 1.
void ShowTyped(const CheckedField& field, char c, int at) {
    WriteTextAt(std::string(1, c), field.row, field.column + at, CurrentColour());
}

// A Y or N shown and confirmed: Enter takes it, any other key starts the field again.
bool ConfirmLetter(CheckedField& field, char letter) {
    ShowTyped(field, letter, 0);
    ShowCheckedMessage("PRESS <RETURN> TO EXECUTE...ANY OTHER KEY TO RE-DO");
    // The second key is used up by the question: N after Y does not answer no, it only empties the
    // field.
    if (ReadTypedKey() == key::Enter) {
        field.typed = std::string(1, letter);
        return true;
    }
    BlankCheckedMessages();
    StartAgain(field);
    return false;
}

// A character key: false when the field is to be read on, true when accepted.
bool TakeCheckedCharacter(CheckedField& field, char c, bool yesNo, bool numeric) {
    // One wrong character discards the whole entry: an A after "12" leaves nothing typed.
    if (numeric && kNumericCharacters.find(c) == std::string_view::npos) {
        BlankCheckedMessages();
        ShowCheckedMessage("NUMERIC DATA AND PUNCTUATION ONLY");
        StartAgain(field);
        return false;
    }
    if (yesNo) {
        if (kYesNoCharacters.find(c) != std::string_view::npos)
            return ConfirmLetter(field, core::UpperCase(c));
        ShowCheckedMessage(kYesNoOnly);
        StartAgain(field);
        return false;
    }
    // Must be drawn before it is appended, while the length of typed is still the index of its
    // cell.
    ShowTyped(field, core::UpperCase(c), static_cast<int>(field.typed.size()));
    field.typed += core::UpperCase(c);
    return false;
}

// One key: true when it accepts the field.
bool CheckedKey(CheckedField& field, int16_t code, bool yesNo, bool numeric) {
    // A Y/N field is never full, since ConfirmLetter settles each letter at once. The tests below
    // put Enter and Backspace before full, so a full field can still be accepted or corrected.
    const bool full = static_cast<int>(field.typed.size()) >= field.maxLength && !yesNo;
    // Esc empties the field but does not leave it; the ways out are Enter or, in a Y/N field, a
    // confirmed letter.
    if (code == key::Esc) {
        FillField(field, ' ');
        StartAgain(field);
    } else if (code == key::Enter && yesNo) {
        ShowCheckedMessage(kYesNoOnly);
        StartAgain(field);
    } else if (code == key::Enter) {
        return true;
    } else if (code == key::Backspace && field.typed.empty()) {
        StartAgain(field);
    } else if (code == key::Backspace) {
        // Shortened first, so that its new length is the index of the character just removed.
        field.typed.pop_back();
        ShowTyped(field, kPlaceholder, static_cast<int>(field.typed.size()));
    } else if (full) {
        ShowCheckedMessage("CANNOT ACCEPT ADDITIONAL INPUT");
    } else if (IsPrintable(code)) {
        return TakeCheckedCharacter(field, static_cast<char>(code), yesNo, numeric);
    }
    return false;
}

}  // namespace

// Returns a reference so that callers can clear the flag as well as read it.
int& EscFlag() {
    return escFlag;
}

// Holds the program for the length of the sound, even without a speaker. Keys typed meanwhile are
// kept for the next read.
void ErrorSound() {
    if (platform::Speaker* speaker = platform::Devices().speaker) speaker->Tune(kErrorSoundTune);
    WaitSteadily(kErrorSoundMs);
}

// Edits text at the cursor until a key leaves the field or the last character fills it. exitCode
// tells which way it was left.
void EditField(std::string& text, int maxLength, bool digitsOnly, bool upperCase, int& exitCode,
               int colour) {
    exitCode = kExitForward;
    // A text that does not fit is not edited: it stays as it is, and the exit is forward.
    if (static_cast<int>(text.size()) > maxLength || maxLength < 1) return;
    const FieldPlace place{CursorRow(), CursorColumn(), maxLength, colour};
    const std::string original = text;
    Field field;
    StartField(field, text, place);
    ShowCursor(true);
    std::string suffix;
    int leave = -1;
    while (leave < 0) {
        Locate(place.row, place.column + field.position - 1);
        int row = 0, column = 0;
        int16_t key = WaitTypedKeyOrClick(row, column);
        // A click anywhere accepts the field, as Enter does.
        if (key >= key::LeftButton) key = key::Enter;
        // Tested before the character checks, so it ends even a digits-only field. The star is
        // added behind the used text and not stored in the field: "12" comes back as "12*", and a
        // full field as maxLength + 1 characters.
        if (key == '*') {
            WriteTextAt("*", place.row, place.column + field.position - 1, colour);
            suffix = "*";
            DropSoftKeyText();
            leave = kExitForward;
        } else if (key >= 32 && key <= 255 && key != 127) {
            char c = static_cast<char>(key);
            if (upperCase) c = core::UpperCase(c);
            if (digitsOnly && (c < '0' || c > '9')) {
                ErrorSound();
            } else if (TypeCharacter(field, c, place)) {
                leave = kExitForward;
            }
        } else if (key == key::Backspace) {
            if (field.position == 1) {
                leave = kExitBack;
            } else {
                // The position moves first, so the character left of the cursor is the one
                // removed.
                RemoveAt(field, --field.position);
                WriteTextAt(field.text, place.row, place.column, colour);
            }
        } else if (key == key::Tab || key == key::Enter) {
            leave = kExitForward;
        } else if (key == key::Esc) {
            leave = kExitEsc;
        } else if (key < 0) {
            leave = FieldKey(field, key, place, original);
        }
    }
    // Runs for every exit, Esc included, so the caller gets the edited text and must look at
    // exitCode if it wants to keep the old one. The padding is cut off, but blanks within the used
    // text stay.
    text = field.text.substr(0, field.used) + suffix;
    LeaveEntry(leave, exitCode);
}

// Edits a date in place and hands it back as MMDDYY, or as six blanks when it was left blank.
// Until the field is left, date keeps its old value.
void EditDate(std::string& date, int& exitCode, int colour) {
    const FieldPlace place{CursorRow(), CursorColumn(), kDateLength, colour};
    std::string shown = DateShown(date.size() == 6 ? date : SixCharacterDate(date));
    WriteTextAt(shown, place.row, place.column, colour);
    ShowCursor(true);
    int position = 1;
    for (;;) {
        Locate(place.row, place.column + position - 1);
        const int leave = DateKey(shown, position, ReadTypedKey(), place);
        if (leave < 0) continue;
        // Checked for every way out, Esc and Up included. With an invalid date the field cannot be
        // left: the cursor goes to the first wrong part and the error sounds. Alt-C gives a blank
        // date, which passes.
        const int invalid = InvalidDatePart(shown);
        if (invalid == 0) {
            date = shown.substr(0, 2) + shown.substr(3, 2) + shown.substr(6, 2);
            SetColour(7, 0);
            LeaveEntry(leave, exitCode);
            return;
        }
        position = invalid;
        ErrorSound();
    }
}

// Reads a line over placeholders and returns it in capitals. maxLength is ignored for a Y/N field,
// which takes one letter. Enter on an empty field returns an empty string, unless yesNo is set.
std::string CheckedInput(int row, int column, int maxLength, bool yesNo, bool numeric) {
    CheckedField field{row, column, yesNo ? 1 : std::max(maxLength, 0), ""};
    const bool wasVisible = platform::Display().cursorVisible;
    ShowCursor(true);
    StartAgain(field);
    do {
        Locate(row, column + static_cast<int>(field.typed.size()));
    } while (!CheckedKey(field, ReadTypedKey(), yesNo, numeric));
    ShowCursor(wasVisible);
    BlankCheckedMessages();
    // Wipes the unused placeholders before the answer is printed in their place: "12" in a field
    // of 5 would otherwise keep three of them behind it.
    FillField(field, ' ');
    Locate(row, column);
    PrintLine(field.typed);
    return field.typed;
}

// Returns text, not a number: a small l counts as 1 and characters outside the list are dropped,
// so "$1,2l5.00" gives "1215.00". Points and minus signs are kept wherever they stand, and the
// result may be empty.
std::string InputNumber(std::string_view prompt) {
    constexpr std::string_view kNumberCharacters = ".0123456789-";
    std::string number;
    for (char c : ReadLine(prompt)) {
        if (c == 'l') c = '1';
        if (kNumberCharacters.find(c) != std::string_view::npos) number += c;
    }
    return number;
}

}  // namespace console
