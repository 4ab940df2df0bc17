/*
 * Checks how the settings files are read and saved, and what stands in for them. The Load
 * functions read files of the work folder into the program-wide settings and the Save functions
 * write them; the tests compare settings, file bytes, the top line and the time spent in pauses. A
 * missing file gives the default or, for the company header, runs the editor, while a file that is
 * present but short leaves the settings it does not hold as they were.
 */
#include "shop/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "support/headless.h"

namespace shell {
namespace {

class SettingsFiles : public ::testing::Test {
  protected:
    void SetUp() override { ResetSettings(); }

    headless::Platform platform;
    headless::WorkFolder folder;
    Settings& settings = ProgramSettings();
};

// One load without its file: the message expected on row 1, the length of the pause and a check
// that the default is in force.
struct MissingFileCase {
    const char* name;
    std::function<void()> load;
    const char* message;  // on the top line
    int64_t pauseMs;
    std::function<bool(const Settings&)> isDefault;
};

TEST_F(SettingsFiles, MissingFilesShowTheirMessageAndKeepTheDefault) {
    const MissingFileCase cases[] = {
        {"closing.dat", LoadClosingRemark,
         "No Invoice closing remark found - Default will be utilized...", 3000,
         [](const Settings& s) { return s.closingRemark.empty(); }},
        {"colordef.dat", LoadScreenColour, "No color preference - Default will be utilized...",
         4000, [](const Settings& s) { return s.screenColour == 9; }},
        {"taxdef.dat", LoadDefaultTaxRate, "No Tax Rate - Default 0.00% will be utilized...", 2000,
         [](const Settings& s) { return s.defaultTaxRate == "0.00"; }},
        {"pagesize.dat", LoadPageSize, "", 0,
         [](const Settings& s) { return s.pageLength == 66 && s.hpLaser == 0; }},
    };
    for (const MissingFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        // Differs from the default 9, so the load must set the colour back and not just leave it
        // alone.
        settings.screenColour = 30;
        // A fresh display, so that row 1 cannot still show the message of the case before.
        platform::Display() = platform::TextDisplay{};
        const int64_t start = platform.Milliseconds();
        c.load();
        EXPECT_EQ(platform.Row(1).substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(platform.Milliseconds() - start, c.pauseMs);
        EXPECT_TRUE(c.isDefault(settings));
    }
}

TEST_F(SettingsFiles, PresentFilesAreRead) {
    // The comma lies inside the quotes and does not end the item.
    folder.Write("closing.dat", "\"PAY WITHIN 30 DAYS, PLEASE\"\r\n");
    folder.Write("colordef.dat", "\"30\"\r\n");
    folder.Write("taxdef.dat", "\"0.06\"\r\n");
    // Two items on one line with nothing between them: the page length, then the printer flag.
    folder.Write("pagesize.dat", "\"88\"\"-1\"\r\n");
    folder.Write("cohead.dta",
                 "\"ACME REPAIR\"\r\n\"1 MAIN ST\"\r\n\"SPRINGFIELD\"\r\n\"555-0100\"\r\n");
    LoadClosingRemark();
    LoadScreenColour();
    LoadDefaultTaxRate();
    LoadPageSize();
    LoadCompanyHeader();
    EXPECT_EQ(settings.closingRemark, "PAY WITHIN 30 DAYS, PLEASE");
    EXPECT_EQ(settings.screenColour, 30);
    EXPECT_EQ(settings.defaultTaxRate, "0.06");
    EXPECT_EQ(settings.pageLength, 88);
    EXPECT_EQ(settings.hpLaser, -1);
    EXPECT_EQ(settings.companyHeader[1], "ACME REPAIR");
    EXPECT_EQ(settings.companyHeader[4], "555-0100");
    EXPECT_EQ(platform.Milliseconds(), 0) << "no message pauses";
}

TEST_F(SettingsFiles, SavedSettingsSurviveARestart) {
    settings.closingRemark = "THANKS, COME AGAIN";
    settings.companyHeader = {"", "ACME \"BEST\" REPAIR", "LINE 2", "", "LINE 4"};
    // The closing remark and the company header are saved from the settings; the other three Save
    // functions take their values as arguments.
    SaveClosingRemark();
    SavePageSize(48, -1);
    SaveCompanyHeader();
    SaveScreenColour(113);
    // The leading blanks are dropped both in the settings and in the file.
    SaveTaxRate("  0.07");
    EXPECT_EQ(settings.defaultTaxRate, "0.07");
    EXPECT_EQ(folder.Read("pagesize.dat"), "\"48\"\"-1\"\r\n");
    EXPECT_EQ(folder.Read("taxdef.dat"), "\"0.07\"\r\n");
    EXPECT_EQ(folder.Read("closing.dat"), "\"THANKS, COME AGAIN\"\r\n");

    // Clears the values in memory, so what is checked below can only come from the files.
    ResetSettings();
    LoadClosingRemark();
    LoadPageSize();
    LoadCompanyHeader();
    LoadScreenColour();
    LoadDefaultTaxRate();
    EXPECT_EQ(settings.closingRemark, "THANKS, COME AGAIN");
    EXPECT_EQ(settings.pageLength, 48);
    EXPECT_EQ(settings.hpLaser, -1);
    EXPECT_EQ(settings.screenColour, 113);
    EXPECT_EQ(settings.defaultTaxRate, "0.07");
    // A quote would end its item early and shift the lines behind it.
    const std::array<std::string, 5> expected = {"", "ACME 'BEST' REPAIR", "LINE 2", "", "LINE 4"};
    EXPECT_EQ(settings.companyHeader, expected);
}

struct PageSizeCase {
    const char* content;
    int pageLength;
    int hpLaser;
};

TEST_F(SettingsFiles, PageSizeFileForms) {
    // Each row starts from 50 and 5, so these numbers in a result mean that the file held no such
    // item. 9E9 is read as 9,000,000,000 and held at 32767; junk counts as 0 and so gives 66, just
    // as a stored 0 does.
    const PageSizeCase cases[] = {
        {"\"0\"\"0\"\r\n", 66, 0},        // a stored 0 gives 66
        {"\"66\"\"-1\"", 66, -1},         // no line end
        {"\"72\"\r\n", 72, 5},            // flag missing: stays as it was
        {"", 50, 5},                      // no items at all
        {"\"58.5\"\"0\"\r\n", 58, 0},     // rounded, halves to even
        {"\"9E9\"\"0\"\r\n", 32767, 0},   // held in 16 bits
        {"\x01\xff\x80junk\r\n", 66, 5},  // junk reads as 0
    };
    for (const PageSizeCase& c : cases) {
        SCOPED_TRACE(c.content);
        settings.pageLength = 50;
        settings.hpLaser = 5;
        folder.Write("pagesize.dat", c.content);
        LoadPageSize();
        EXPECT_EQ(settings.pageLength, c.pageLength);
        EXPECT_EQ(settings.hpLaser, c.hpLaser);
    }
}

TEST_F(SettingsFiles, DamagedOrShortFilesKeepWhatTheyDoNotHold) {
    settings.companyHeader = {"", "OLD 1", "OLD 2", "OLD 3", "OLD 4"};
    folder.Write("cohead.dta", "\"NEW 1\"\r\n\"NEW 2\"");  // two lines, the last unended
    LoadCompanyHeader();
    const std::array<std::string, 5> expected = {"", "NEW 1", "NEW 2", "OLD 3", "OLD 4"};
    EXPECT_EQ(settings.companyHeader, expected);

    folder.Write("cohead.dta", "\"A\"\r\n\"B\"\r\n\"C\"\r\n\"D\"\r\n\"E\"\r\n\"F\"\r\n");
    LoadCompanyHeader();
    EXPECT_EQ(settings.companyHeader[4], "D") << "only four header lines";

    settings.closingRemark = "KEPT";
    folder.Write("closing.dat", "");
    LoadClosingRemark();
    EXPECT_EQ(settings.closingRemark, "KEPT");

    // The length 4 is given because the text begins with a zero byte, where a plain C string would
    // end.
    folder.Write("colordef.dat", std::string("\x00\x1b[\xfe", 4));
    LoadScreenColour();
    EXPECT_EQ(settings.screenColour, 0) << "junk is the number 0";
    // Unlike the 0 read from junk, which is kept as a colour, 999 is out of range and falls back
    // to 9.
    folder.Write("colordef.dat", "\"999\"\r\n");
    LoadScreenColour();
    EXPECT_EQ(settings.screenColour, 9) << "no attribute: the default";

    // An item without quotes ends at the comma and loses the blanks around it. The rate is kept as
    // text, so .05 gains no leading zero.
    folder.Write("taxdef.dat", "  .05  ,\"x\"");
    LoadDefaultTaxRate();
    EXPECT_EQ(settings.defaultTaxRate, ".05");
}

TEST_F(SettingsFiles, MonochromeVideoModeAlwaysGivesColour7) {
    // Must come before ResetConsole, as the new detection has to find the display without colours.
    platform.SetColours(false);
    console::ResetConsole();  // detect the display again
    folder.Write("colordef.dat", "\"30\"\r\n");
    LoadScreenColour();
    EXPECT_EQ(settings.screenColour, 7);
    // Without the file the colour is still 7, not the default 9.
    std::filesystem::remove("colordef.dat");
    LoadScreenColour();
    EXPECT_EQ(settings.screenColour, 7);
    // Drops the monochrome result, so that later use of the console detects its display anew.
    console::ResetConsole();
}

TEST_F(SettingsFiles, MissingCompanyHeaderRunsTheEditor) {
    // Queued before the load, because the editor runs inside LoadCompanyHeader and needs a key to
    // leave. It writes the file even then, as four empty lines after the reset.
    platform.Key(headless::key::Esc);  // leaves the editor at its first question
    LoadCompanyHeader();
    EXPECT_EQ(platform.Milliseconds(), 2000);
    EXPECT_EQ(folder.Read("cohead.dta"), "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
}

}  // namespace
}  // namespace shell
