// The real q84mn in a real terminal: a record created through the form, found again
// by name, scanned, and deleted after the security code.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>

#include "record_screens_fixture.h"
#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace customers {
namespace {

// The index file of one record, so that start-up needs no rebuild (and no pause).
std::string IndexFile(int16_t recordNumber, const char* key, float account) {
    // Unsigned, so that the shift and mask below split the number into plain bytes, low byte
    // first: record 1 gives 01 00.
    const auto number = static_cast<uint16_t>(recordNumber);
    // Takes the float's bit pattern, not its value converted to an integer.
    const auto bits = std::bit_cast<uint32_t>(account);
    std::string bytes = {static_cast<char>(number & 0xFF), static_cast<char>(number >> 8), key[0],
                         key[1]};
    // Low byte first: 33001 is 0x4700E900 as a float and goes out as 00 E9 00 47, which ends the
    // eight-byte entry.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(bits >> (8 * i));
    return bytes;
}

class TmuxRecords : public ::testing::Test {
  protected:
    // Records and index must lie in the folder before the program starts, since start-up reads
    // them.
    void SetUp() override {
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        headless::PrepareDataFolder(folder_, {Customer("33001", "OLD,CUSTOMER")});
        folder_.Write("nameindx.dat", IndexFile(1, "O ", 33001));
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_));
    }

    // Keys, then the text they lead to; after a failure the rest is skipped at once.
    void Expect(const std::vector<std::string>& keys, const std::string& text) {
        // A failed ASSERT in a helper returns only from that helper, so the test itself would go
        // on sending keys to the wrong screen.
        if (HasFatalFailure()) return;
        session_.SendKeys(keys);
        ASSERT_TRUE(session_.ScreenShows(text)) << text << "\n" << session_.Screen();
    }
    std::string Row(int row) { return tmux::Line(session_.Screen(), row); }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxRecords, CreateFindScanAndDelete) {
    ASSERT_TRUE(session_.ScreenShows("Press Any Key To Continue...")) << session_.Screen();
    Expect({"Enter"}, "Click on Happy Face Icon");
    Expect({"Enter"}, "To start the menu");

    Expect({"M-c"}, "Write a customer data-base record.");
    Expect({"Enter"}, "rec # 2  / PRESS");
    for (const char* line : {"07-04-26", "33100", "tmux,tester"}) {
        // With -l tmux types the text literally, so the Enter key needs a call of its own or its
        // name would be typed as letters.
        session_.SendKeys({"-l", line});
        session_.SendKeys({"Enter"});
    }
    ASSERT_TRUE(session_.ScreenShows("tmux,tester")) << session_.Screen();
    Expect({"Escape"}, "IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel");
    Expect({"y"}, "Select Option:");
    Expect({"Escape"}, "To start the menu");
    // Stored in lower case as typed; the capitals on the look-up screen below come from reading
    // the record.
    EXPECT_EQ(FieldOf(folder_.Read("record.dta").substr(kRecordLength), kName), "tmux,tester");
    EXPECT_EQ(folder_.Read("toprec.dta"), "\"2\"\r\n\"0\"\r\n");

    Expect({"M-l"}, "Read a db record by customer name.");
    Expect({"Enter"}, "Enter customer or company name.");
    session_.SendKeys({"-l", "tmux"});
    Expect({"Enter"}, "PRESS <Enter> for next match");
    // The blank behind the 2 keeps a number such as 20 from matching.
    EXPECT_NE(Row(2).find("RECORD # 2 "), std::string::npos) << session_.Screen();
    EXPECT_NE(Row(5).find("TMUX,TESTER"), std::string::npos) << session_.Screen();
    Expect({"Left"}, "OLD,CUSTOMER");
    EXPECT_NE(Row(2).find("RECORD # 1 "), std::string::npos) << session_.Screen();
    Expect({"Right"}, "TMUX,TESTER");

    Expect({"b"}, "Please Enter Security Code.");
    session_.SendKeys({"-l", "482"});
    Expect({"Enter"}, "ARE YOU SURE YOU WANT TO DELETE RECORD #  2 ?  Y/N");
    Expect({"y"}, "To start the menu");
    // A delete overwrites the record in its place, and since it was the last one the top record
    // falls back to 1.
    EXPECT_EQ(folder_.Read("record.dta").substr(kRecordLength), Deleted());
    EXPECT_EQ(folder_.Read("toprec.dta"), "\"1\"\r\n\"0\"\r\n");
}

}  // namespace
}  // namespace customers
