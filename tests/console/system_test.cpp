/*
 * Drives the console's timing, display and machine queries against a simulated platform and
 * compares exact results. Time moves only through that platform's clock, so a wait is measured as
 * the difference between two Now() readings. Settings made on the platform reach the console
 * through its query functions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "console_fixture.h"

namespace console {
namespace {

using SystemTest = ConsoleTest;

// The double divisor keeps the division from truncating: one tick is about 54.945 ms.
constexpr double kTickMs = 1000 / 18.2;

TEST_F(SystemTest, PlayTuneWaitsForTheNextTickThenPlaysTheNotes) {
    platform.AdvanceTime(20);  // inside a tick
    int64_t start = Now();
    PlayTune(0);
    PlayTune(11);
    EXPECT_TRUE(platform.tunes.empty());
    // Tunes 0 and 11 play nothing but each still waits for a tick: 54.9 - 20 = 35 ms, then 54.9
    // ms.
    EXPECT_NEAR(Now() - start, 35 + kTickMs, 1);  // the rest of one tick, then a whole one

    start = Now();
    PlayTune(7);
    EXPECT_EQ(platform.tunes, std::vector<int>{7});
    EXPECT_NEAR(Now() - start, 11 * kTickMs, 1);  // the tick, then ten notes of one tick

    start = Now();
    PlayTune(1);
    EXPECT_NEAR(Now() - start, 6 * kTickMs, 1);
}

TEST_F(SystemTest, WaitTicksIsNotCutShortByAKey) {
    platform.Key('k');
    // The key must be queued before the wait starts, or the test would prove nothing.
    platform::PumpInput(0, platform::WaitKind::User);
    int64_t start = Now();
    WaitTicks(18);
    EXPECT_NEAR(Now() - start, 18 * kTickMs, 1);
    start = Now();
    WaitTicks(0);
    WaitTicks(-5);
    EXPECT_EQ(Now(), start);
    EXPECT_EQ(PeekKey(), 'k');
}

TEST_F(SystemTest, DisplayCodeFollowsTheTerminalAndIsKept) {
    platform.SetColours(false);
    EXPECT_EQ(DetectDisplay(), 1);
    EXPECT_EQ(VideoMode(), 7);
    EXPECT_EQ(PeekByte(0, 1123), 180);
    platform.SetColours(true);
    // The first answer is cached, so new colours show only after ResetConsole().
    EXPECT_EQ(DetectDisplay(), 1);  // detected once
    ResetConsole();
    EXPECT_EQ(DetectDisplay(), 7);
    EXPECT_TRUE(IsColourDisplay(DetectDisplay()));
    EXPECT_FALSE(IsColourDisplay(1));
    EXPECT_FALSE(IsColourDisplay(10));
    EXPECT_EQ(PeekByte(0, 1123), 212);
    int mode = 0, page = -1, pageSize = 0, rows = 0, columns = 0;
    VideoModeInfo(mode, page, pageSize, rows, columns);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(pageSize, 4096);
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(columns, 80);
}

TEST_F(SystemTest, PrinterTimeOutByteAndOtherMachineFacts) {
    const int saved = PeekByte(0, 1144);
    PokeByte(0, 1144, 0x101);
    // Only the low 8 bits are stored: 0x101 reads back as 1.
    EXPECT_EQ(PeekByte(0, 1144), 1);
    PokeByte(0, 1144, saved);
    EXPECT_EQ(PeekByte(0, 1144), saved);
    PokeByte(0, 2000, 9);
    EXPECT_EQ(PeekByte(0, 2000), 0);
    // By real-mode arithmetic this is 0:1123 again (0x40 * 16 + 0x63), yet it reads 0.
    EXPECT_EQ(PeekByte(0x40, 0x63), 0);
    EXPECT_EQ(DosVersion(), 330);
}

TEST_F(SystemTest, PrinterReadyOnTheFirstPortOnly) {
    EXPECT_EQ(PrinterReady(1), -1);
    EXPECT_EQ(PrinterReady(2), 0);
    platform.SetPrinterReady(false);
    EXPECT_EQ(PrinterReady(1), 0);
}

}  // namespace
}  // namespace console
