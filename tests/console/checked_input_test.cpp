// The checked field input and the number input, keys in and texts out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "console_fixture.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace console {
namespace {

namespace key = headless::key;

using Script = std::function<void(headless::Platform&)>;

constexpr int kRow = 10, kColumn = 20;
// One byte fills one screen cell, so Placeholders(4) covers four columns of a field.
const std::string kPlaceholder = "\xdf";

// Starts each test on a screen full of dots. A dot still there afterwards shows that the input
// left that cell alone, which is how the tests find the edges of the field and of the message
// area.
class CheckedInputTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ResetConsole();
        for (int row = 1; row <= 25; ++row) WriteTextAt(std::string(80, '.'), row, 1, 7);
    }

    // The field of maxLength with the script until it waits for more.
    void TypeUntilItWaits(const Script& script, int maxLength, bool yesNo = false,
                          bool numeric = false) {
        // The script queues its keys before the input starts and holds no accepted Enter.
        // CheckedInput therefore asks for a key that isn't there, and ScriptEnded leaves the
        // screen as it stood at that moment, for the test to read.
        script(platform);
        EXPECT_THROW(CheckedInput(kRow, kColumn, maxLength, yesNo, numeric), headless::ScriptEnded);
    }

    std::string Field(int length) const { return platform.Text(kRow, kColumn, length); }
    // Refusals are written from column 5 of row 24, so a length of 63 reads columns 5 to 67.
    std::string Message(int length) const { return platform.Text(24, 5, length); }

    static std::string Placeholders(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += kPlaceholder;
        return text;
    }
};

// One run of CheckedInput: the field's length and its two modes, the keys, which must end in an
// Enter that is accepted, and the text returned.
struct CheckedCase {
    const char* name;
    int maxLength;
    bool yesNo, numeric;
    Script script;
    std::string result;
};

class CheckedInputKeys : public CheckedInputTest,
                         public ::testing::WithParamInterface<CheckedCase> {};

TEST_P(CheckedInputKeys, GiveTheText) {
    const CheckedCase& c = GetParam();
    // All the keys are queued first, because CheckedInput returns only when the field is accepted.
    c.script(platform);
    EXPECT_EQ(CheckedInput(kRow, kColumn, c.maxLength, c.yesNo, c.numeric), c.result);
}

// A refusal in the numeric and yes-or-no modes throws away what was typed: in "12a3" the a drops
// the 12, so only the 3 is left. In "yqn" the y waits for its Enter, the q takes it back, and the
// n with Enter gives N.
INSTANTIATE_TEST_SUITE_P(
    Rules, CheckedInputKeys,
    ::testing::Values(
        CheckedCase{"letters come out upper case", 10, false, false,
                    [](auto& p) { p.Type("ab1,x"), p.Key(key::Enter); }, "AB1,X"},
        CheckedCase{"Enter alone gives an empty text", 10, false, false,
                    [](auto& p) { p.Key(key::Enter); }, ""},
        CheckedCase{"Esc starts the field again", 10, false, false,
                    [](auto& p) { p.Type("ab"), p.Key(key::Esc), p.Type("c"), p.Key(key::Enter); },
                    "C"},
        CheckedCase{"Backspace takes the last character back", 10, false, false,
                    [](auto& p) { p.Type("abc"), p.Key(key::Backspace), p.Key(key::Enter); }, "AB"},
        CheckedCase{"Backspace with nothing typed starts again", 10, false, false,
                    [](auto& p) { p.Key(key::Backspace), p.Type("x"), p.Key(key::Enter); }, "X"},
        CheckedCase{"function and cursor keys are ignored", 10, false, false,
                    [](auto& p) {
                        p.Type("a"), p.Key(key::Left), p.Key(key::Home), p.Key(key::F7),
                            p.Type("b"), p.Key(key::Enter);
                    },
                    "AB"},
        CheckedCase{"Tab and the other control characters are not taken", 4, false, false,
                    [](auto& p) {
                        // The literal is split before "cd" because c and d are hex digits and
                        // would otherwise be read as part of \xff. The four letters exactly fill
                        // the field of 4, so a control character taken by mistake would push a
                        // letter out.
                        p.Type(
                            "a\tb\f\x01\x7f\xff"
                            "cd"),
                            p.Key(key::Enter);
                    },
                    "ABCD"},
        CheckedCase{"numeric ignores a Tab instead of starting again", 10, false, true,
                    [](auto& p) { p.Type("1\t2"), p.Key(key::Enter); }, "12"},
        CheckedCase{"a full field takes no more characters", 3, false, false,
                    [](auto& p) { p.Type("abcd"), p.Key(key::Enter); }, "ABC"},
        CheckedCase{
            "a full field takes Backspace", 3, false, false,
            [](auto& p) { p.Type("abc"), p.Key(key::Backspace), p.Type("d"), p.Key(key::Enter); },
            "ABD"},
        CheckedCase{"numeric takes digits and punctuation", 12, false, true,
                    [](auto& p) { p.Type("-1,234.5()/"), p.Key(key::Enter); }, "-1,234.5()/"},
        CheckedCase{"numeric refuses a letter and starts the field again", 10, false, true,
                    [](auto& p) { p.Type("12a3"), p.Key(key::Enter); }, "3"},
        CheckedCase{"yes or no confirmed by Enter", 10, true, false,
                    [](auto& p) { p.Type("y"), p.Key(key::Enter); }, "Y"},
        CheckedCase{"yes or no refuses another letter", 1, true, false,
                    [](auto& p) { p.Type("xn"), p.Key(key::Enter); }, "N"},
        CheckedCase{"yes or no: another key instead of Enter re-does it", 1, true, false,
                    [](auto& p) { p.Type("yqn"), p.Key(key::Enter); }, "N"},
        CheckedCase{"yes or no: Enter alone is refused", 1, true, false,
                    [](auto& p) { p.Key(key::Enter), p.Type("Y"), p.Key(key::Enter); }, "Y"}),
    headless::CaseName());

