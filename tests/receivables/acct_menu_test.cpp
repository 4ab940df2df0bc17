// The posting as the main menu's Acct row 1 reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/change_journal.h"
#include "invoicing/invoice_screens.h"
#include "receivables/batch_run.h"
#include "shell/main_program.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace receivables {
namespace {

namespace key = headless::key;

class AcctMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN")});
        folder.Write("STOCK.DAT", "");
    }
    void TearDown() override { invoicing::BatchMode() = false; }

    // From the title and welcome screens to the main menu.
    void StartProgram() {
        platform.Start([] { return shell::RunMainProgram({}); });
        for (int screen = 0; screen < 2; ++screen) {
            ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
            platform.Key(key::Enter);
        }
        ASSERT_TRUE(platform.WaitIdle()) << platform.Screen();
        ASSERT_NE(platform.Row(23).find("To start the menu"), std::string::npos)
            << platform.Screen();
    }

    headless::WorkFolder folder;
    headless::Platform platform;
};

// No invoice has been read since the start: the posting refuses, and the menu follows.
// A batch run's mode does not outlive the pass of the main loop after it.
TEST_F(AcctMenu, RowOneIsThePostingAndWantsAnInvoiceRead) {
    invoicing::BatchMode() = true;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_FALSE(invoicing::BatchMode());
    // Alt+A would choose the Acct item beginning with A, the ledger: the list is
    // reached from Invoice's.
    platform.AltKey('I');
    platform.Keys({key::Right, key::Enter});
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_EQ(platform.Text(12, 13, 52), " MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... ")
        << platform.Screen();
    EXPECT_EQ(platform.Text(25, 48, 30), " Press Any Key To Continue... ");
    platform.Key(' ');
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Row(23).find("To start the menu"), std::string::npos) << platform.Screen();
    platform.Stop();
}

// A batch payment that stopped is told at the start and shown by row 3, which leaves
// it for later on N.
TEST_F(AcctMenu, RowThreeIsTheBatchPaymentAndAStoppedRunIsToldAtTheStart) {
    const std::string journal(core::kChangeJournalFile);
    const std::string record =
        core::JournalText({"", {}, RunItems({"07-04-26", "33001", "CASH", 500, {}})});
    folder.Write(journal, record);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(std::any_of(
        platform.pauseScreens.begin(), platform.pauseScreens.end(), [](const std::string& s) {
            return s.find(" A BATCH PAYMENT OF ACCT. # 33001 STOPPED BEFORE IT WAS COMPLETE ") !=
                   std::string::npos;
        }));
    platform.AltKey('I');
    platform.Keys({key::Right, key::Down, key::Down, key::Enter});
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Screen().find(" Finish this payment now? (Y/N) "), std::string::npos)
        << platform.Screen();
    platform.Key('N');
    ASSERT_TRUE(platform.WaitIdle());
    EXPECT_NE(platform.Row(23).find("To start the menu"), std::string::npos) << platform.Screen();
    EXPECT_EQ(folder.Read(journal), record);
    platform.Stop();
}

}  // namespace
}  // namespace receivables
