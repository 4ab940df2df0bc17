// F1, F5 and F8 over the screens of the main program: each tool is opened, used and
// left, and every cell, every attribute and the cursor are as they were before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/items.h"
#include "platform/text_display.h"
#include "shell/help.h"
#include "shell/hot_key_support.h"
#include "shell/main_program.h"
#include "support/headless.h"

namespace shell {
namespace {

namespace key = headless::key;
using shell_test::FirstDifference;

// One screen of a fresh run, set up in the data folder, with the help page F1
// shows on it.
struct Screen {
    std::string name;
    std::function<bool(headless::Platform&)> open;  // false when it did not get there
    int helpPage;
};

bool StartMainProgram(headless::Platform& platform) {
    platform.Start([] { return RunMainProgram({}); });
    if (!platform.WaitIdle()) return false;
    platform.Key(key::Enter);  // title screen
    if (!platform.WaitIdle()) return false;
    platform.Key(key::Enter);  // welcome screen
    return platform.WaitIdle();
}

Screen MenuOn(int column) {
    return {"main menu on column " + std::to_string(column),
            [column](headless::Platform& platform) {
                if (!StartMainProgram(platform)) return false;
                for (int i = 0; i < column; ++i) platform.Key(key::Right);
                return platform.WaitIdle();
            },
            column};
}

// The name entry of Look-up, half typed in.
bool HalfTypedName(headless::Platform& platform) {
    if (!StartMainProgram(platform)) return false;
    platform.AltKey('L');
    platform.Key(key::Enter);
    if (!platform.WaitIdle()) return false;
    platform.Type("smi");
    return platform.WaitIdle();
}

bool RecordDisplay(headless::Platform& platform) {
    if (!HalfTypedName(platform)) return false;
    platform.Type("th\r");
    return platform.WaitIdle() && platform.Text(2, 33, 10) == "RECORD # 1";
}

bool ExitQuestion(headless::Platform& platform) {
    if (!StartMainProgram(platform)) return false;
    platform.AltKey('E');
    platform.Key(key::Enter);
    return platform.WaitIdle();
}

// A tool: the keys that open it, a check that it is open, and the keys that use it
// and leave it.
struct Tool {
    const char* name;
    int16_t key;
    std::function<bool(const headless::Platform&, int helpPage)> isOpen;
    std::function<void(headless::Platform&)> useAndLeave;
};

bool HelpPageShows(const headless::Platform&, int page) {
    return shell_test::CellsUnlikeImage(core::ReadWholeFile(HelpPageName(page))) == 0;
}

const Tool kTools[] = {
    {"F1 help", key::F1, HelpPageShows,
     [](headless::Platform& platform) { platform.Key(key::Enter); }},
    // The click is the help page's: the screen below must not take it too.
    {"F1 help left by a click", key::F1, HelpPageShows,
     [](headless::Platform& platform) { platform.Click(5, 5); }},
    {"F5 calculator", key::F5,
     [](const headless::Platform& platform, int) {
         return platform.Text(4, 34, 14) == "\xb5 Calculator \xc6";
     },
     [](headless::Platform& platform) {
         platform.Type("12+3\r");
         platform.Type("q");
     }},
    {"F8 memo pad", key::F8,
     [](const headless::Platform& platform, int) {
         return platform.Row(25).find("Now enter file spec.") != std::string::npos;
     },
     [](headless::Platform& platform) {
         platform.Key(key::Enter);  // the file specification: no note yet, a new one
         if (!platform.WaitIdle()) return;
         platform.Type("a line of notes");
         platform.Key(key::Esc);
         if (!platform.WaitIdle()) return;
         platform.Key(key::Enter);  // saved as Memopad.pad
     }},
};

// The menu's clock shows the time of each pass; the memo pad's pause after saving
// moves the clock on, so only the time texts may differ then.
void HideClock(platform::TextDisplay& display) {
    for (const int column : {2, 3, 4, 5, 6, 7, 8, 9, 10, 72, 73, 74, 75, 76, 77, 78, 79})
        display.At(22, column).character = '#';
}

TEST(ScreenRestore, EveryToolLeavesEveryScreenAsItWas) {
    std::vector<Screen> screens;
    for (int column = 0; column <= 10; ++column) screens.push_back(MenuOn(column));
    screens.push_back({"half-typed name of Look-up", HalfTypedName, 1});
    screens.push_back({"record display", RecordDisplay, 1});
    screens.push_back({"yes/no question", ExitQuestion, 10});

    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        headless::WorkFolder folder;
        auto platform = std::make_unique<headless::Platform>();
        shell_test::PrepareDataFolder(folder);
        shell_test::InstallHelpPages(folder);
        ASSERT_TRUE(screen.open(*platform)) << platform->Screen();
        for (const Tool& tool : kTools) {
            SCOPED_TRACE(tool.name);
            platform::TextDisplay before = platform::Display();
            const int64_t startMs = platform->Milliseconds();
            platform->Key(tool.key);
            ASSERT_TRUE(platform->WaitIdle());
            EXPECT_TRUE(tool.isOpen(*platform, screen.helpPage)) << platform->Screen();
            tool.useAndLeave(*platform);
            ASSERT_TRUE(platform->WaitIdle()) << platform->Screen();
            platform::TextDisplay after = platform::Display();
            if (platform->Milliseconds() != startMs) {
                HideClock(before);
                HideClock(after);
            }
            EXPECT_EQ(FirstDifference(before, after), "") << platform->Screen();
        }
        if (screen.name == "half-typed name of Look-up") {
            platform->Type("th\r");
            ASSERT_TRUE(platform->WaitIdle());
            EXPECT_NE(platform->Screen().find("SMITH,JOHN"), std::string::npos)
                << "the entry went on where it was: " << platform->Screen();
        }
        EXPECT_TRUE(folder.Exists("Memopad.pad"));
    }
}

}  // namespace
}  // namespace shell
