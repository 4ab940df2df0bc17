/*
 * Drives EditForm with queued keys and compares the fields it leaves with the same cells on the
 * screen. The fixture keeps the texts in fields and the form's settings and callbacks in context;
 * both are indexed or filled to suit a form whose first field is on row 3. Most tests end the form
 * with Esc, and a duplicate reported by the record check ends it without one. The kind of form is
 * program-wide state, which SetUp puts back to the invoice before each test. The last test leaves
 * EditForm aside and checks how a heading and its end marker are drawn.
 */
#include "console/form_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "console_fixture.h"
#include "core/numbers.h"
#include "platform/text_display.h"
#include "support/headless.h"

namespace console {
namespace {

namespace key = headless::key;

using Script = std::function<void(headless::Platform&)>;

// A short invoice-like form on rows 3-9 from column 27; field 7 is a full line.
const std::vector<int> kWidths = {0, 8, 29, 30, 33, 27, 7, 10};
// As long as field 7 is wide, so an insert there has to push a character out.
const std::string kFullLine = "ABCDEFGHIJ";

std::string Blanks(int field) {
    return std::string(kWidths[field], ' ');
}

// The field's width with text at its start.
std::string Padded(int field, const std::string& text) {
    // The text must not be longer than the field: the subtraction is unsigned, and a negative
    // count would wrap to a huge one.
    return text + std::string(kWidths[field] - text.size(), ' ');
}

// Six steps lead from field 1 to field 7, so the cursor must still be on the first row.
void ToLastRow(headless::Platform& p) {
    for (int i = 0; i < 6; ++i) p.Key(key::Down);
}

void Repeat(headless::Platform& p, int16_t code, int times) {
    for (int i = 0; i < times; ++i) p.Key(code);
}

class FormTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ResetConsole();
        // This is the text behind F9: a star and then Enter. The amount line case expects just
        // that, "12*" in the field and the cursor on the next row.
        SetSoftKey(9, "*\r");
        CurrentFormKind() = FormKind::Invoice;
        context.widths = kWidths;
        // Field k is filled from entry k - 1: the date for field 1, the name for field 2 and the
        // city for field 5. The blanks after the name and its small letters are there to be dealt
        // with by the copy.
        context.copySource = {"07-04-26", "John Smith   ", "Acme Repair", "12 Main St",
                              "Springfield,IL,62701"};
        ResetFields();
    }

    // The fields, shown as the callers show them before editing.
    void ResetFields() {
        // Entry 0 stays empty because fields count from 1, like kWidths.
        fields.assign(kWidths.size(), "");
        for (int k = 1; k < static_cast<int>(kWidths.size()); ++k) fields[k] = Blanks(k);
        fields[7] = kFullLine;
        // Field k stands on row 2 + k, so field 1 is on row 3 and field 7 on row 9.
        for (int k = 1; k < static_cast<int>(kWidths.size()); ++k)
            WriteTextAt(fields[k], 2 + k, 27, 7);
    }

    std::vector<std::string> fields;
    FormContext context;
};

struct EditCase {
    const char* name;
    Script script;  // Esc follows
    // Only the fields listed here are compared, each with its full width including the blanks.
    std::vector<std::pair<int, std::string>> expected;
};

