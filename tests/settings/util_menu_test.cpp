// The Util rows that change a setting in memory only.
#include "settings/util_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_display.h"
#include "shop/settings_files.h"
#include "support/headless.h"

namespace {

// Calls row 6 directly, without menu keys: the first call must turn the sound off and the second
// back on, so a row that could only switch it off would fail.
TEST(UtilMenu, MenuSoundToggleIsKeptInMemoryOnly) {
    headless::WorkFolder folder;
    headless::Platform platform;
    shell::ResetSettings();
    // Held by value, so that drawing during the calls cannot alter the cells compared at the end.
    const platform::TextDisplay before = platform::Display();
    EXPECT_TRUE(shell::ProgramSettings().menuSound) << "every start begins with the sound on";
    settings::UtilMenu(6);
    EXPECT_FALSE(shell::ProgramSettings().menuSound);
    settings::UtilMenu(6);
    EXPECT_TRUE(shell::ProgramSettings().menuSound);
    // No data files are prepared in this test, so a single file found here fails it.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "no file is written";
    EXPECT_EQ(platform::Display().cells, before.cells) << "nothing is shown";
}

}  // namespace
