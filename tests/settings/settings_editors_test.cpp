// The Util rows that edit a setting and rewrite its file: field headings (3), forms
// length and printer (5), closing remark (8), screen colour (9) and tax rate (10).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/util_menu.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"
#include "support/case_names.h"
#include "support/file_faults.h"
#include "support/headless.h"

namespace settings {
namespace {

// "custom.dta" as the editor writes it: all 43 headings, the changed ones over the
// defaults.
std::string HeadingsFile(const std::vector<std::pair<int, std::string>>& changed) {
    customers::HeadingTable table;
    for (int n = 1; n <= customers::kHeadingCount; ++n)
        table[n] = customers::kDefaultFieldHeadings[n];
    // A changed heading goes in whole, blanks and colon included, so a case has to give the
    // finished form and not the typed one: for "phone" at 9 that is 8 blanks, PHONE and ": ".
    for (const auto& [n, heading] : changed) table[n] = heading;
    std::string file;
    for (int n = 1; n <= customers::kHeadingCount; ++n) file += "\"" + table[n] + "\"\r\n";
    return file;
}

// Runs UtilMenu() for one row in a work folder. Settings and headings live outside the fixture, so
// SetUp() puts them back before each test. A test that wants to see a prompt stops its keys there,
// and UtilMenu() then ends in ScriptEnded with the prompt on the screen.
class SettingsEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetSettings();
        customers::LoadFieldHeadings();
        shell::ProgramSettings().defaultTaxRate = "0.00";
    }
    void TearDown() override { customers::LoadFieldHeadings(); }

    headless::WorkFolder folder;
    headless::Platform platform;
};

struct EditCase {
    const char* name;
    int row;
    // Has to answer each question up to the end of the row, since running out of keys throws
    // ScriptEnded.
    std::string keys;
    std::string file;
    // What the file must hold after the run. EditorOnAFullDisk also writes it as the file's
    // content before the run.
    std::string bytes;
};

class EditorFile : public SettingsEditor, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorFile, HoldsTheEditedValue) {
    const EditCase& c = GetParam();
    platform.Type(c.keys);
    UtilMenu(c.row);
    EXPECT_EQ(folder.Read(c.file), c.bytes) << platform.Screen();
}

// Headings 9 and 10 are set right in 13 places and end in ": ", while 28 and 42 fill 12 places
// without a colon. In the case with control keys, Tab and form feed are dropped, the quote becomes
// an apostrophe and 18.6 is rounded to field 19. Forms length is stored as lines, six to the inch:
// 11 gives 66, and 8.5 gives 48, since the half inch adds nothing. The laser answer is stored as
// -1 for yes and 0 for no.
INSTANTIATE_TEST_SUITE_P(
    Util, EditorFile,
    ::testing::Values(
        EditCase{"heading 9 typed phone", 3, "482\r9\rphone\rn", "custom.dta",
                 HeadingsFile({{9, "        PHONE: "}})},
        EditCase{"heading 42 typed labor", 3, "482\r42\rlabor\rn", "custom.dta",
                 HeadingsFile({{42, "       LABOR"}})},
        EditCase{"a 13th character is refused", 3, "482\r10\rabcdefghijklm\rn", "custom.dta",
                 HeadingsFile({{10, " ABCDEFGHIJKL: "}})},
        EditCase{"two headings, control keys and a quote", 3, "482\r28\rs\th\"g \ry18.6\r\f\rn",
                 "custom.dta", HeadingsFile({{28, "        SH'G"}, {19, "             : "}})},
        EditCase{"a Tab takes no place in a heading", 3, "482\r10\rab\tcdefghijkl\rn", "custom.dta",
                 HeadingsFile({{10, " ABCDEFGHIJKL: "}})},
        EditCase{"not editable numbers change nothing", 3, "482\r0\ry20\ry44\ryabc\ry\rn",
                 "custom.dta", HeadingsFile({})},
        EditCase{"forms length 8.5 inches", 5, "8.5\rn", "pagesize.dat", "\"48\"\"0\"\r\n"},
        EditCase{"forms length empty on a laser", 5, "\ry", "pagesize.dat", "\"0\"\"-1\"\r\n"},
        EditCase{"forms length -3 and 300 asked again", 5, "-3\r300\r11\ry", "pagesize.dat",
                 "\"66\"\"-1\"\r\n"},
        EditCase{"closing remark with a comma", 8, "thanks, come again\r ", "closing.dat",
                 "\"THANKS, COME AGAIN\"\r\n"},
        EditCase{"colour 255", 9, "255\r", "colordef.dat", "\"9\"\r\n"},
        EditCase{"colour d", 9, "d\r", "colordef.dat", "\"9\"\r\n"},
        EditCase{"colour 030", 9, "030\r", "colordef.dat", "\"30\"\r\n"},
        EditCase{"colour not a number", 9, "x\r", "colordef.dat", "\"0\"\r\n"},
        EditCase{"colour -1 and 256 asked again", 9, "-1\r256\r113\r", "colordef.dat",
                 "\"113\"\r\n"},
        EditCase{"rate with a leading blank", 10, " 0.07\r", "taxdef.dat", "\"0.07\"\r\n"},
        EditCase{"rate 6 and abc asked again", 10, "6\rabc\r.065\r", "taxdef.dat", "\".065\"\r\n"}),
    headless::CaseName());

