#include "platform/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/devices.h"

namespace platform {
namespace {

// Counts the showings; no input ever arrives.
class CountingTerminal : public Terminal {
  public:
    void Show(const TextDisplay&) override { ++shows; }
    bool ReadInput(int, WaitKind, std::vector<InputEvent>&) override { return false; }
    bool HasColours() override { return true; }
    bool HasMouse() override { return false; }
    void Bell() override {}
    void Restore() override {}
    int shows = 0;
};

class SteppedClock : public Clock {
  public:
    core::CivilTime Now() override { return {2026, 7, 4, 9, 30, 0}; }
    int MillisecondsIntoSecond() override { return 0; }
    int64_t Milliseconds() override { return ms; }
    int64_t ms = 1000;
};

class Showing : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = Devices();
        DeviceSet devices = previous_;
        devices.terminal = &terminal;
        devices.clock = &clock;
        Install(devices);
        ResetInput();
    }
    // The old devices go back before terminal and clock are destroyed with the fixture; otherwise
    // the installed set would point to dead objects.
    void TearDown() override {
        Install(previous_);
        ResetInput();
    }
    CountingTerminal terminal;
    SteppedClock clock;

  private:
    DeviceSet previous_;
};

// A run that looks for a key between each of its records would otherwise redraw the
// terminal tens of thousands of times.
TEST_F(Showing, LooksWithoutWaitingShowTheDisplayAtMostEvery40Milliseconds) {
    // The clock stands at 1000 for all these looks, so only the first shows. 1039 is still too
    // early; 1040 shows again.
    for (int look = 0; look < 1000; ++look) PumpInput(0, WaitKind::User);
    EXPECT_EQ(terminal.shows, 1);
    clock.ms += 39;
    PumpInput(0, WaitKind::User);
    EXPECT_EQ(terminal.shows, 1);
    clock.ms += 1;
    PumpInput(0, WaitKind::User);
    EXPECT_EQ(terminal.shows, 2);
}

TEST_F(Showing, EveryWaitShowsTheDisplay) {
    PumpInput(0, WaitKind::User);
    for (const int timeout : {1, -1, 500}) PumpInput(timeout, WaitKind::User);
    PumpInput(10, WaitKind::Pause);
    // The first look, three timeouts and the pause make five while the clock stands still: the 40
    // milliseconds do not hold back a wait.
    EXPECT_EQ(terminal.shows, 5);
}

// A listing draws what it held back only when the next look is to show it.
TEST_F(Showing, LookShowsDisplaySaysWhetherTheNextLookShows) {
    EXPECT_TRUE(LookShowsDisplay());
    PumpInput(0, WaitKind::User);
    EXPECT_FALSE(LookShowsDisplay());
    clock.ms += 39;
    EXPECT_FALSE(LookShowsDisplay());
    clock.ms += 1;
    EXPECT_TRUE(LookShowsDisplay());
    PumpInput(0, WaitKind::User);
    EXPECT_EQ(terminal.shows, 2);
    EXPECT_FALSE(LookShowsDisplay());
}

}  // namespace
}  // namespace platform