TEST_F(CheckedInputTest, DrawsPlaceholdersAndPutsThemBackOnBackspace) {
    // Of six cells A and B keep their letters and four show placeholders again. The seventh,
    // column 26, lies outside the field and keeps its dot.
    TypeUntilItWaits([](auto& p) { p.Type("abc"), p.Key(key::Backspace); }, 6);
    EXPECT_EQ(Field(7), "AB" + Placeholders(4) + ".");
    EXPECT_EQ(CursorRow(), kRow);
    EXPECT_EQ(CursorColumn(), kColumn + 2);

    // The second call opens the same field afresh, so nothing of the AB before it may remain.
    TypeUntilItWaits([](auto& p) { p.Type("abc"), p.Key(key::Esc); }, 6);
    EXPECT_EQ(Field(6), Placeholders(6)) << "Esc";
    EXPECT_EQ(CursorColumn(), kColumn);
}

TEST_F(CheckedInputTest, RefusalsAreToldOnRowTwentyFour) {
    const struct {
        const char* name;
        Script script;
        int maxLength;
        bool yesNo, numeric;
        std::string message;
        // A full field keeps its text and leaves the cursor behind it, at 20 + 3 = 23. The other
        // refusals start the field again at column 20, and the wait for Enter also puts the cursor
        // there.
        int cursorColumn;
    } cases[] = {
        {"a full field", [](auto& p) { p.Type("abcd"); }, 3, false, false,
         "CANNOT ACCEPT ADDITIONAL INPUT", kColumn + 3},
        {"numeric", [](auto& p) { p.Type("1x"); }, 5, false, true,
         "NUMERIC DATA AND PUNCTUATION ONLY", kColumn},
        {"yes or no", [](auto& p) { p.Type("q"); }, 1, true, false, "MUST BE 'Y' OR 'N' ONLY",
         kColumn},
        {"yes or no confirmation", [](auto& p) { p.Type("y"); }, 1, true, false,
         "PRESS <RETURN> TO EXECUTE...ANY OTHER KEY TO RE-DO", kColumn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is dotted again for each case, so that a message from the case before can't
        // satisfy the check.
        WriteTextAt(std::string(70, '.'), 24, 1, 7);
        TypeUntilItWaits(c.script, c.maxLength, c.yesNo, c.numeric);
        EXPECT_EQ(Message(static_cast<int>(c.message.size())), c.message);
        EXPECT_EQ(CursorColumn(), c.cursorColumn);
    }
    // This reads the screen left by the last case in the table, so the confirmation case has to
    // stay last.
    EXPECT_EQ(Field(1), "Y") << "the letter shown while it waits for Enter";
}

TEST_F(CheckedInputTest, TheNumericMessageBlanksTheRowFirst) {
    // The 40 letters just fill a field of 40, so this call gives no refusal of its own.
    TypeUntilItWaits([](auto& p) { p.Type("abcdefghijklmnopqrstuvwxyzabcdefghijklmn"); }, 40);
    TypeUntilItWaits([](auto& p) { p.Type("x"); }, 5, false, true);
    // The message has 33 characters and 30 blanks follow it, so columns 5 to 67 are cleared while
    // column 68 keeps its dot.
    EXPECT_EQ(Message(63), "NUMERIC DATA AND PUNCTUATION ONLY" + std::string(30, ' '));
    EXPECT_EQ(platform.Text(24, 68, 1), ".");
}

TEST_F(CheckedInputTest, AcceptWritesTheTextInTheBlankedFieldAndClearsTheMessages) {
    // The d is one character too many for the field of 3. It brings up the refusal on row 24, so
    // the accepting Enter has a message to clear.
    platform.Type("abcd");
    platform.Key(key::Enter);
    EXPECT_EQ(CheckedInput(kRow, kColumn, 3, false, false), "ABC");
    EXPECT_EQ(Field(6), "ABC...");
    EXPECT_EQ(Message(63), std::string(63, ' '));
    EXPECT_EQ(platform.Text(24, 4, 1), ".");
    EXPECT_EQ(platform.Text(24, 68, 1), ".");
    // Accepting ends like a printed line: the cursor stands at the start of the next row.
    EXPECT_EQ(CursorRow(), kRow + 1);
    EXPECT_EQ(CursorColumn(), 1);

    // Enter alone must also remove the placeholders: the five cells turn blank and the dot behind
    // them stays.
    platform.Key(key::Enter);
    EXPECT_EQ(CheckedInput(kRow, kColumn, 5, false, false), "");
    EXPECT_EQ(Field(6), "     .");
}

// Characters that don't belong to a number are dropped, with one exception: a small l counts as
// the digit 1. So "1l.5O" gives 11.5, while the capital L in "L2 3" vanishes and leaves 23.
TEST_F(CheckedInputTest, InputNumberKeepsTheCharactersOfANumber) {
    const struct {
        const char* typed;
        const char* number;
    } cases[] = {
        {"1l.5O", "11.5"}, {"-12abc.5", "-12.5"}, {"L2 3", "23"}, {"$1,000", "1000"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each input leaves the cursor on the next row, so without this the second prompt would
        // appear on row 6 and not on row 5.
        Locate(5, 1);
        platform.Type(c.typed);
        platform.Key(key::Enter);
        EXPECT_EQ(InputNumber("Unit Price : "), c.number);
        EXPECT_EQ(platform.Text(5, 1, 13), "Unit Price : ");
        EXPECT_EQ(CursorRow(), 6);
    }
}

}  // namespace
}  // namespace console