// The keys after the code would rename heading 9 if 483 were accepted, so an untouched table and
// no file show that the code stopped the editor.
TEST_F(SettingsEditor, WrongSecurityCodeChangesAndWritesNothing) {
    platform.Type("483\r9\rphone\rn");
    UtilMenu(3);
    EXPECT_FALSE(folder.Exists("custom.dta"));
    EXPECT_EQ(customers::FieldHeadings()[9], customers::kDefaultFieldHeadings[9]);
    EXPECT_EQ(platform.Screen().find("Field #"), std::string::npos) << platform.Screen();
}

TEST_F(SettingsEditor, SecurityCodeIsTypedInvisibly) {
    platform.Type("48");
    EXPECT_THROW(UtilMenu(3), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(12, 20, 40), "Enter security code...then press <Enter>");
    // The digits do stand in the screen cells; the attribute alone hides them.
    EXPECT_EQ(platform.Text(13, 35, 2), "48");
    EXPECT_EQ(platform.Attribute(13, 35), 0) << "black on black";
}

TEST_F(SettingsEditor, HeadingsListAndTheEntryOfAField) {
    platform.Type("482\r9\rabcdefghijklm");
    EXPECT_THROW(UtilMenu(3), headless::ScriptEnded);
    // Field 9 on row 1 and field 19 on row 11 put field n on row n - 8; the invoice headings
    // follow from row 12.
    EXPECT_EQ(platform.Row(1).substr(0, 29), "Field # 9  -----   DEPT.CODES");
    EXPECT_EQ(platform.Row(11).substr(0, 32), "Field # 19  ----- TAX EXEMPT #: ");
    EXPECT_EQ(platform.Row(12).substr(0, 31), "Field # 28 On invoices---OTHER ");
    EXPECT_EQ(platform.Row(14).substr(0, 40), "Field # 43 On invoices---     Code-Items");
    EXPECT_EQ(platform.Row(22).substr(0, 15), "   DEPT.CODES: ");
    // The message covers columns 5 to 34 and with them the first two typed letters: the entry
    // starts at column 33, so C to L are left at 35 to 44.
    EXPECT_EQ(platform.Text(24, 5, 30), "CANNOT ACCEPT ADDITIONAL INPUT");
    EXPECT_EQ(platform.Text(24, 35, 10), "CDEFGHIJKL") << "the 13th character is not taken";
}

TEST_F(SettingsEditor, ATabAtTheHeadingPromptIsNotTaken) {
    platform.Type("482\r9\rab\tc");
    EXPECT_THROW(UtilMenu(3), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(24, 33, 4), "ABC\xdf") << "no Tab shown, no place taken";
    EXPECT_EQ(platform.Text(24, 37, 8), std::string(8, '\xdf'));
}

TEST_F(SettingsEditor, AnotherQuestionStandsOnTheTopRow) {
    // An empty field number changes nothing and leads straight to the question whether to edit
    // another.
    platform.Type("482\r\r");
    EXPECT_THROW(UtilMenu(3), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(1, 1, 8), "Another?");
    EXPECT_EQ(platform.Text(1, 10, 14), " (Y)es / (N)o ");
    EXPECT_EQ(platform.Text(2, 10, 14), std::string(14, '\xcd')) << "the frame's lower edge";
}

