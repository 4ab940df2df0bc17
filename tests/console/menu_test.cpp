/*
 * Runs MenuBarSelect on the main program's menu with scripted keys, mouse events and clock steps,
 * and checks where the selection ends and what is on the screen. Run() makes one call and turns
 * its outcome into a string, while menu, choice and action are members that the call changes and
 * the next call starts from. The engine also keeps an open menu between calls, so it is reset
 * wherever a test needs a fresh start. The screen begins with a different letter on each row,
 * which shows whether a cell was covered, left alone or restored.
 */
#include "console/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console_fixture.h"
#include "platform/input.h"
#include "platform/text_display.h"
#include "shell/main_menu.h"
#include "support/headless.h"

namespace console {
namespace {

namespace key = headless::key;

const std::string kEnter = "\r", kEsc = "\x1b";
const std::string kWaiting = "(still waiting)";
// In the checks below, 48 appears on the bar and on plain items, 49 on the list's frame, 52 on an
// unavailable item and 31 on the highlighted one.
constexpr MenuColours kColours{48, 49, 48, 52, 31};
// The open title takes the bar's background as its text colour, made bright: 48 / 16 = 3, plus 8
// gives 11 on black.
constexpr int kTitleColour = 48 / 16 + 8;

// The main program's menu, with stand-ins for the field headings.
MenuTable MainMenu() {
    MenuTable table(shell::kMenuRows, shell::kMenuColumns);
    // Column 0 has a title and no items, so a choice made there comes back as 0.
    table.At(0, 0) = "\x01";
    for (int column = 1; column <= shell::kMenuColumns; ++column) {
        // Row 0 of a column is its title, and the items follow from row 1.
        const auto& items = shell::kMainMenuItems[column];
        for (size_t row = 0; row < items.size(); ++row)
            table.At(static_cast<int>(row), column) = std::string(items[row]);
    }
    for (int row = 1; row <= 20; ++row) {
        std::string heading = "FIELD " + std::to_string(row) + ":";
        // Right-aligns the heading to 15 characters: "FIELD 1:" has 8 and gets 7 blanks. The
        // subtraction is unsigned, so a heading longer than 15 would wrap round.
        heading.insert(0, 15 - heading.size(), ' ');
        table.At(row, 3) = table.At(row, 4) = heading;
    }
    table.At(21, 3) = "  DISPLAY LAST";
    table.At(22, 3) = "   ALL FIELDS";
    table.At(21, 4) = "    UTILITIES:";
    return table;
}

// A scripted call: from (menu, choice), the user's input, then where it ends.
struct Case {
    const char* name;
    int menu, choice;
    std::function<void(headless::Platform&)> script;
    int menuAfter, choiceAfter;
    std::string key;
};

// The character the fixture fills a screen row with.
char Fill(int row) {
    return static_cast<char>('a' + row);
}

class MenuTest : public ConsoleTest {
  protected:
    // The fill comes after the resets, so that it is what lies under the menu in each test.
    // Attribute 0x1e differs from the menu's own colours, so the checks can tell an untouched cell
    // by it.
    MenuTest() {
        ResetConsole();
        ResetMenuEngine();
        int mouse = 0;
        MouseReset(mouse);
        for (int row = 1; row <= 25; ++row) WriteTextAt(std::string(80, Fill(row)), row, 1, 0x1e);
    }
    ~MenuTest() override { ResetMenuEngine(); }

    // The key that ended the call, or kWaiting when it still waited for the user.
    std::string Run(int mode = 0) {
        // Mode 0 stays in the call until the user ends it; the other modes make one pass and
        // return. The call writes its answer over action, so the mode is set anew each time.
        action = mode;
        try {
            MenuBarSelect(table, status, menu, choice, key, action, kColours);
        } catch (const headless::ScriptEnded&) {
            // The script ran out while the menu waited. menu and choice keep what the call had set
            // by then, so cases that end in kWaiting can check them too.
            return kWaiting;
        }
        return key;
    }

    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Drops the open menu and any input left by the case before, such as events behind the
            // one that ended it. The screen is not painted again, so cases compare just the key,
            // menu and choice.
            ResetMenuEngine();
            platform::ResetInput();
            int mouse = 0;
            MouseReset(mouse);
            menu = c.menu;
            choice = c.choice;
            c.script(platform);
            EXPECT_EQ(Run(), c.key);
            EXPECT_EQ(menu, c.menuAfter);
            EXPECT_EQ(choice, c.choiceAfter);
        }
    }

    MenuTable table = MainMenu();
    // Sized in items by columns; a 1 in a cell makes that item unavailable.
    MenuStatus status{22, 10};
    int menu = 1, choice = 1, action = 0;
    std::string key;
};

