#include "shell/soft_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "console/screen_text.h"
#include "support/headless.h"

namespace shell {
namespace {

namespace key = headless::key;

class SoftKeys : public ::testing::Test {
  protected:
    void TearDown() override { console::ClearSoftKeys(); }

    // The line a typed entry reads when the key is pressed (and Enter after it).
    std::string LineTyped(int16_t code) {
        platform.Key(code);
        platform.Key(key::Enter);
        return console::ReadLine();
    }

    headless::Platform platform;
};

TEST_F(SoftKeys, StartUpKeysTypeTheirTexts) {
    DefineSoftKeys();
    const std::pair<int16_t, const char*> cases[] = {
        {key::F3, "-"}, {key::F4, "B"}, {key::F5, "n"}, {key::F6, "C"}, {key::F10, "@"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(LineTyped(code), text) << code;
}

TEST_F(SoftKeys, DateAndStarKeysEndTheEntry) {
    platform.SetNow({2026, 7, 4, 23, 59, 0});
    RedefinePassSoftKeys();
    platform.Key(key::F2);
    EXPECT_EQ(console::ReadLine(), "07-04-26");
    platform.Key(key::F9);
    EXPECT_EQ(console::ReadLine(), "*");

    platform.AdvanceTime(2 * 60 * 1000);
    RedefinePassSoftKeys();  // the next pass takes the new day
    platform.Key(key::F2);
    EXPECT_EQ(console::ReadLine(), "07-05-26");
}

}  // namespace
}  // namespace shell
