/*
 * Runs a form as one blocking loop: each turn places the cursor, derives the field from the row,
 * waits for a key and changes the text, the position or both. The caller's vector is edited
 * directly, so changes stay in it however the loop ends. A changed field must pass the caller's
 * check before the cursor leaves it, and reaching the third field can trigger a separate record
 * check that moves the cursor or ends the edit. The shared form kind decides whether that record
 * check is armed and whether headings get end markers.
 */
#include "console/form_editor.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "core/texts.h"
#include "platform/key_codes.h"

namespace console {

namespace {

constexpr int kCopyFields = 5;  // F9 copies into fields 1..5
constexpr int kAccountField = 2, kNameField = 3;
constexpr int kMarkerBaseColumn = 27;

FormKind formKind = FormKind::None;

// A field beyond the table has width 0; the editor then stores no typed character in it and Right
// and End keep the cursor on its first column.
int Width(const FormContext& context, int field) {
    return field < static_cast<int>(context.widths.size()) ? context.widths[field] : 0;
}

// The text shifts left by one from the position; a blank enters at the end.
void DeleteAt(std::string& field, int at, int width) {
    if (at >= width) return;
    field.erase(at, 1);
    field.resize(width, ' ');
}

// The text shifts right by one from the position; its last character drops off.
void InsertAt(std::string& field, int at, int width) {
    if (at >= width) return;
    field.insert(at, 1, ' ');
    field.resize(width);
}

std::string RightTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A field is left with the text it arrived with, or with one its check takes.
bool MayLeave(const FormContext& context, std::span<const std::string> fields,
              std::span<const std::string> arrived, int field) {
    return !context.fieldCheck || RightTrimmed(fields[field]) == RightTrimmed(arrived[field]) ||
           context.fieldCheck(field, fields);
}

int MarkerColour(FormKind kind) {
    const bool monochrome = VideoMode() == 7;
    if (kind == FormKind::Invoice) return monochrome ? MakeAttribute(10, 0) : MakeAttribute(1, 10);
    return monochrome ? MakeAttribute(7, 0) : MakeAttribute(1, 0);
}

}  // namespace

// Returns a reference, so a caller sets the kind by assigning to the result. EditForm reads it
// only on entry: a change made during an edit does not arm the check.
FormKind& CurrentFormKind() {
    return formKind;
}

FormResult EditForm(int firstRow, int firstColumn, std::vector<std::string>& fields,
                    const FormContext& context) {
    if (fields.size() < 2) return FormResult::Escaped;
    // Entry 0 is unused, so n entries take n - 1 rows: 6 entries from row 3 end on row 3 + 6 - 2 =
    // 7.
    const int lastRow = firstRow + static_cast<int>(fields.size()) - 2;
    bool armed =
        context.recordCheckArmed && context.recordCheck && CurrentFormKind() == FormKind::Record;
    std::string sentBack;  // the account the check sent the cursor back to, if it did
    // Not updated in the loop, so a changed field is checked again each time it is left, until it
    // reads as it did on entry.
    const std::vector<std::string> arrived = fields;
    int r = firstRow, c = firstColumn;
    ShowCursor(true);
    for (;;) {
        Locate(r, c);
        const int k = r - firstRow + 1;
        if (k == kNameField && armed) {
            // Disarmed before the check runs, so it does not repeat on the next turn if the cursor
            // stays on this row.
            armed = false;
            if (fields.size() > kAccountField && fields[kAccountField] != sentBack &&
                core::TextToNumber(fields[kAccountField]) > 0 && context.recordCheck(r, c))
                return FormResult::Duplicate;
            // An account sent back for correction is checked again once it is changed;
            // left as it was, it passes.
            if (r < firstRow + kNameField - 1) {
                armed = true;
                sentBack = fields[kAccountField];
            }
            r = std::clamp(r, firstRow, lastRow);
            continue;
        }
        const int16_t key = ReadTypedKey();
        std::string& field = fields[k];
        const int width = Width(context, k);
        // The padding makes each position below the width a valid index for the character stored
        // further down.
        field.resize(std::max(static_cast<int>(field.size()), width), ' ');
        const int lastColumn = firstColumn + width - 1;
        const int at = c - firstColumn;  // 0-based position in the field
        const int colour = CurrentColour();
        int16_t code = key;
        if (key == '*' && k <= kCopyFields) {
            field = core::UpperCased(RightTrimmed(context.copySource[k - 1]));
            // Cuts or pads the copy to the field's width; the cursor stays where it was. In fields
            // after the fifth a * is typed like other characters.
            field.resize(width, ' ');
            WriteTextAt(field, r, firstColumn, colour);
            continue;
        }
        // A typed character overwrites and then acts as Right, so at the last column further
        // typing replaces that same cell. The range ends at z (122); control codes and negative
        // codes go on to the switch.
        if (key >= 32 && key <= 122) {
            if (at < width) {
                field[at] = static_cast<char>(key);
                WriteTextAt(field.substr(at, 1), r, c, colour);
            }
            code = key::Right;
        } else if (key >= 123) {
            continue;
        }
        switch (code) {
            case key::Backspace:
                if (c == firstColumn) break;
                --c;
                // The position was worked out before the cursor moved: from the fifth character at
                // is 4, so index 3, the cell now under the cursor, is removed.
                DeleteAt(field, at - 1, width);
                WriteTextAt(field, r, firstColumn, colour);
                break;
            case key::Del:
                DeleteAt(field, at, width);
                WriteTextAt(field, r, firstColumn, colour);
                break;
            case key::Ins:
                InsertAt(field, at, width);
                WriteTextAt(field, r, firstColumn, colour);
                break;
            case key::Right:
                if (c < lastColumn) ++c;
                break;
            case key::Left:
                if (c > firstColumn) --c;
                break;
            case key::End:
                // With width 0 the last column lies left of the first, so the larger one is taken.
                c = std::max(lastColumn, firstColumn);
                break;
            case key::Home:
                c = firstColumn;
                break;
            case key::Enter:
            case key::Down:
                // Leaving the last row wraps to the first, while Up stops at the first row. A
                // refused check keeps the row but still sends the cursor to the field's start.
                if (MayLeave(context, fields, arrived, k)) r = r < lastRow ? r + 1 : firstRow;
                c = firstColumn;
                break;
            case key::Up:
                if (r > firstRow) {
                    if (MayLeave(context, fields, arrived, k)) --r;
                    c = firstColumn;
                }
                break;
            case key::Esc:
                if (!MayLeave(context, fields, arrived, k)) {
                    c = firstColumn;
                    break;
                }
                ShowCursor(false);
                if (context.menuSound) PlayTune(1);
                return FormResult::Escaped;
            default:
                break;
        }
    }
}

void ShowFormHeading(std::string_view heading, int row, int column, std::span<const int> widths) {
    const int blanks = std::max(19 - static_cast<int>(heading.size()), 0);
    WriteTextAt(std::string(blanks, ' ') + std::string(heading) + " ", row, column,
                MakeAttribute(0, 7));
    const FormKind kind = CurrentFormKind();
    // Row 5 gives field 3; with a width of 30 its marker lands in column 27 + 30 = 57.
    const int field = row - 2;
    if (kind == FormKind::None || field < 1 || field >= static_cast<int>(widths.size())) return;
    WriteTextAt("}", row, kMarkerBaseColumn + widths[field], MarkerColour(kind));
}

}  // namespace console
