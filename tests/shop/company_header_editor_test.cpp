/*
 * Drives the company header editor through scripted keys and checks the header in the program's
 * settings, the bytes of cohead.dta and the text on the screen. Keys are queued before
 * EditCompanyHeader is called, because it runs to its end on them. SetUp resets the settings and
 * fills in a known header, so each test states only what it changes.
 */
#include "shop/company_header_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "shop/settings_files.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace settings {
namespace {

using headless::key::Enter;
using Lines = std::array<std::string, 5>;

class CompanyHeaderEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetSettings();
        header = {"", "ACME REPAIR", "1 MAIN ST", "SPRINGFIELD", "555-0100"};
    }
    void TypeLine(const std::string& text) {
        platform.Type(text);
        platform.Key(Enter);
    }
    // Builds the bytes expected in the file. Element 0 is skipped because header lines count from
    // 1, and an empty line still gives a pair of quotes, so the lines behind it keep their place.
    std::string File(const Lines& lines) const {
        std::string file;
        for (int line = 1; line <= 4; ++line) file += "\"" + lines[line] + "\"\r\n";
        return file;
    }

    headless::Platform platform;
    headless::WorkFolder folder;
    // Refers to the program's own settings: filling it sets what the editor starts from, and
    // reading it later shows what the editor stored.
    Lines& header = shell::ProgramSettings().companyHeader;
};

TEST_F(CompanyHeaderEditor, NewHeaderTakesFourLines) {
    platform.Type("n");
    for (const char* line : {"BOB'S TV", "22 ELM ROAD", "", "(555) 010-2000"}) TypeLine(line);
    EditCompanyHeader();
    const Lines expected = {"", "BOB'S TV", "22 ELM ROAD", "", "(555) 010-2000"};
    EXPECT_EQ(header, expected);
    EXPECT_EQ(folder.Read("cohead.dta"), File(expected));
    EXPECT_NE(platform.Screen().find("Enter Your Company Header Line  4 "), std::string::npos)
        << platform.Screen();
}

TEST_F(CompanyHeaderEditor, EditChangesChosenLinesOnly) {
    platform.Type("e");
    platform.Type("3");
    TypeLine("SHELBYVILLE");
    // 'y' goes round to choose another line and 'n' ends the edit.
    platform.Type("y");
    platform.Type("1");
    TypeLine("ACME TV & RADIO");
    platform.Type("n");
    EditCompanyHeader();
    const Lines expected = {"", "ACME TV & RADIO", "1 MAIN ST", "SHELBYVILLE", "555-0100"};
    EXPECT_EQ(header, expected);
    EXPECT_EQ(folder.Read("cohead.dta"), File(expected));
    EXPECT_NE(platform.Screen().find("CURRENT LINE#  1 ACME REPAIR"), std::string::npos)
        << platform.Screen();
}

TEST_F(CompanyHeaderEditor, LeavingWithoutChangesStillWritesTheFile) {
    const Lines unchanged = header;
    // Esc or another key at the first question, or after 'e' an Enter or a number outside 1 to 4.
    for (const char* keys : {"\x1b", "x", "e\r", "e5", "e0"}) {
        SCOPED_TRACE(keys);
        // Emptied first, so matching content can only come from this call.
        folder.Write("cohead.dta", "");
        platform.Type(keys);
        EditCompanyHeader();
        EXPECT_EQ(header, unchanged);
        EXPECT_EQ(folder.Read("cohead.dta"), File(unchanged));
    }
}

TEST_F(CompanyHeaderEditor, AFullDiskIsToldAndLeavesTheFileAsItWas) {
    const std::string before = File(header);
    folder.Write("cohead.dta", before);
    headless::FaultyFiles files;
    // From the next file step on, each write fails.
    files.Arm(headless::FaultyFiles::Fault::FullDisk, 1);
    platform.Type("n");
    for (const char* line : {"BOB'S TV", "22 ELM ROAD", "", "(555) 010-2000"}) TypeLine(line);
    EditCompanyHeader();
    EXPECT_EQ(folder.Read("cohead.dta"), before);
    EXPECT_FALSE(folder.Exists("cohead.dta.tmp"));
    ASSERT_FALSE(platform.pauseScreens.empty());
    EXPECT_NE(
        platform.pauseScreens.back().find(" Settings could not be saved - the file is unchanged. "),
        std::string::npos)
        << platform.pauseScreens.back();
}

TEST_F(CompanyHeaderEditor, ScreenShowsTheLinesAndTheQuestion) {
    // With no keys queued the script ends at the first question, which stays on the screen.
    EXPECT_THROW(EditCompanyHeader(), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(1, 1, 11), "ACME REPAIR");
    EXPECT_EQ(platform.Text(4, 1, 8), "555-0100");
    EXPECT_EQ(platform.Text(12, 15, 49), " (E)dit or (N)ew Co. header?  (Press 'E' or 'N') ");
    EXPECT_EQ(platform.Attribute(12, 15), 15);
    EXPECT_EQ(platform.Text(14, 26, 28), " Press <Esc> for main menu. ");
}

}  // namespace
}  // namespace settings
