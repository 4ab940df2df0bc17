/*
 * Calls DialNumber() with a simulated modem, keyboard and clock and checks the bytes sent, the
 * ports opened and the notices shown. One call filters the number, sends the dial command, waits
 * for a key under the handset notice and then sends the hang-up. A test that queues no key stops
 * at that wait with ScriptEnded, which lets it look at the half-way state.
 */
#include "settings/dialler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shop/main_loop.h"
#include "support/headless.h"

namespace settings {
namespace {

const shell::MenuColourSet kColours{{48, 49, 48, 52, 31, 64, 30, 0}};
// "+++" brings a modem back to command mode in mid-call and ATH then hangs up, so the two must go
// out in this order.
const std::string kHangUp = "+++\r\nATH\r\r\n";

class Dialler : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int row = 1; row <= 25; ++row)
            console::WriteTextAt(std::string(80, '.'), row, 1, 0x1e);
        screenBefore = platform.Screen();
    }

    headless::Platform platform;
    std::string screenBefore;
};

// In the last case the T of ATZ and the T and 0 of ATH0 stay, because T is also a dial modifier;
// the other letters, signs and control characters go, which leaves 555TT0.
TEST_F(Dialler, SendsTheCommandsInOrder) {
    const struct {
        const char* name;
        std::string number;
        // 0 opens port 1, while 1 and 7 both open port 2.
        int port;
        bool plainDial;
        int16_t handsetKey;
        int opened;
        std::string sent;
    } cases[] = {
        {"tone dialling on the first port", "555-0100", 0, false, 'H', 1,
         "atdt555-0100\r\r\n" + kHangUp},
        {"plain dialling on the second port", "(555) 010-2000", 1, true, 'x', 2,
         "atd(555) 010-2000\r\r\n" + kHangUp},
        {"any other port is the second", "9,555", 7, false, headless::key::Esc, 2,
         "atdt9,555\r\r\n" + kHangUp},
        {"a blank field dials only blanks", std::string(25, ' '), 0, false, ' ', 1,
         "atdt" + std::string(25, ' ') + "\r\r\n" + kHangUp},
        {"dial modifiers pass, lower case upper-cased", "*70w555-0100#,p1t2", 0, false, 'h', 1,
         "atdt*70W555-0100#,P1T2\r\r\n" + kHangUp},
        {"no other command reaches the modem", "555;ATZ\r\n+++ATH0\x1b!@Q", 0, false, 'H', 1,
         "atdt555TT0\r\r\n" + kHangUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.serialSent.clear();
        platform.serialOpens.clear();
        platform.Key(c.handsetKey);
        DialNumber(c.number, c.port, c.plainDial, kColours);
        EXPECT_EQ(platform.serialSent, c.sent);
        EXPECT_EQ(platform.serialOpens, std::vector<int>{c.opened});
        EXPECT_EQ(platform.Screen(), screenBefore);  // both notices are gone
    }
}

TEST_F(Dialler, WaitsForTheHandsetAfterDialling) {
    const int64_t start = platform.Milliseconds();
    EXPECT_THROW(DialNumber("555-0100", 0, false, kColours), headless::ScriptEnded);
    EXPECT_EQ(platform.serialSent, "atdt555-0100\r\r\n");  // no hang-up before the key
    EXPECT_GE(platform.Milliseconds() - start, 7000);
    // The notice stands below the dialling notice's cursor; find its row.
    int row = 1;
    while (row < 25 && platform.Text(row, 20, 24) != "PICK UP PHONE HANDSET...") ++row;
    // The loop stops at 25 without looking at that row, so 25 means the notice was not found.
    ASSERT_LT(row, 25) << platform.Screen();
    EXPECT_EQ(platform.Attribute(row - 1, 18), 49);  // frame
    EXPECT_EQ(platform.Attribute(row, 20), 48);      // text
}

TEST_F(Dialler, ShowsTheNumberBeingDialled) {
    // The ';' is dropped before the notice is drawn, so the user sees the number as it is sent.
    EXPECT_THROW(DialNumber("555;0100", 0, false, kColours), headless::ScriptEnded);
    ASSERT_FALSE(platform.pauseScreens.empty());
    EXPECT_NE(platform.pauseScreens.front().find("DIALING 5550100...Please wait..."),
              std::string::npos)
        << platform.pauseScreens.front();
}

TEST_F(Dialler, HangsUpAfterTheGuardTime) {
    platform.Key('H');
    const int64_t start = platform.Milliseconds();
    DialNumber("555-0100", 0, false, kColours);
    // 7000 ms up to the handset wait plus a second of silence, which a modem needs around "+++" to
    // take it as a command and not as data.
    EXPECT_GE(platform.Milliseconds() - start, 7000 + 1000);
}

TEST_F(Dialler, MissingModemSendsNothing) {
    platform.SetSerialAvailable(false);
    platform.Key('H');
    DialNumber("555-0100", 0, false, kColours);
    EXPECT_EQ(platform.serialSent, "");
    EXPECT_TRUE(platform.serialOpens.empty());
    EXPECT_EQ(platform.Screen(), screenBefore);
}

}  // namespace
}  // namespace settings