// A letter searches on from the item after the current one and wraps: from item 1 of Invoice, P
// gives 4, then 5, then 6, then 4 again. Alt with a hot letter opens that column and looks for an
// item beginning with the same letter. Releasing Alt chooses such an item, and without one the
// menu goes on waiting.
TEST_F(MenuTest, KeyboardMovesOpensAndChooses) {
    const std::vector<Case> cases = {
        {"Left from Look-up opens column 0, Enter chooses it", 1, 1,
         [](auto& p) { p.Key(key::Left), p.Key(key::Enter); }, 0, 0, kEnter},
        {"Right from Exit wraps to column 0", 10, 1,
         [](auto& p) { p.Key(key::Right), p.Key(key::Enter); }, 0, 0, kEnter},
        {"Left from column 0 wraps to Exit", 0, 0,
         [](auto& p) { p.Key(key::Left), p.Key(key::Enter); }, 10, 1, kEnter},
        {"Right opens the next list on its first item", 4, 7,
         [](auto& p) { p.Key(key::Right), p.Key(key::Enter); }, 5, 1, kEnter},
        {"P finds Print Current Invoice", 5, 1, [](auto& p) { p.Type("P"), p.Key(key::Enter); }, 5,
         4, kEnter},
        {"a second P finds Post Payment", 5, 1, [](auto& p) { p.Type("PP"), p.Key(key::Enter); }, 5,
         5, kEnter},
        {"a third P finds Print Shipping Label(s)", 5, 1,
         [](auto& p) { p.Type("PPP"), p.Key(key::Enter); }, 5, 6, kEnter},
        {"a fourth P starts again at the top", 5, 1,
         [](auto& p) { p.Type("pppp"), p.Key(key::Enter); }, 5, 4, kEnter},
        {"X changes nothing", 5, 2, [](auto& p) { p.Type("X"), p.Key(key::Enter); }, 5, 2, kEnter},
        {"Down wraps from the last item", 5, 6,
         [](auto& p) { p.Key(key::Down), p.Key(key::Enter); }, 5, 1, kEnter},
        {"Up wraps from the first item", 5, 1, [](auto& p) { p.Key(key::Up), p.Key(key::Enter); },
         5, 6, kEnter},
        {"End and Home", 5, 3,
         [](auto& p) {
             // From item 3 the choice goes to 6, 5, 1 and then 2, so each of the four keys has to
             // work for the result to be 2.
             p.Key(key::End), p.Key(key::Up), p.Key(key::Home), p.Key(key::Down), p.Key(key::Enter);
         },
         5, 2, kEnter},
        {"Esc escapes", 6, 3, [](auto& p) { p.Key(key::Esc); }, 6, 3, kEsc},
        {"Alt+I opens Invoice on its first item; no item begins with I", 1, 2,
         [](auto& p) { p.AltKey('I'); }, 5, 1, kWaiting},
        {"Alt+I read from the terminal just after a mouse move keeps its Alt", 1, 2,
         [](auto& p) { p.Move(12, 40), p.AltKey('I'); }, 5, 1, kWaiting},
        {"Alt with no hot letter opens column 0", 5, 3, [](auto& p) { p.AltKey('Q'); }, 0, 0,
         kWaiting},
        {"Alt+digit opens column 0", 5, 3, [](auto& p) { p.AltKey('3'); }, 0, 0, kWaiting},
        {"Alt+A finds Accounts received ledger; releasing Alt chooses it", 1, 1,
         [](auto& p) { p.AltKey('A'); }, 6, 2, kEnter},
        {"Alt+E opens Exit; its item begins with P, so releasing chooses nothing", 1, 1,
         [](auto& p) { p.AltKey('E'); }, 10, 1, kWaiting},
    };
    RunCases(cases);
}

// Alt+letter from column 0, where the main loop opens the menu: the column of that
// hot letter opens with its choice highlighted, and Enter chooses it. One pass at a
// time, so that the list can be looked at between the keys; the modal mode runs the
// same passes.
struct AltLetterCase {
    const char* name;
    char letter;
    int column;
    int choice;  // the first item, but in Acct "Accounts received ledger. " begins with A
};
// GoogleTest prints the parameter through this function, so a failure shows the case's name
// instead of raw bytes.
void PrintTo(const AltLetterCase& c, std::ostream* out) {
    *out << c.name;
}

class AltLetter : public MenuTest, public ::testing::WithParamInterface<AltLetterCase> {};

