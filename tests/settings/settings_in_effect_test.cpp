// The settings editors' values in effect in the same run and after a restart: the real
// main program, driven from the Util menu to the record form and the main screen.
#include <gtest/gtest.h>

#include "customers/record_screens_fixture.h"

namespace customers {
namespace {

using headless::key::Enter;
using headless::key::Esc;

class SettingsInEffect : public RecordScreens {
  protected:
    // A fresh process: nothing of the run before stays in memory.
    void Restart() {
        platform.AltKey('E');
        platform.Key(Enter);
        Idle();
        platform.Type("Y");
        EXPECT_FALSE(platform.WaitIdle()) << "the program has ended\n" << platform.Screen();
        platform.Stop();
        platform.Start([] {
            shell::ResetSettings();
            return shell::RunMainProgram({});
        });
        Idle();
        platform.Key(Enter);
        Idle();
        platform.Key(Enter);
        Idle();
    }

    void ExpectChangedSettings() {
        EXPECT_EQ(platform.Attribute(12, 5), 30) << "the main screen's fill";
        Menu('C', 1);
        EXPECT_EQ(platform.Text(11, 12, 12), "      PHONE:") << platform.Screen();
        EXPECT_EQ(platform.Text(22, 27, 6), ".075  ") << "a new record's tax rate";
        Key(Esc);
        Key(Esc);
        ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    }
};

TEST_F(SettingsInEffect, AtOnceAndAfterARestart) {
    Prepare({Customer("33001", "A")});
    Start();
    Menu('U', 3);
    Keys("482\r9\rphone\rn");
    Menu('U', 10);
    Keys(".075\r");
    Menu('U', 9);
    Keys("30\r");
    ASSERT_TRUE(AtMainMenu()) << platform.Screen();
    ExpectChangedSettings();
    Restart();
    ExpectChangedSettings();
}

}  // namespace
}  // namespace customers
