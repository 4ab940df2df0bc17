/*
 * Feeds scripted keys and mouse events to the console's input calls and checks the codes, cells
 * and counts that come back. Events come from the fixture's platform object, queued one by one, or
 * from BatchTerminal, which takes the terminal's place among the installed devices so that several
 * events arrive in one read. Whether an event is read before or during a wait decides if it
 * counts, so the order of scripting, arriving and waiting matters in these tests. Later tests arm
 * hot keys and watch the clock while a call waits.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_text.h"
#include "console_fixture.h"

namespace console {
namespace {

namespace key = headless::key;
using platform::InputEvent;

class KeysTest : public ConsoleTest {
  protected:
    // The mouse must report -1, present, before a test starts; 0 means there is none. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        int found = 0;
        MouseReset(found);
        ASSERT_EQ(found, -1);
    }

    // Waits as the screens do and reports what came back.
    std::string Wait() {
        // Both start at 0 on each call, so "@0,0" after a key shows that the wait did not write a
        // cell.
        int row = 0, column = 0;
        const int16_t code = WaitKeyOrClick(row, column);
        return std::to_string(code) + "@" + std::to_string(row) + "," + std::to_string(column);
    }
};

// A terminal that hands over each batch of events in one read, as a real terminal
// does with events that arrive together.
class BatchTerminal : public platform::Terminal {
  public:
    // Keeps the devices in use and exchanges just the terminal. The installed set points at this
    // object, so the destructor must put the saved set back before the object goes.
    explicit BatchTerminal(std::vector<std::vector<InputEvent>> batches)
        : batches_(batches.begin(), batches.end()), saved_(platform::Devices()) {
        platform::DeviceSet devices = saved_;
        devices.terminal = this;
        platform::Install(devices);
    }
    ~BatchTerminal() override { platform::Install(saved_); }

    void Show(const platform::TextDisplay&) override {}
    bool ReadInput(int timeoutMs, platform::WaitKind, std::vector<InputEvent>& events) override {
        // With the batches used up, a poll with timeout 0 finds nothing, but a real wait could
        // never end. Throwing makes the test fail instead of hanging.
        if (batches_.empty()) {
            if (timeoutMs == 0) return false;
            throw headless::ScriptEnded{};
        }
        events.insert(events.end(), batches_.front().begin(), batches_.front().end());
        batches_.pop_front();
        return true;
    }
    bool HasColours() override { return true; }
    bool HasMouse() override { return true; }
    void Bell() override {}
    void Restore() override {}

  private:
    std::deque<std::vector<InputEvent>> batches_;
    platform::DeviceSet saved_;
};

// The fields go by position: kind, key code, a flag, button, row, column. Mouse events leave the
// key code 0, and keys leave the button and cell 0.
InputEvent Press(int row, int column, int button) {
    return {InputEvent::Kind::MousePress, 0, false, button, row, column};
}
InputEvent Release(int row, int column, int button) {
    return {InputEvent::Kind::MouseRelease, 0, false, button, row, column};
}
InputEvent Key(int16_t code) {
    return {InputEvent::Kind::Key, code, false, 0, 0, 0};
}

// Buttons are bits, so 1, 2 and 4 come back as 1000, 1001 and 1002. Cells count from 1, with 25,80
// the bottom right corner. Function keys come back negative.
TEST_F(KeysTest, WaitKeyOrClickReportsEachButtonWithItsCell) {
    platform.Click(12, 40, 1);
    platform.Click(1, 1, 2);
    platform.Click(25, 80, 4);
    platform.Key('q');
    EXPECT_EQ(Wait(), "1000@12,40");
    EXPECT_EQ(Wait(), "1001@1,1");
    EXPECT_EQ(Wait(), "1002@25,80");
    EXPECT_EQ(Wait(), "113@0,0");  // a key leaves the cell alone
    platform.Key(key::F10);
    EXPECT_EQ(Wait(), "-68@0,0");
}

TEST_F(KeysTest, WaitKeyOrClickDiscardsTypeAhead) {
    platform.Type("ab");
    // Brings both letters in before the wait begins, which makes them type-ahead; 'z' is still to
    // come and is the answer.
    Arrive(2);
    platform.Key('z');
    EXPECT_EQ(Wait(), "122@0,0");
    EXPECT_EQ(KeysWaiting(), 0);
}

TEST_F(KeysTest, KeysTheTerminalDeliversTogetherAreNotTypeAhead) {
    // Typed ahead while the program was busy: dropped. Pasted while it waits: kept.
    BatchTerminal terminal({{Key('x')}, {Key('a'), Key('b'), Key('c')}, {Key('d')}});
    // The peek reads 'x' in, so the first wait drops it and then receives a, b and c together. The
    // next two waits find b and c already queued and must still return them.
    EXPECT_EQ(PeekKey(), 'x');
    EXPECT_EQ(Wait(), "97@0,0");
    EXPECT_EQ(Wait(), "98@0,0");
    EXPECT_EQ(Wait(), "99@0,0");
    EXPECT_EQ(Wait(), "100@0,0");
}

// The press at 3,4 is already in when the wait starts, so a button still down from an earlier
// screen cannot answer this one. After the release, the press at 7,9 counts.
TEST_F(KeysTest, ButtonHeldAtTheStartCountsOnlyWhenPressedAgain) {
    platform.Press(3, 4);
    Arrive();
    platform.Release(3, 4);
    platform.Press(7, 9);
    EXPECT_EQ(Wait(), "1000@7,9");

    platform.Key('k');  // a key needs no release
    EXPECT_EQ(Wait(), "107@0,0");
}

// Releasing button 2 leaves button 1 alone down, which answers with the cell of that release, 6,7,
// not the 5,5 where it was pressed.
TEST_F(KeysTest, ButtonsTogetherGiveNothingUntilOnlyOneIsDown) {
    BatchTerminal terminal({{Press(5, 5, 1), Press(5, 5, 2)}, {Release(6, 7, 2)}});
    EXPECT_EQ(Wait(), "1000@6,7");
}

// The button is up again by the end of the read, so its state alone would show nothing. The click
// still counts, at the cell of the press, 9,30, not of the release, 9,31.
TEST_F(KeysTest, ClicksQuickerThanOneReadAreNotLost) {
    BatchTerminal terminal({{Press(9, 30, 2), Release(9, 31, 2)},
                            {Press(2, 2, 1), Release(2, 2, 1), Press(2, 2, 2), Release(2, 2, 2)},
                            {Key('x')}});
    EXPECT_EQ(Wait(), "1001@9,30");
    EXPECT_EQ(Wait(), "120@0,0");  // two buttons clicked at once are no answer
}

TEST_F(KeysTest, WithoutAMouseOnlyKeysCount) {
    platform.SetMouse(false);
    int found = -1;
    MouseReset(found);
    EXPECT_EQ(found, 0);
    platform.Click(3, 3);
    platform.Key('m');
    EXPECT_EQ(Wait(), "109@0,0");

    // Starting at 1 shows that MouseState writes zeros when there is no mouse, even with a press
    // scripted.
    int x = 1, y = 1, buttons = 1;
    platform.Press(4, 4);
    MouseState(x, y, buttons);
    EXPECT_EQ(x + y + buttons, 0);
}

// A cell is 8 units wide and high, counted from 0: column 11 gives (11 - 1) * 8 = 80 and row 3
// gives (3 - 1) * 8 = 16.
TEST_F(KeysTest, MouseStateAndPressCountsInMouseUnits) {
    platform.Press(3, 11);
    int x = 0, y = 0, buttons = 0;
    MouseState(x, y, buttons);
    EXPECT_EQ(x, 80);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(buttons, 1);
    int state = 0, presses = 0;
    MouseButtonPresses(1, state, presses, x, y);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(presses, 1);
    MouseButtonPresses(1, state, presses, x, y);
    EXPECT_EQ(presses, 0);  // counted since the last call
}

TEST_F(KeysTest, PeekKeyAndKeysWaitingLeaveTheKeys) {
    EXPECT_EQ(PeekKey(), 0);
    platform.Type("ab");
    EXPECT_EQ(PeekKey(), 'a');
    EXPECT_EQ(KeysWaiting(), 2);
    EXPECT_EQ(PeekKey(), 'a');
    EXPECT_EQ(ReadRawKeyNoWait(), 'a');
    EXPECT_EQ(ReadRawKey(), 'b');
    EXPECT_EQ(ReadRawKeyNoWait(), 0);
}

TEST_F(KeysTest, SoftKeysTypeInTypedEntriesOnly) {
    SetSoftKey(2, "07-04-26\r");
    SetSoftKey(9, "*\r");
    platform.Key(key::F2);
    platform.Key(key::F9);
    platform.Key(key::F7);
    platform.Key(key::F2);
    platform.Key(key::F9);
    std::string typed;
    // F2 types 9 characters and F9 types 2, so 11 reads use up both texts and the next read meets
    // F7.
    for (int i = 0; i < 11; ++i) typed += static_cast<char>(ReadTypedKey());
    EXPECT_EQ(typed, "07-04-26\r*\r");
    EXPECT_EQ(ReadTypedKey(), key::F7);  // no text: the raw code
    // WaitKeyOrClick does not expand soft keys, so F2 gives its raw code. The typed wait below
    // expands F9 and leaves the '\r' for the next read.
    EXPECT_EQ(Wait(), "-60@0,0");
    int row = 0, column = 0;
    EXPECT_EQ(WaitTypedKeyOrClick(row, column), '*');
    EXPECT_EQ(ReadTypedKeyNoWait(), '\r');
    EXPECT_EQ(ReadTypedKeyNoWait(), 0);
}

TEST_F(KeysTest, HotKeyRunsWhereverTheKeyboardIsReadAndIsTakenOut) {
    int calls = 0;
    ArmHotKey(key::F5, [&] { ++calls; });
    platform.Key(key::F5);
    EXPECT_EQ(PeekKey(), 0);
    EXPECT_EQ(calls, 1);

    platform.Key(key::F5);
    platform.Key('y');
    EXPECT_EQ(Wait(), "121@0,0");
    EXPECT_EQ(calls, 2);

    DisarmHotKeys();
    platform.Key(key::F5);
    EXPECT_EQ(ReadRawKey(), key::F5);
    EXPECT_EQ(calls, 2);
}

// The handler moves the cursor and changes the colour. ReadLine must put both back, or 'c' would
// not land at 5,12 in attribute 7.
TEST_F(KeysTest, HotKeyDuringReadLineRunsAndTheLineCarriesOn) {
    int calls = 0;
    ArmHotKey(key::F5, [&] {
        ++calls;
        SetColour(14, 1);
        Locate(20, 1);
        Print("calculator");
    });
    platform.Type("ab");
    platform.Key(key::F5);
    platform.Type("c");
    platform.Key(key::Enter);
    Locate(5, 10);
    EXPECT_EQ(ReadLine(), "abc");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(platform.Text(5, 10, 4), "abc ");
    EXPECT_EQ(platform.Attribute(5, 12), 7);
    EXPECT_EQ(platform.Text(20, 1, 10), "calculator");
}

// F8 arrives while the F5 handler is reading. It neither runs its own handler nor reaches the
// read, which gets 'x'; the line then gets 'y'.
TEST_F(KeysTest, HotKeysInsideAHandlerAreDropped) {
    int calls = 0;
    int16_t readInside = 0;
    ArmHotKey(key::F5, [&] {
        ++calls;
        readInside = ReadTypedKey();
    });
    ArmHotKey(key::F8, [&] { ++calls; });
    platform.Key(key::F5);
    platform.Key(key::F8);  // pressed while the F5 handler waits
    platform.Key('x');
    platform.Key('y');
    platform.Key(key::Enter);
    EXPECT_EQ(ReadLine(), "y");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readInside, 'x');
}

// A hot key does not shorten the pause, which lasts the full 2000 ms. Another key ends it before
// the clock moves at all.
TEST_F(KeysTest, PauseRunsHotKeysAndEndsEarlyOnOtherKeys) {
    int calls = 0;
    ArmHotKey(key::F1, [&] { ++calls; });
    platform.Key(key::F1);
    Arrive();
    int64_t start = Now();
    PauseSeconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Now() - start, 2000);

    platform.Key('k');
    Arrive();
    start = Now();
    PauseSeconds(2);
    EXPECT_EQ(Now(), start);
    EXPECT_EQ(PeekKey(), 'k');  // the key stays
}

TEST_F(KeysTest, AltKeyDownWhileAnAltKeyWaits) {
    EXPECT_EQ(AltKeyDown(), 0);
    platform.AltKey('x');
    EXPECT_EQ(AltKeyDown(), -1);
    EXPECT_EQ(ReadRawKey(), -45);
}

// An idle program sleeps: the time passing never wakes a wait for a key, the key does.
TEST_F(KeysTest, KeyWaitsSleepUntilInputArrives) {
    const std::pair<const char*, std::function<int16_t()>> waits[] = {
        {"raw key", [] { return ReadRawKey(); }},
        {"typed key", [] { return ReadTypedKey(); }},
        {"key or click",
         [] {
             int row = 0, column = 0;
             return WaitKeyOrClick(row, column);
         }},
    };
    // WaitIdle is true while the started call sleeps and false once it has ended. An hour passes
    // in steps of a minute without one timed-out wait; then the key ends the call and its code
    // becomes the exit code.
    for (const auto& [name, wait] : waits) {
        const int wokenBefore = platform.TimedOutWaits();
        platform.Start([&wait] { return int{wait()}; });
        ASSERT_TRUE(platform.WaitIdle()) << name;
        for (int minute = 0; minute < 60; ++minute) {
            platform.AdvanceTime(60 * 1000);
            ASSERT_TRUE(platform.WaitIdle()) << name;
        }
        EXPECT_EQ(platform.TimedOutWaits(), wokenBefore) << name;
        platform.Key('k');
        EXPECT_FALSE(platform.WaitIdle()) << name << ": the key ended the wait";
        EXPECT_EQ(platform.ExitCode(), 'k') << name;
        platform.Stop();
    }
}

}  // namespace
}  // namespace console
