// Util row 11: the hand-over to the repair-tips program.
#include <gtest/gtest.h>

#include "customers/record_file.h"
#include "settings/util_menu.h"
#include "support/headless.h"

namespace {

class HandOver : public ::testing::Test {
  protected:
    void SetUp() override {
        customers::ResetCustomers(100);
        customers::Records().topRecord = 2;
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

TEST_F(HandOver, WithoutRemedexNothingHappensAndNothingIsLeft) {
    settings::UtilMenu(11);
    EXPECT_FALSE(folder.Exists("remedexm.mkr"));
    EXPECT_FALSE(folder.Exists("nameindx.dat"));
}

TEST_F(HandOver, LeavesTheMarkerAndTheIndexThenStartsRemedex) {
    platform.AddProgram("remedex");
    try {
        settings::UtilMenu(11);
        FAIL() << "remedex was not started";
    } catch (const headless::ProgramReplaced& replaced) {
        EXPECT_EQ(replaced.name, "remedex");
        EXPECT_TRUE(replaced.args.empty());
    }
    EXPECT_EQ(folder.Read("remedexm.mkr"), "");
    EXPECT_EQ(folder.Read("nameindx.dat").size(), 2u * 8);
}

TEST_F(HandOver, WhenRemedexCannotBeStartedNothingIsLeftBehind) {
    platform.AddProgram("remedex");
    platform.SetStartFails(true);
    settings::UtilMenu(11);
    EXPECT_FALSE(folder.Exists("remedexm.mkr"));
    EXPECT_FALSE(folder.Exists("nameindx.dat"));
}

}  // namespace
