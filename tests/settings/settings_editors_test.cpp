// The Util rows that edit a setting and rewrite its file: field headings (3), forms
// length and printer (5), closing remark (8), screen colour (9) and tax rate (10).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/field_headings.h"
#include "settings/util_menu.h"
#include "shell/settings_files.h"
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
    for (const auto& [n, heading] : changed) table[n] = heading;
    std::string file;
    for (int n = 1; n <= customers::kHeadingCount; ++n) file += "\"" + table[n] + "\"\r\n";
    return file;
}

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
    std::string keys;
    std::string file;
    std::string bytes;
};

class EditorFile : public SettingsEditor, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorFile, HoldsTheEditedValue) {
    const EditCase& c = GetParam();
    platform.Type(c.keys);
    UtilMenu(c.row);
    EXPECT_EQ(folder.Read(c.file), c.bytes) << platform.Screen();
}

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

}  // namespace
}  // namespace settings