TEST_F(SettingsEditor, RateScreenShowsTheCurrentRateAndTheExample) {
    shell::ProgramSettings().defaultTaxRate = "0.0825";
    EXPECT_THROW(UtilMenu(10), headless::ScriptEnded);
    EXPECT_EQ(platform.Text(11, 17, 40), "Current default sales tax rate is 0.0825");
    EXPECT_EQ(platform.Text(13, 10, 58),
              "Enter default tax rate. (eg. 6% would be entered as 0.06) ");
    // The prompt's 58 characters from column 10 end at 67, so the entry opens at 68 with the
    // current rate already in it.
    EXPECT_EQ(platform.Text(13, 68, 6), "0.0825");
    EXPECT_EQ(platform.Attribute(13, 68), 23);
}

// A rate the field cannot hold can only have come from the file: it goes back as it was.
TEST_F(SettingsEditor, OverlongRateFromTheFileIsWrittenBackUnchanged) {
    // Seven characters, one more than the "0.0825" that the rate screen can show. No key is
    // queued, so UtilMenu() has to write the file and return without asking.
    shell::ProgramSettings().defaultTaxRate = "0.06250";
    UtilMenu(10);
    EXPECT_EQ(folder.Read("taxdef.dat"), "\"0.06250\"\r\n");
}

// The file keeps "0" for an empty length, as the case table shows, while the program works with
// 66, the lines of an 11 inch form.
TEST_F(SettingsEditor, EmptyFormsLengthIsSixtySixLinesInMemory) {
    platform.Type("\rn");
    UtilMenu(5);
    EXPECT_EQ(shell::ProgramSettings().pageLength, 66);
    EXPECT_EQ(shell::ProgramSettings().hpLaser, 0);
    platform.Type("8.5\ry");
    UtilMenu(5);
    EXPECT_EQ(shell::ProgramSettings().pageLength, 48);
    EXPECT_EQ(shell::ProgramSettings().hpLaser, -1);
}

TEST_F(SettingsEditor, MonochromeScreenAlwaysTakesSeven) {
    platform.SetColours(false);
    platform.Type("113\r");
    UtilMenu(9);
    EXPECT_EQ(folder.Read("colordef.dat"), "\"7\"\r\n");
    EXPECT_EQ(shell::ProgramSettings().screenColour, 7);
}

// Each editor on a full disk: the message, and the file as it was.
class EditorOnAFullDisk : public SettingsEditor, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorOnAFullDisk, LeavesTheFileAndSaysSo) {
    const EditCase& c = GetParam();
    // The old file has to be written before the fault is armed, or this write could fail as well.
    folder.Write(c.file, c.bytes);
    headless::FaultyFiles files;
    files.Arm(headless::FaultyFiles::Fault::FullDisk, 1);
    platform.Type(c.keys);
    UtilMenu(c.row);
    EXPECT_EQ(folder.Read(c.file), c.bytes);
    EXPECT_FALSE(folder.Exists(c.file + ".tmp"));
    // The row has ended by now, so the message is looked for in the last screen kept from a pause.
    ASSERT_FALSE(platform.pauseScreens.empty());
    EXPECT_NE(
        platform.pauseScreens.back().find(" Settings could not be saved - the file is unchanged. "),
        std::string::npos)
        << platform.pauseScreens.back();
}

// The old contents differ from what the keys would store, so a save that did go through would
// show: 8.5 and n would give "48""0" in place of "60""-1".
INSTANTIATE_TEST_SUITE_P(
    Util, EditorOnAFullDisk,
    ::testing::Values(EditCase{"field headings", 3, "482\r9\rphone\rn", "custom.dta", "\"A\"\r\n"},
                      EditCase{"forms length", 5, "8.5\rn", "pagesize.dat", "\"60\"\"-1\"\r\n"},
                      EditCase{"closing remark", 8, "thanks\r ", "closing.dat", "\"OLD\"\r\n"},
                      EditCase{"screen colour", 9, "30\r", "colordef.dat", "\"113\"\r\n"},
                      EditCase{"tax rate", 10, ".07\r", "taxdef.dat", "\"0.06\"\r\n"}),
    headless::CaseName());

}  // namespace
}  // namespace settings