TEST_P(AltLetter, OpensItsColumnWithTheChoiceHighlightedAndEnterChoosesIt) {
    const AltLetterCase& c = GetParam();
    menu = 0;
    choice = 1;
    platform.AltKey(c.letter);
    // Mode 1 opens the menu and handles the Alt key in the same pass, then returns with the list
    // still on the screen. Mode 3 below goes on from there.
    Run(1);
    ASSERT_EQ(menu, c.column);
    ASSERT_EQ(choice, c.choice);
    // The first empty cell ends a column's items. The bar is on row 1 and the frame's top on row
    // 2, so item n is on row n + 2. find() counts from 0 and screen columns from 1, hence the + 1.
    for (int row = 1; row <= table.rows && !table.At(row, c.column).empty(); ++row) {
        const std::string& item = table.At(row, c.column);
        const size_t at = platform.Row(row + 2).find(item);
        ASSERT_NE(at, std::string::npos) << item << "\n" << platform.Screen();
        EXPECT_EQ(platform.Attribute(row + 2, static_cast<int>(at) + 1),
                  row == c.choice ? kColours.selected : kColours.item)
            << item;
    }
    platform.Key(key::Enter);
    EXPECT_EQ(Run(3), kEnter);
    EXPECT_EQ(action, 4);
    EXPECT_EQ(menu, c.column);
    EXPECT_EQ(choice, c.choice);
}

// The hot letter is the capital in the title as the bar shows it, so sOrt has O, iNvty has N and
// sTatement has T. The names become part of the test names and may hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    MainMenuColumns, AltLetter,
    ::testing::Values(AltLetterCase{"LookUp", 'L', 1, 1}, AltLetterCase{"Create", 'C', 2, 1},
                      AltLetterCase{"Search", 'S', 3, 1}, AltLetterCase{"Sort", 'O', 4, 1},
                      AltLetterCase{"Invoice", 'I', 5, 1}, AltLetterCase{"Acct", 'A', 6, 2},
                      AltLetterCase{"Util", 'U', 7, 1}, AltLetterCase{"Inventory", 'N', 8, 1},
                      AltLetterCase{"Statement", 'T', 9, 1}, AltLetterCase{"Exit", 'E', 10, 1}),
    [](const auto& info) { return info.param.name; });

// A choice of 0 means that no item is highlighted. What counts is where the button is released: a
// click on row 4 chooses item 4 - 2 = 2, while a press there that is dragged away chooses nothing.
TEST_F(MenuTest, MouseOpensHighlightsAndChooses) {
    // Title cells: Look-up 4-12, Invoice 35-43, Exit 74-79; the Exit list spans 40-80.
    const std::vector<Case> cases = {
        {"a press on a title opens it with no item highlighted", 1, 1,
         [](auto& p) { p.Press(1, 37); }, 5, 0, kWaiting},
        {"releasing on the title highlights the first item", 1, 1, [](auto& p) { p.Click(1, 37); },
         5, 1, kWaiting},
        {"releasing over Exit's item chooses it", 1, 1,
         [](auto& p) { p.Press(1, 76), p.Move(3, 60), p.Release(3, 60); }, 10, 1, kEnter},
        {"a click on an item chooses it", 1, 1, [](auto& p) { p.Click(4, 10); }, 1, 2, kEnter},
        {"a click beside the list drops the highlight", 1, 1, [](auto& p) { p.Click(15, 70); }, 1,
         0, kWaiting},
        {"dragging off the list before releasing chooses nothing", 1, 1,
         [](auto& p) { p.Press(4, 10), p.Move(15, 70), p.Release(15, 70); }, 1, 0, kWaiting},
        {"a click on column 0 chooses the itemless title", 5, 1, [](auto& p) { p.Click(1, 2); }, 0,
         0, kEnter},
        {"a right click anywhere escapes after its release", 5, 3,
         [](auto& p) { p.Click(12, 70, 2); }, 5, 3, kEsc},
        {"a right button still held keeps the menu waiting", 5, 3,
         [](auto& p) { p.Press(12, 70, 2); }, 5, 3, kWaiting},
    };
    RunCases(cases);
}

