/*
 * Runs PrintClaimCheck() on a simulated platform and compares the printed bytes, the job count and
 * the screen with what one fixed customer record must give. PrintClaimCheck() takes no arguments,
 * so the fixture fills the shared settings and the shared record state before each test. Keys are
 * queued before the call; when they run out, the call ends in ScriptEnded with its question still
 * on the screen.
 */
#include "settings/claim_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "customers/record_file.h"
#include "shop/field_headings.h"
#include "shop/main_loop.h"
#include "shop/settings_files.h"
#include "support/headless.h"

namespace settings {
namespace {

using headless::key::Esc;

std::string Line(int blanks, const std::string& text) {
    return std::string(blanks, ' ') + text + "\r\n";
}

class ClaimCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetSettings();
        shell::ProgramSettings().companyHeader = {"", "BOB'S TV", "22 ELM ROAD", "", "555-0100"};
        shell::MainLoop().menuColours = shell::MenuColourSet{{48, 49, 48, 52, 31, 64, 30, 0}};
        customers::LoadFieldHeadings();  // no "custom.dta": the defaults
        customers::ResetCustomers(100);
        customers::RecordFileState& records = customers::Records();
        records.currentRecord = 12;
        // Slot 0 is a filler, as fields count from 1. Field 12 is empty and still prints its
        // heading, "PROBLEM:  "; fields 1 and 18 have values that must not turn up in the expected
        // text.
        const char* values[] = {
            "",          "07-01-26",       "A-1001",   "SMITH,JOHN",     "SMITH CO",
            "1 MAIN ST", "SPRINGFIELD IL", "555-0100", "REPAIR",         "TV",
            "RCA",       "SN 4471",        "",         "$85.00",         "WAITING",
            "NEW TUBE",  "CALL",           "OPEN",     "NEVER ON PAPER", "T-77",
            "6.25"};
        for (int field = 1; field <= customers::kFieldCount; ++field) {
            std::string value = values[field];
            // Pads each value with blanks to the full field width; the expected lines end without
            // them, so the printing has to trim.
            value.resize(customers::kFieldWidths[field], ' ');
            records.record.fields[field] = value;
        }
        platform.SetNow({2026, 7, 4, 9, 5, 7});
        // Dots in each cell make the remains of a notice show up in the comparison with
        // screenBefore; on a blank screen they could pass unseen.
        for (int row = 1; row <= 25; ++row)
            console::WriteTextAt(std::string(80, '.'), row, 1, 0x1e);
        screenBefore = platform.Screen();
    }

    headless::Platform platform;
    headless::WorkFolder folder;
    std::string screenBefore;
};

const std::string kDashes(78, '-');
// Centring counts on 80 columns and drops the half: "22 ELM ROAD" has 11 characters, (80 - 11) / 2
// = 34, and the empty line gets 40 blanks.
const std::string kExpectedClaimCheck =
    // company header, each line centred, then an empty line
    Line(36, "BOB'S TV") + Line(34, "22 ELM ROAD") + Line(40, "") + Line(36, "555-0100") + "\r\n" +
    "\r\n\r\n" + kDashes + "\r\n\r\n" + Line(28, "-Customer Claim Check-") + "\r\n" + kDashes +
    "\r\n\r\n\r\n\r\n\r\n" + Line(14, "    Record # : 12 ") + Line(14, "   ACCOUNT # :  A-1001") +
    Line(14, "NAME/Last,1st:  SMITH,JOHN") + Line(14, " COMPANY NAME:  SMITH CO") +
    Line(14, "      ADDRESS:  1 MAIN ST") + Line(14, "  CITY,ST,ZIP:  SPRINGFIELD IL") +
    Line(14, "  TELEPHONE/s:  555-0100") + Line(14, "   TRANS.TYPE:  REPAIR") +
    Line(14, "   DEPT.CODES:  TV") + Line(14, "   MANUF/TYPE:  RCA") +
    Line(14, "    ID#/PO#/s:  SN 4471") + Line(14, "      PROBLEM:  ") +
    Line(14, "     EST.AMT.:  $85.00") + Line(14, "   EST.STATUS:  WAITING") +
    Line(14, "     PROPOSED:  NEW TUBE") + Line(14, "       ACTION:  CALL") +
    Line(14, " TRANS.STATUS:  OPEN") + Line(14, " TAX EXEMPT #:  T-77") +
    Line(14, "     TAX RATE:  6.25") + "\r\n\r\n\r\n\r\n" +
    Line(19, "Date: 07-04-2026       Time: 09:05:07") + "\f\r\n";

TEST_F(ClaimCheck, PrintsTheRecordAsOneJob) {
    platform.Type("y");
    PrintClaimCheck();
    EXPECT_EQ(platform.printed, kExpectedClaimCheck);
    EXPECT_EQ(platform.printJobs, 1);
    EXPECT_EQ(platform.Screen(), screenBefore);  // the notice is gone
}

TEST_F(ClaimCheck, AsksWhetherThePrinterIsOnLine) {
    EXPECT_THROW(PrintClaimCheck(), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(6, 20, 26), "Is printer ON-LINE?  (Y/N)");  // blanks skipped
    // 49 and 48 are the second and first entries of the menuColours set in SetUp().
    EXPECT_EQ(platform.Attribute(5, 18), 49);
    EXPECT_EQ(platform.Attribute(6, 20), 48);
}

TEST_F(ClaimCheck, OnlyYesPrints) {
    const struct {
        int16_t key;
        bool prints;
    } answers[] = {{'Y', true}, {'n', false}, {'N', false}, {Esc, false}, {'x', false}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.key);
        // The platform lives through the whole loop, so the output of one answer has to go before
        // the next is judged.
        platform.printed.clear();
        platform.Key(answer.key);
        PrintClaimCheck();
        EXPECT_EQ(platform.printed, answer.prints ? kExpectedClaimCheck : "");
        EXPECT_EQ(platform.Screen(), screenBefore);
    }
}

TEST_F(ClaimCheck, PrinterNotReadyUntilEscPrintsNothing) {
    platform.SetPrinterReady(false);
    platform.Type("y");
    platform.Key(' ');  // tests again, still not ready
    platform.Key(Esc);
    const std::string row12 = platform.Row(12);
    PrintClaimCheck();
    EXPECT_EQ(platform.printed, "");
    EXPECT_EQ(platform.printJobs, 0);
    // One tune for each time the printer is found not ready: after "y" and after the blank. Esc
    // leaves the wait without a third.
    EXPECT_EQ(platform.tunes, (std::vector<int>{2, 2}));
    EXPECT_EQ(platform.Row(12), row12) << "the message is gone with the wait";
}

}  // namespace
}  // namespace settings