TEST_F(FormTest, EditKeys) {
    const std::vector<EditCase> cases = {
        {"typing overwrites and moves right", [](auto& p) { p.Type("0704"); }, {{1, "0704    "}}},
        {"typing past the end overwrites the last character",
         [](auto& p) { p.Type("123456789"); },
         {{1, "12345679"}}},
        {"characters above z are ignored", [](auto& p) { p.Type("{~A"); }, {{1, "A       "}}},
        {"Insert on a full line drops its last character",
         [](auto& p) { ToLastRow(p), Repeat(p, key::Right, 2), p.Key(key::Ins); },
         {{7, "AB CDEFGHI"}}},
        {"Delete pulls the rest left and leaves a blank",
         [](auto& p) { ToLastRow(p), Repeat(p, key::Right, 2), p.Key(key::Del); },
         {{7, "ABDEFGHIJ "}}},
        {"Backspace at the first column does nothing",
         [](auto& p) { ToLastRow(p), p.Key(key::Backspace); },
         {{7, kFullLine}}},
        {"Backspace deletes the character before the cursor",
         [](auto& p) { ToLastRow(p), Repeat(p, key::Right, 3), p.Key(key::Backspace); },
         {{7, "ABDEFGHIJ "}}},
        {"End goes to the last column",
         [](auto& p) { ToLastRow(p), p.Key(key::End), p.Type("Z"); },
         {{7, "ABCDEFGHIZ"}}},
        {"Home goes to the first column",
         [](auto& p) { ToLastRow(p), Repeat(p, key::Right, 4), p.Key(key::Home), p.Type("Q"); },
         {{7, "QBCDEFGHIJ"}}},
        {"Enter on the last row wraps to the first",
         [](auto& p) { ToLastRow(p), p.Key(key::Enter), p.Type("W"); },
         {{1, "W       "}}},
        {"Up goes to the first column of the row above",
         [](auto& p) { p.Key(key::Down), Repeat(p, key::Right, 3), p.Key(key::Up), p.Type("X"); },
         {{1, "X       "}, {2, Blanks(2)}}},
        {"Up on the first row stays",
         [](auto& p) { p.Key(key::Right), p.Key(key::Up), p.Type("X"); },
         {{1, " X      "}}},
        {"F9 on NAME copies the name upper-cased and moves on",
         [](auto& p) {
             // The copy replaces the whole field, so nothing of the abc typed before it remains,
             // and the Z shows that the cursor has gone on to field 3.
             p.Type("xx"), p.Key(key::Down), p.Type("abc"), p.Key(key::F9), p.Type("Z");
         },
         {{1, "xx      "}, {2, Padded(2, "JOHN SMITH")}, {3, Padded(3, "Z")}}},
        {"F9 on DATE and CITY",
         [](auto& p) { p.Key(key::F9), Repeat(p, key::Down, 3), p.Key(key::F9); },
         {{1, "07-04-26"}, {5, Padded(5, "SPRINGFIELD,IL,62701")}}},
        {"F9 on an amount line leaves * and moves on",
         [](auto& p) { Repeat(p, key::Down, 5), p.Type("12"), p.Key(key::F9), p.Type("Q"); },
         {{6, "12*    "}, {7, "QBCDEFGHIJ"}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // EditForm changes the texts in place, so each case needs the fields and the screen set up
        // again.
        ResetFields();
        c.script(platform);
        platform.Key(key::Esc);
        EXPECT_EQ(EditForm(3, 27, fields, context), FormResult::Escaped);
        for (const auto& [field, text] : c.expected) {
            EXPECT_EQ(fields[field], text) << "field " << field;
            // The text in memory and the text on the screen are changed together by each key, so
            // both are compared.
            EXPECT_EQ(platform.Text(2 + field, 27, kWidths[field]), text) << "row " << 2 + field;
        }
    }
}

TEST_F(FormTest, EscHidesTheCursorAndSoundsWithMenuSound) {
    for (bool sound : {true, false}) {
        // The list of tunes grows over the whole test and has to be emptied before the silent run.
        platform.tunes.clear();
        context.menuSound = sound;
        platform.Key(key::Esc);
        EXPECT_EQ(EditForm(3, 27, fields, context), FormResult::Escaped);
        EXPECT_FALSE(platform::Display().cursorVisible);
        EXPECT_EQ(platform.tunes, sound ? std::vector<int>{1} : std::vector<int>{});
    }
}

struct CheckCase {
    const char* name;
    FormKind kind;
    bool armed;
    std::string account;
    bool duplicate;
    Script script;
    FormResult result;
    // How many times the callback ran, which tells a check that was skipped from one that found
    // nothing.
    int checks;
};

TEST_F(FormTest, RecordCheckOnTheNameRow) {
    // The cursor reaches field 3 twice, going back to field 2 in between. A check tied only to the
    // arrival would run twice; one call of EditForm with an unchanged account allows one.
    const Script downDownUpDown = [](auto& p) {
        p.Key(key::Down), p.Key(key::Down), p.Key(key::Up), p.Key(key::Down), p.Key(key::Esc);
    };
    // The first script has no Esc because the duplicate ends the form by itself. In the cases
    // expecting no check the callback would report a duplicate, so calling it wrongly would also
    // change the result.
    const std::vector<CheckCase> cases = {
        {"a duplicate ends the form at once", FormKind::Record, true, "33000", true,
         [](auto& p) { Repeat(p, key::Down, 2); }, FormResult::Duplicate, 1},
        {"the check runs once per call", FormKind::Record, true, "33000", false, downDownUpDown,
         FormResult::Escaped, 1},
        {"not armed", FormKind::Record, false, "33000", true, downDownUpDown, FormResult::Escaped,
         0},
        {"never on the invoice form", FormKind::Invoice, true, "33000", true, downDownUpDown,
         FormResult::Escaped, 0},
        {"not for an account of 0", FormKind::Record, true, "0", true, downDownUpDown,
         FormResult::Escaped, 0},
        {"not for a blank account", FormKind::Record, true, "", true, downDownUpDown,
         FormResult::Escaped, 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFields();
        // On the record form field 2 holds the account, and the check runs when the cursor comes
        // from there to field 3.
        fields[2] = Padded(2, c.account);
        CurrentFormKind() = c.kind;
        int checks = 0;
        context.recordCheckArmed = c.armed;
        // The callback refers to the loop's own counter and case, so it is set anew in each round
        // before EditForm runs.
        context.recordCheck = [&](int&, int&) {
            ++checks;
            return c.duplicate;
        };
        c.script(platform);
        EXPECT_EQ(EditForm(3, 27, fields, context), c.result);
        EXPECT_EQ(checks, c.checks);
    }
}

// The check sends an account below 32000 back; the corrected one is checked again,
// one left as it was passes.
TEST_F(FormTest, RecordCheckMayPutTheCursorBackOnTheAccount) {
    CurrentFormKind() = FormKind::Record;
    std::vector<std::string> checked;
    context.recordCheckArmed = true;
    context.recordCheck = [&](int& row, int& column) {
        checked.push_back(fields[2]);
        // Row 4, column 27 is the first cell of field 2. Writing to the two references moves the
        // cursor there, and the returned value still decides alone whether the form ends.
        if (core::TextToNumber(fields[2]) < 32000) {
            row = 4;
            column = 27;
        }
        return fields[2] == Padded(2, "33000");
    };
    fields[2] = Padded(2, "25000");
    // The second Down reaches field 3 and the check sends the cursor back to the account. There 33
    // is typed over the 25, giving 33000, and Enter brings on the second check, which reports the
    // duplicate.
    Repeat(platform, key::Down, 2);
    platform.Type("33");
    platform.Key(key::Enter);
    EXPECT_EQ(EditForm(3, 27, fields, context), FormResult::Duplicate);
    EXPECT_EQ(checked, (std::vector<std::string>{Padded(2, "25000"), Padded(2, "33000")}));

    checked.clear();
    fields[2] = Padded(2, "25000");
    // Two steps reach field 3 and are sent back; the third leaves the account as it was and passes
    // without another check. The X therefore lands in field 3.
    Repeat(platform, key::Down, 3);
    platform.Type("X");
    platform.Key(key::Esc);
    EXPECT_EQ(EditForm(3, 27, fields, context), FormResult::Escaped);
    EXPECT_EQ(checked, std::vector<std::string>{Padded(2, "25000")});
    EXPECT_EQ(fields[2], Padded(2, "25000"));
    EXPECT_EQ(fields[3], Padded(3, "X"));
}

struct HeadingCase {
    const char* name;
    FormKind kind;
    bool colours;
    int markerColour;  // -1: no marker
};

// The field check runs on a field left with a changed text only (the full line 7
// arrives with one the check would refuse); a refusal keeps the cursor in the field
// at its start, for Down and Esc alike.
TEST_F(FormTest, AFieldCheckKeepsTheCursorInAFieldItRefuses) {
    std::vector<int> checked;
    context.fieldCheck = [&](int field, std::span<const std::string> texts) {
        checked.push_back(field);
        return texts[field].find_first_of("JX") == std::string::npos;
    };
    Repeat(platform, key::Down, 7);  // past line 7 as it arrived, on to line 1
    platform.Type("X");
    platform.Key(key::Down);  // refused
    platform.Key(key::Up);    // the first row: nothing is left
    platform.Key(key::Esc);   // refused
    platform.Type("Y");       // over the X, at the start
    platform.Key(key::Down);  // taken
    platform.Type("Z");
    platform.Key(key::Esc);
    EXPECT_EQ(EditForm(3, 27, fields, context), FormResult::Escaped);
    EXPECT_EQ(fields[1], "Y       ");
    EXPECT_EQ(fields[2], Padded(2, "Z"));
    // Field 1 is checked for the Down, for the Esc and for the Down after the Y; the last Esc
    // checks field 2. The Up between them adds nothing, and field 7 is missing because its text
    // never changed.
    EXPECT_EQ(checked, (std::vector<int>{1, 1, 1, 2}));
}

TEST_F(FormTest, ShowFormHeadingAndEndMarker) {
    const std::vector<HeadingCase> cases = {
        {"record form in colour", FormKind::Record, true, 1},
        {"record form on monochrome", FormKind::Record, false, 7},
        {"invoice form in colour", FormKind::Invoice, true, MakeAttribute(1, 10)},
        {"invoice form on monochrome", FormKind::Invoice, false, 10},
        {"no form", FormKind::None, true, -1},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice of colours must come before ResetConsole, which reads it.
        platform.SetColours(c.colours);
        ResetConsole();  // detects the display again
        // Dots in an attribute of their own show both the cells the heading writes and the ones it
        // must leave.
        for (int row = 1; row <= 25; ++row) WriteTextAt(std::string(80, '.'), row, 1, 0x1e);
        CurrentFormKind() = c.kind;
        ShowFormHeading("NAME:", 5, 6, kWidths);  // field 3, 30 wide
        // The heading fills 20 cells, columns 6 to 25, with its text at the right: 14 blanks,
        // "NAME:" and one blank. The dots at columns 5 and 26 lie just outside.
        EXPECT_EQ(platform.Text(5, 5, 22), "." + std::string(14, ' ') + "NAME: .");
        EXPECT_EQ(platform.Attribute(5, 6), 0x70);
        EXPECT_EQ(platform.Attribute(5, 25), 0x70);
        EXPECT_EQ(platform.Attribute(5, 26), 0x1e);
        if (c.markerColour < 0) {
            EXPECT_EQ(platform.Text(5, 57, 1), ".");
        } else {
            // The marker stands right behind the field: it begins at column 27 and is 30 wide, and
            // 27 + 30 = 57.
            EXPECT_EQ(platform.Text(5, 56, 3), ".}.");
            EXPECT_EQ(platform.Attribute(5, 57), c.markerColour);
        }
    }
}

}  // namespace
}  // namespace console