TEST_F(MenuTest, DrawsBarListSelectionAndShadow) {
    EXPECT_EQ(Run(1), "");
    EXPECT_EQ(action, 3);
    std::string bar =
        " \x01  Look-up  Create  Search  sOrt  Invoice  Acct  Util  iNvty  sTatement  Exit";
    // The bar fills the whole row, so the blanks after the last title are compared as well.
    bar.resize(80, ' ');
    EXPECT_EQ(platform.Row(1), bar);
    EXPECT_EQ(platform.Attribute(1, 3), 48);
    // The open title's colour takes in one blank on each side: Look-up has 7 letters and covers 9
    // cells.
    for (int column = 4; column <= 12; ++column)
        EXPECT_EQ(platform.Attribute(1, column), kTitleColour);
    EXPECT_EQ(platform.Attribute(1, 13), 48);

    // Widest item 35: the list spans columns 4-42, rows 2-6.
    EXPECT_EQ(platform.Text(2, 4, 39), "\xd5" + std::string(37, '\xcd') + "\xb8");
    EXPECT_EQ(platform.Text(3, 4, 39), "\xb3 Read a db record by customer name.  \xb3");
    EXPECT_EQ(platform.Text(6, 4, 39), "\xc0" + std::string(37, '\xc4') + "\xd9");
    EXPECT_EQ(platform.Attribute(2, 4), 49);
    EXPECT_EQ(platform.Attribute(3, 4), 49);
    // The highlight covers the full width inside the frame, blanks included, and the frame keeps
    // its own colour on both sides.
    for (int column = 5; column <= 41; ++column) EXPECT_EQ(platform.Attribute(3, column), 31);
    EXPECT_EQ(platform.Attribute(3, 42), 49);
    EXPECT_EQ(platform.Attribute(4, 6), 48);
    EXPECT_EQ(platform.Attribute(4, 42), 49);
    // Shadow: columns 43-44 from row 3 to row 7, and row 7 from column 6.
    for (int row = 3; row <= 7; ++row) {
        EXPECT_EQ(platform.Attribute(row, 43), 8) << row;
        EXPECT_EQ(platform.Attribute(row, 44), 8) << row;
    }
    // The shadow starts one row below the list's top and two columns in from its left edge, so
    // these cells just outside it keep the fill's attribute.
    EXPECT_EQ(platform.Attribute(2, 43), 0x1e);
    EXPECT_EQ(platform.Attribute(7, 5), 0x1e);
    EXPECT_EQ(platform.Attribute(7, 6), 8);
    EXPECT_EQ(platform.Attribute(3, 45), 0x1e);
}

// The frame and a blank on each side add 4 to the widest item: 54 + 4 = 58 columns. Ending at
// column 80, the list must start at 80 - 58 + 1 = 23. That leaves no room for a shadow on the
// right, but the one below still runs from column 25 to the edge.
TEST_F(MenuTest, UtilListMovesLeftAndHasNoRightShadow) {
    menu = 7;
    Run(1);
    // Widest item 54: columns 23-80, eleven items on rows 3-13.
    EXPECT_EQ(platform.Text(2, 22, 3), Fill(2) + std::string("\xd5\xcd"));
    EXPECT_EQ(platform.Text(2, 80, 1), "\xb8");
    EXPECT_EQ(platform.Text(3, 25, 10), "Change com");
    for (int row = 3; row <= 13; ++row) {
        EXPECT_EQ(platform.Text(row, 80, 1), "\xb3");
        EXPECT_EQ(platform.Attribute(row, 80), 49) << row;
    }
    EXPECT_EQ(platform.Text(14, 23, 1), "\xc0");
    EXPECT_EQ(platform.Text(14, 80, 1), "\xd9");
    EXPECT_EQ(platform.Attribute(15, 24), 0x1e);
    for (int column = 25; column <= 80; ++column) EXPECT_EQ(platform.Attribute(15, column), 8);
}

TEST_F(MenuTest, ClockOnRow22) {
    platform.SetNow({2026, 7, 4, 9, 30, 5});
    menu = 2;
    Run(1);
    EXPECT_EQ(platform.Text(22, 2, 10), "07-04-2026");
    EXPECT_EQ(platform.Text(22, 71, 9), " 09:30:05");
    EXPECT_EQ(platform.Attribute(22, 2), 64);
    EXPECT_EQ(platform.Attribute(22, 79), 64);
    // The date's ten characters end in column 11, so column 12 must still show the fill.
    EXPECT_EQ(platform.Attribute(22, 12), 0x1e);
}

