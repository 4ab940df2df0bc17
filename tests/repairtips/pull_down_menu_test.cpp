#include "repairtips/pull_down_menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/headless.h"

namespace repairtips {
namespace {

namespace key = headless::key;

// " File ": Open, a separator, Save (unavailable), eXit; " Help " without items.
MenuTable Table() {
    return {{"", " File ", " Help "},
            {"", "Open", ""},
            {"", "-", ""},
            {"", "Save", ""},
            {"", "eXit", ""}};
}

MenuStatus Status() {
    MenuStatus status(5, std::vector<int16_t>(3, 0));
    status[3][1] = 1;       // Save cannot be chosen
    status[4][1] = 1 << 8;  // eXit's hot letter is its X
    return status;
}

struct Result {
    int column;
    int item;
    int16_t key;
};

// Opens the menu on Open and plays the keys.
Result OpenMenu(headless::Platform& p, std::initializer_list<int16_t> keys) {
    for (int16_t code : keys) p.Key(code);
    int column = 1, item = 1;
    int16_t key = 0;
    PullDownMenu(Table(), Status(), MenuColours{}, column, item, key);
    return {column, item, key};
}

TEST(PullDownMenu, SeparatorsAreSkippedAndUnavailableItemsNotChosen) {
    headless::Platform p;
    struct Case {
        std::initializer_list<int16_t> keys;
        int column, item;
        int16_t key;
    };
    const Case cases[] = {
        {{key::Down, key::Enter, key::Down, key::Enter}, 1, 4, key::Enter},
        {{key::Up, key::Up, key::Up, key::Enter}, 1, 1, key::Enter},  // round to Open
        {{'s', 'e', 'x'}, 1, 4, key::Enter},  // Save cannot be chosen, E is no hot letter
        {{key::End, key::Up, key::Enter, key::Esc}, 1, 3, key::Esc},
        {{key::Right, key::Enter}, 2, 0, key::Enter},
        {{key::Right, key::Right, key::Left, key::Enter}, 2, 0, key::Enter},
    };
    for (const Case& c : cases) {
        const Result result = OpenMenu(p, c.keys);
        EXPECT_EQ(result.column, c.column);
        EXPECT_EQ(result.item, c.item);
        EXPECT_EQ(result.key, c.key);
    }
}

TEST(PullDownMenu, DrawsSeparatorAndUnavailableItemAndPutsTheScreenBack) {
    headless::Platform p;
    const std::string before = p.Screen();
    OpenMenu(p, {key::Esc});
    EXPECT_EQ(p.Screen(), before);

    EXPECT_THROW(OpenMenu(p, {}), headless::ScriptEnded);
    EXPECT_EQ(p.Text(1, 1, 17), "    File    Help ");
    EXPECT_EQ(p.Text(4, 2, 8), "\xc3" + std::string(6, '\xc4') + "\xb4");
    EXPECT_EQ(p.Text(5, 2, 8), "\xb3 Save \xb3");
    EXPECT_EQ(p.Attribute(5, 4), 127);
    EXPECT_EQ(p.Attribute(5, 5), 120);
    EXPECT_EQ(p.Attribute(6, 5), 127);  // the X of eXit
}

// No clock on the screen: an idle menu sleeps until a key comes.
TEST(PullDownMenu, IdleMenuSleepsUntilAKey) {
    headless::Platform p;
    p.Start([&p] { return int{OpenMenu(p, {}).key}; });
    ASSERT_TRUE(p.WaitIdle());
    for (int minute = 0; minute < 60; ++minute) {
        p.AdvanceTime(60 * 1000);
        ASSERT_TRUE(p.WaitIdle());
    }
    EXPECT_EQ(p.TimedOutWaits(), 0);
    p.Key(key::Esc);
    EXPECT_FALSE(p.WaitIdle());
    EXPECT_EQ(p.ExitCode(), key::Esc);
    p.Stop();
}

}  // namespace
}  // namespace repairtips
