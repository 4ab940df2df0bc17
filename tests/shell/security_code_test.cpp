/*
 * Exercises the security code from loading to changing it, with dontread.dta in the work folder as
 * its store. LoadSecurityCode takes the code from that file or falls back to the default,
 * ChangeSecurityCode asks for the current code and then the new one, and SecurityCodeMatches shows
 * which code is in force. ResetSettings followed by a load stands for a restart, so what matches
 * afterwards came from the file and not from memory. Further tests watch the screen and the hot
 * keys while a code is being typed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/keys.h"
#include "shop/settings_files.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace shell {
namespace {

using headless::key::Enter;

// The code in force is held outside the fixture, so it has to be reset before each test. After the
// reset the default already matches, which lets some tests skip the load.
class SecurityCode : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before the reset, so that a default set in the environment of whoever runs the
        // tests cannot replace the "482" they expect.
        unsetenv("ORVANE_DEFAULT_CODE");
        ResetSettings();
    }
    // Environment variables belong to the whole process, so a default set by one test would reach
    // the tests that follow.
    void TearDown() override { unsetenv("ORVANE_DEFAULT_CODE"); }

    // Runs the editor with the current code and the new one typed.
    void Change(const std::string& current, const std::string& next) {
        // Both entries are queued before the editor starts, since it runs to its end within this
        // call and a read that finds no key throws ScriptEnded.
        platform.Type(current);
        platform.Key(Enter);
        platform.Type(next);
        platform.Key(Enter);
        ChangeSecurityCode();
    }

    headless::Platform platform;
    headless::WorkFolder folder;
};

// A full disk must not leave the file empty: the next start would take the default.
TEST_F(SecurityCode, ANewCodeThatCannotBeStoredLeavesTheOldOne) {
    folder.Write("dontread.dta", "\"Open Sesame\"\r\n");
    LoadSecurityCode();
    headless::FaultyFiles files;
    // Armed after the file is written and loaded, so the fault strikes the editor's own save from
    // its first step.
    files.Arm(headless::FaultyFiles::Fault::FullDisk, 1);
    Change("Open Sesame", "new code");
    // Stops the test here if no message was shown, because back() on an empty vector is undefined.
    ASSERT_FALSE(platform.pauseScreens.empty());
    EXPECT_NE(
        platform.pauseScreens.back().find(" Security code could not be stored - it is unchanged. "),
        std::string::npos);
    // File and memory must agree: the old text is still there byte for byte, and the old code
    // still passes below.
    EXPECT_EQ(folder.Read("dontread.dta"), "\"Open Sesame\"\r\n");
    EXPECT_TRUE(SecurityCodeMatches("Open Sesame"));
    EXPECT_FALSE(SecurityCodeMatches("new code"));
}

TEST_F(SecurityCode, MissingFileKeepsTheDefaultAndNeverShowsIt) {
    LoadSecurityCode();
    EXPECT_EQ(platform.Row(1).substr(0, 25), "NO SECURITY CODE FOUND...");
    EXPECT_EQ(platform.Screen().find("482"), std::string::npos) << platform.Screen();
    // The message holds for five seconds on the headless clock. With a file present no time
    // passes, as a later test checks.
    EXPECT_EQ(platform.Milliseconds(), 5000);
    EXPECT_TRUE(SecurityCodeMatches("482"));
    // Falling back to the default must not make an empty entry pass.
    EXPECT_FALSE(SecurityCodeMatches(""));
}

TEST_F(SecurityCode, DefaultComesFromTheEnvironmentWhenSet) {
    setenv("ORVANE_DEFAULT_CODE", "Zq 7", 1);
    // SetUp has already reset with the variable unset, so a second reset is needed for the new
    // default to take effect.
    ResetSettings();
    LoadSecurityCode();
    EXPECT_EQ(platform.Screen().find("Zq 7"), std::string::npos);
    EXPECT_TRUE(SecurityCodeMatches("Zq 7"));
    EXPECT_FALSE(SecurityCodeMatches("482"));

    setenv("ORVANE_DEFAULT_CODE", "", 1);
    // Asked directly with no reset between: the function looks at the environment on each call,
    // and a variable set to nothing counts as unset.
    EXPECT_EQ(DefaultSecurityCode(), "482") << "an empty setting is no code";
}

TEST_F(SecurityCode, PlainCodeInAnOldFileIsComparedExactly) {
    folder.Write("dontread.dta", "\"Open Sesame\"\r\n");
    LoadSecurityCode();
    EXPECT_EQ(platform.Milliseconds(), 0);
    EXPECT_TRUE(SecurityCodeMatches("Open Sesame"));
    EXPECT_FALSE(SecurityCodeMatches("open sesame"));
    // A trailing blank counts as part of the code; nothing is trimmed before comparing.
    EXPECT_FALSE(SecurityCodeMatches("Open Sesame "));
    EXPECT_FALSE(SecurityCodeMatches("482"));
}

TEST_F(SecurityCode, EmptyStoredCodeGivesTheDefault) {
    folder.Write("dontread.dta", "\"\"\r\n");
    LoadSecurityCode();
    EXPECT_TRUE(SecurityCodeMatches("482"));
    // The entry equals the stored text exactly and is still refused, because an empty store stands
    // for the default.
    EXPECT_FALSE(SecurityCodeMatches(""));
}

TEST_F(SecurityCode, ChangedCodeIsStoredHashedAndKnownAfterARestart) {
    folder.Write("dontread.dta", "\"old one\"\r\n");
    LoadSecurityCode();
    Change("old one", "New Code 9");
    EXPECT_EQ(platform.Row(12).find(" Enter New Code ( 15 characters maximum) "), 18u);

    const std::string file = folder.Read("dontread.dta");
    // rfind with position 0 tests the start only: the opening quote, then the mark of an Argon2id
    // hash. The rest is not compared, as such a hash carries a salt.
    EXPECT_EQ(file.rfind("\"$argon2id$", 0), 0u) << file;
    EXPECT_EQ(file.find("New Code 9"), std::string::npos);
    // The first line end is also the last two bytes, so nothing follows it; the byte before it is
    // the closing quote.
    EXPECT_EQ(file.find("\r\n"), file.size() - 2) << "one line";
    EXPECT_EQ(file[file.size() - 3], '"');
    EXPECT_TRUE(SecurityCodeMatches("New Code 9"));

    // Forgets the code in memory, so the match below has to work from the hash in the file.
    ResetSettings();
    LoadSecurityCode();
    EXPECT_TRUE(SecurityCodeMatches("New Code 9"));
    EXPECT_FALSE(SecurityCodeMatches("new code 9"));
}

TEST_F(SecurityCode, CurrentCodeIsTypedInvisibly) {
    // There is no Enter, so the script runs out during the entry and the screen stays as it was
    // after one character.
    platform.Type("4");
    EXPECT_THROW(ChangeSecurityCode(), headless::ScriptEnded);  // still typing
    EXPECT_EQ(platform.Row(12).find(" Please enter current security code? "), 20u);
    EXPECT_EQ(platform.Text(13, 37, 1), "4");
    // The character is in the cell, as the line above shows, and only its colour hides it.
    EXPECT_EQ(platform.Attribute(13, 37), 0) << "black on black";
}

// Each cell of the code typed so far is in its own background colour, and no cell a
// user can see holds any of its characters.
TEST_F(SecurityCode, NewCodeIsTypedInvisiblyAndNeverShown) {
    const std::string code = "Qz8@#";  // none of these is in the prompt
    // Started as a separate run, so that the test can inspect the screen between keys; WaitIdle is
    // true while the editor waits for one.
    platform.Start([] {
        ChangeSecurityCode();
        return 0;
    });
    platform.Type("482");
    platform.Key(Enter);
    for (size_t typed = 1; typed <= code.size(); ++typed) {
        platform.Type(code.substr(typed - 1, 1));
        ASSERT_TRUE(platform.WaitIdle());
        SCOPED_TRACE("typed " + code.substr(0, typed));
        // Without the prompt on the screen the search below could pass on a screen that has
        // nothing to do with the code.
        ASSERT_EQ(platform.Row(12).find(" Enter New Code ( 15 characters maximum) "), 18u);
        EXPECT_EQ(platform.Text(16, 36, static_cast<int>(typed)), code.substr(0, typed));
        for (int row = 1; row <= 25; ++row) {
            const std::string cells = platform.Row(row);
            for (int column = 1; column <= 80; ++column) {
                // A cell holding none of the code's characters reveals nothing, whatever its
                // colour.
                if (code.find(cells[column - 1]) == std::string::npos) continue;
                const int attribute = platform.Attribute(row, column);
                // Compares the four foreground bits with the three background bits, leaving out
                // the blink bit. 0x11 gives 1 and 1, which is hidden; 0x1e gives 14 and 1, which
                // can be seen.
                EXPECT_EQ(attribute & 0x0F, attribute >> 4 & 0x07)
                    << "seen at row " << row << ", column " << column;
            }
        }
    }
    platform.Key(Enter);
    // False here means the editor has ended rather than waiting for another key.
    EXPECT_FALSE(platform.WaitIdle()) << platform.Screen();
    ResetSettings();
    LoadSecurityCode();
    EXPECT_TRUE(SecurityCodeMatches(code));
    EXPECT_FALSE(SecurityCodeMatches("482"));
}

// F1 would save the screen, the code typed so far included, into the file "screen".
TEST_F(SecurityCode, NoHotKeyToolOpensWhileACodeIsTyped) {
    int opened = 0;
    console::ArmHotKey(headless::key::F1, [&] { ++opened; });
    platform.Type("4");
    // F1 comes in the middle of the current code, then before the first character of the new one,
    // and last after the final Enter, where it stays queued when the editor returns.
    platform.Key(headless::key::F1);
    platform.Type("82");
    platform.Key(Enter);
    platform.Key(headless::key::F1);
    platform.Type("New");
    platform.Key(Enter);
    platform.Key(headless::key::F1);
    ChangeSecurityCode();
    EXPECT_EQ(opened, 0);
    // The new code is exactly "New", so the F1 presses were not taken as characters either.
    EXPECT_TRUE(SecurityCodeMatches("New"));
    // Reads the F1 still in the queue, which now runs its handler.
    console::ReadRawKeyNoWait();
    EXPECT_EQ(opened, 1) << "hot keys work again after the code";
    // The handler refers to the local counter, so it must not stay armed once the test returns.
    console::DisarmHotKeys();
}

TEST_F(SecurityCode, WrongCurrentCodeChangesNothing) {
    Change("483", "999");
    // No file existed before, so a refused change must not create one, not even with the old code
    // in it.
    EXPECT_FALSE(folder.Exists("dontread.dta"));
    EXPECT_TRUE(SecurityCodeMatches("482"));
    EXPECT_FALSE(SecurityCodeMatches("999"));
}

TEST_F(SecurityCode, EmptyNewCodeIsStoredEmptyAndMeansTheDefault) {
    Change("482", "");
    // The empty code is stored as an empty pair of quotes, not hashed, so the next load can
    // recognise it and take the default.
    EXPECT_EQ(folder.Read("dontread.dta"), "\"\"\r\n");
    EXPECT_TRUE(SecurityCodeMatches("482"));
    EXPECT_FALSE(SecurityCodeMatches("")) << "Enter alone never passes";
    ResetSettings();
    LoadSecurityCode();
    EXPECT_TRUE(SecurityCodeMatches("482"));
}

}  // namespace
}  // namespace shell