// Idle in the modal mode, the menu wakes once a second, as the clock's second begins,
// and shows it; in between the time passing does not wake it.
TEST_F(MenuTest, IdleMenuWakesOnlyForTheClocksNextSecond) {
    platform.SetNow({2026, 7, 4, 9, 30, 5});
    // The menu runs on its own while the test moves the clock. The size of the returned string
    // just serves as the int that Start expects.
    platform.Start([this] { return static_cast<int>(Run(0).size()); });
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.Text(22, 72, 8), "09:30:05");
    const int woken = platform.TimedOutWaits();
    // The clock stands exactly at a second, so 999 ms must change nothing and 1 ms more brings the
    // next one. With the two steps of 1000 ms below, that makes three timed-out waits.
    platform.AdvanceTime(999);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.Text(22, 72, 8), "09:30:05");
    EXPECT_EQ(platform.TimedOutWaits(), woken);
    platform.AdvanceTime(1);
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.Text(22, 72, 8), "09:30:06");
    for (const char* shown : {"09:30:07", "09:30:08"}) {
        platform.AdvanceTime(1000);
        ASSERT_TRUE(platform.WaitIdle());
        EXPECT_EQ(platform.Text(22, 72, 8), shown);
    }
    EXPECT_EQ(platform.TimedOutWaits(), woken + 3);
    platform.Key(key::Esc);
    EXPECT_FALSE(platform.WaitIdle()) << "Esc ended the menu";
    platform.Stop();
}

TEST_F(MenuTest, ModalCallRestoresTheScreenItCovered) {
    const platform::TextDisplay before = platform::Display();
    // From menu 1 the keys open 2, 3 and then 2 again. Lists of different places and widths cover
    // the screen in turn, and what each one hid has to come back.
    platform.Key(key::Right);
    platform.Key(key::Right);
    platform.Key(key::Left);
    platform.Key(key::Enter);
    EXPECT_EQ(Run(0), kEnter);
    EXPECT_EQ(menu, 2);
    EXPECT_EQ(action, 0);
    for (int row = 1; row <= 25; ++row) {
        if (row == 22) continue;  // the clock
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(platform::Display().At(row, column), before.At(row, column))
                << row << "," << column;
    }
}

// Mode 1 opens the menu, 3 carries on with it, 2 draws it again and 5 takes it away. After a pass,
// action is 3 while the menu stays open and 4 once the user has ended it.
TEST_F(MenuTest, PollingModes) {
    const platform::TextDisplay before = platform::Display();
    EXPECT_EQ(Run(1), "");
    EXPECT_EQ(action, 3);

    platform.Key(key::Down);
    // A key without a character comes back as a zero and its scan code, 80 for Down. The string is
    // built from a list because a plain literal would end at the zero.
    EXPECT_EQ(Run(3), std::string({'\0', 80}));
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(action, 3);
    EXPECT_EQ(platform.Attribute(4, 5), 31);
    EXPECT_EQ(platform.Attribute(3, 5), 48);

    menu = 5;  // the caller moves the menu on
    choice = 3;
    // This pass has no key to handle. The engine has to notice that menu and choice differ from
    // what it drew, restore what lay under the old list and open the new one.
    Run(3);
    EXPECT_EQ(platform.Text(2, 35, 1), "\xd5");
    EXPECT_EQ(platform.Attribute(5, 36), 31);
    EXPECT_EQ(platform.Text(3, 4, 1), std::string(1, Fill(3)));  // the Look-up list is gone

    WriteTextAt("scribble", 4, 37, 7);  // mode 2 redraws over it without saving it
    Run(2);
    EXPECT_EQ(platform.Text(4, 37, 14), "Create Invoice");
    EXPECT_EQ(action, 3);

    platform.Key(key::Enter);
    EXPECT_EQ(Run(3), kEnter);
    EXPECT_EQ(action, 4);
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(platform.Text(1, 36, 7), "Invoice");

    // Row 4 must show the fill again and not "scribble", which proves that mode 2 kept the
    // background saved when the list was opened. Row 22 holds the clock, so the comparison stops
    // at 21.
    Run(5);
    for (int row = 1; row <= 21; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(platform::Display().At(row, column), before.At(row, column))
                << row << "," << column;
}

TEST_F(MenuTest, UnavailableItemsAreSkippedOrLeaveNoChoice) {
    // Down from item 1 passes over 2 and 3 and stops at 4. Item 2, on row 4, is drawn in the
    // unavailable colour.
    status.At(2, 5) = status.At(3, 5) = 1;
    menu = 5;
    choice = 1;
    platform.Key(key::Down);
    EXPECT_EQ(Run(1), std::string({'\0', 80}));
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(platform.Attribute(4, 37), 52);

    for (int row = 1; row <= 6; ++row) status.At(row, 5) = 1;
    // The pass above left the menu open, so the engine is reset before the modal call. With all
    // six items unavailable no key finds a place to go, and Enter still ends the call, with choice
    // 0.
    ResetMenuEngine();
    choice = 1;
    for (int16_t code : {key::Up, key::Down, key::Home, key::End}) platform.Key(code);
    platform.Type("P");
    platform.Key(key::Enter);
    EXPECT_EQ(Run(), kEnter);
    EXPECT_EQ(menu, 5);
    EXPECT_EQ(choice, 0);
}

}  // namespace
}  // namespace console
