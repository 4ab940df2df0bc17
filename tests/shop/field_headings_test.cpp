/*
 * Checks the built-in field headings and their replacement by custom.dta, where quoted line i
 * becomes heading i. LoadFieldHeadings fills the table that FieldHeadings gives back. Each load
 * starts from the defaults again, so headings beyond the file's lines never keep the text of an
 * earlier file.
 */
#include "shop/field_headings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/headless.h"

namespace customers {
namespace {

// Numbers the lines from 1 as the headings are: a count of 2 with "MINE " gives "MINE 1" and "MINE
// 2".
std::string QuotedLines(int count, const std::string& prefix) {
    std::string file;
    for (int i = 1; i <= count; ++i) file += "\"" + prefix + std::to_string(i) + "\"\r\n";
    return file;
}

TEST(FieldHeadings, FieldLabelsAreFifteenWideAndEndInAColon) {
    for (int i = 1; i <= 20; ++i) {
        std::string_view heading = kDefaultFieldHeadings[i];
        EXPECT_EQ(heading.size(), 15u) << i;
        EXPECT_TRUE(heading.ends_with(": ")) << i;
    }
    EXPECT_EQ(kDefaultFieldHeadings[3], "NAME/Last,1st: ");
    // Headings past 20 need not have the label shape; this one ends in a full stop.
    EXPECT_EQ(kDefaultFieldHeadings[28], "OTHER CHGS AMT.");
    EXPECT_EQ(kDefaultFieldHeadings[43], "     Code-Items ");
}

TEST(FieldHeadings, CustomFileReplacesHeadingsInOrder) {
    headless::WorkFolder folder;
    struct Case {
        std::string file;
        int replaced;
    };
    const Case cases[] = {
        {"", 0},
        {QuotedLines(20, "MINE "), 20},
        {QuotedLines(45, "MINE "), 43},  // lines past 43 have no heading
    };
    for (const Case& c : cases) {
        folder.Write("custom.dta", c.file);
        LoadFieldHeadings();
        for (int i = 1; i <= kHeadingCount; ++i) {
            std::string expected = i <= c.replaced ? "MINE " + std::to_string(i)
                                                   : std::string(kDefaultFieldHeadings[i]);
            EXPECT_EQ(FieldHeadings()[i], expected) << c.replaced << " lines, heading " << i;
        }
    }
}

TEST(FieldHeadings, ReloadWithoutTheFileGivesTheDefaultsBack) {
    headless::WorkFolder folder;
    folder.Write("custom.dta", "\"NAME, FIRST: \"\r\n");
    LoadFieldHeadings();
    EXPECT_EQ(FieldHeadings()[1], "NAME, FIRST: ");  // the comma stays inside the quotes
    // The bare name works because the work folder is the current directory while it lives.
    std::remove("custom.dta");
    LoadFieldHeadings();
    EXPECT_EQ(FieldHeadings()[1], kDefaultFieldHeadings[1]);
}

}  // namespace
}  // namespace customers
