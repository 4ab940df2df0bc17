// Util row 11: the hand-over to the repair-tips program.
#include <gtest/gtest.h>

#include "customers/record_file.h"
#include "settings/util_menu.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace {

class HandOver : public ::testing::Test {
  protected:
    void SetUp() override {
        customers::ResetCustomers(100);
        // Two records in use, which gives the index its expected size of 2 entries of 8 bytes.
        customers::Records().topRecord = 2;
    }
    headless::WorkFolder folder;
    headless::Platform platform;
};

TEST_F(HandOver, WithoutRemedexNothingHappensAndNothingIsLeft) {
    // No program named remedex was added to the platform, so the row must return before leaving
    // any file.
    settings::UtilMenu(11);
    EXPECT_FALSE(folder.Exists("remedexm.mkr"));
    EXPECT_FALSE(folder.Exists("nameindx.dat"));
}

TEST_F(HandOver, LeavesTheMarkerAndTheIndexThenStartsRemedex) {
    platform.AddProgram("remedex");
    // A successful start replaces the running program, which the platform shows by throwing
    // ProgramReplaced. Returning from UtilMenu is therefore the failure here.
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

// Whether remedex cannot be started or the index cannot be saved for it, the user is
// told, the main program stays, and neither file is left for its next start.
TEST_F(HandOver, AHandOverThatFailsIsToldAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool startFails;
        // Steps are counted across both files, and the marker is written first. Step 1 hits the
        // marker and step 5 the index, so a change in the number of file steps per save moves
        // these values.
        int fullDiskFromStep;  // 0: the disk takes everything
        const char* message;
    };
    const Case cases[] = {
        {"remedex cannot be started", true, 0, " Remedex could not be started. "},
        {"no room for the marker", false, 1,
         " Remedex not started - the customer index could not be saved. "},
        {"no room for the index", false, 5,
         " Remedex not started - the customer index could not be saved. "},
    };
    // The program must be present, or the row would stop early as in the first test and never
    // reach these failures.
    platform.AddProgram("remedex");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.SetStartFails(c.startFails);
        // Declared inside the loop so that each case begins with a new, unarmed fault.
        headless::FaultyFiles files;
        if (c.fullDiskFromStep > 0)
            files.Arm(headless::FaultyFiles::Fault::FullDisk, c.fullDiskFromStep);
        platform.pauseScreens.clear();
        EXPECT_NO_THROW(settings::UtilMenu(11));
        ASSERT_FALSE(platform.pauseScreens.empty());
        EXPECT_NE(platform.pauseScreens.back().find(c.message), std::string::npos)
            << platform.pauseScreens.back();
        // A marker already written when the index fails must be removed again, too.
        EXPECT_FALSE(folder.Exists("remedexm.mkr"));
        EXPECT_FALSE(folder.Exists("nameindx.dat"));
    }
}

}  // namespace
