// The small interactive pieces every screen is built from: the text and date input
// fields, the notice box, the wait for the printer, the continue prompt and the
// yes/no question; and two drawing helpers, the centred message and the standard
// screen frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// Exit codes of EditField and EditDate: forward (Enter, Tab, Down, field filled by
// typing), back (Shift+Tab, Up, Left or Backspace at the first position), Esc.
constexpr int kExitForward = 0, kExitBack = 1, kExitEsc = 2;

// The program-wide Esc flag: 0 none, 1 set by the main loop before the Util
// dispatcher, 2 (kExitEsc) set when a text entry ended with Esc.
int& EscFlag();

// The speaker tune of the fields' error sound: two sixteenth notes, E then C.
constexpr int kErrorSoundTune = 100;
// Sounds the error sound and waits its length (a quarter second, keys do not end it).
void ErrorSound();

// Edits the text at the cursor, in a field of maxLength cells. A text longer than
// that is handed back unchanged at once (exit code forward). A "*" (also typed by
// F9, whose Enter it takes along) ends the entry with "*" behind the text; a mouse
// button is Enter.
void EditField(std::string& text, int maxLength, bool digitsOnly, bool upperCase, int& exitCode,
               int colour);

// Edits a date at the cursor, shown as MM/DD/YY; date is six characters MMDDYY or
// empty (a text of another length is taken as MM?DD?YY). An all-blank date is
// accepted; otherwise the field is left only with a valid month, day and year.
void EditDate(std::string& date, int& exitCode, int colour);

// A field of maxLength placeholder characters (223) at (row, column), typed from
// empty: it takes printable characters only (32-126, 128-254; letters come out upper
// case) and ignores function and cursor keys, Tab and the other control characters;
// Esc starts it again, and a full field takes only Enter and Backspace. With numeric only
// "-/.,()0123456789" are taken; with yesNo the field is one character, Y or N, each
// confirmed by Enter. Refusals are told on row 24 from column 5. The accepted text is
// written at the field's start and the cursor goes on to the next row.
std::string CheckedInput(int row, int column, int maxLength, bool yesNo, bool numeric);

// The prompt and a typed line kept to the characters ".0123456789-" in their order,
// each lower-case "l" taken as the digit 1.
std::string InputNumber(std::string_view prompt);

// A framed notice from the cursor row, centred, its text broken into lines of at
// most width characters. An empty text removes the notice shown last.
void ShowNotice(std::string_view text, int width, int frameColour, int textColour);

// result -1 when the printer is ready, 0 when the user cancelled with Esc.
void WaitForPrinter(int& result);

// " Press Any Key To Continue... " at row 25, column 48 until a key or a click.
void PressAnyKey();

// " (Y)es / (N)o " in a frame at the cursor; result -1 yes, 0 no. Other keys,
// Esc included, sound the refusal tune and wait on. With escCancels (one question
// only, the price of an item billed from stock), Esc answers at once: result
// kCancelAnswer.
constexpr int kCancelAnswer = 27;
void YesNoPrompt(int& result, bool escCancels = false);

// The error line of a typed amount that cannot be taken, where a screen has none of
// its own.
inline constexpr std::string_view kImproperAmount = " Error - Improper amount...Try again... ";

// A refused answer told on row 24 while it is asked again: tune 1 and the text
// centred, the cursor left where it was. ClearErrorLine puts back what the row
// showed before the first refusal.
struct ErrorLine {
    bool shown = false;
    RectBuffer before;
};
void ShowErrorLine(ErrorLine& line, std::string_view text);
void ClearErrorLine(ErrorLine& line);

// Asks at the cursor until taken accepts the answer (and keeps it): each refusal is
// told with kImproperAmount, the question's row is blanked from its column and ask
// runs there again. The error line goes once an answer is taken.
void AskAmountUntilTaken(const std::function<std::string()>& ask,
                         const std::function<bool(const std::string&)>& taken);

// The text at the row, starting at column (80 - length) \ 2; the cursor stays there.
void ShowCentred(std::string_view text, int colour, int row);
// ShowCentred of a message that stays until the next key is typed: that key (left to
// whatever reads it) gives the covered cells back, unless the message was drawn over.
// The cursor stays where it was.
void ShowCentredUntilKey(std::string_view text, int colour, int row);

// The standard screen: a single-line box from row 1, column 2 to row 21, column 79,
// blank inside, in 7 on 0.
void DrawScreenFrame();

}  // namespace console
