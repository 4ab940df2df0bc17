/*
 * Checks the bytes that printing sends, which the headless platform gathers in its printed string.
 * Each case sets the program-wide settings, calls the print function and compares the bytes;
 * printed is cleared between cases because output adds up.
 */
#include "shop/printing.h"

#include <gtest/gtest.h>

#include <string>

#include "shop/settings_files.h"
#include "support/headless.h"

namespace shell {
namespace {

class Printing : public ::testing::Test {
  protected:
    void SetUp() override { ResetSettings(); }

    headless::Platform platform;
    Settings& settings = ProgramSettings();
};

std::string Blanks(int count) {
    return std::string(count, ' ');
}

TEST_F(Printing, CompanyHeaderLinesAreCentredHalvesToEven) {
    // A line of n letters starts after 40 - n/2 blanks. 22 letters give exactly 29, while 21 give
    // 29.5, which rounds to the even 30.
    const std::string odd(21, 'A'), even(22, 'B'), one = "C", wide(81, 'D');
    settings.companyHeader = {"", odd, even, "", one};
    PrintCompanyHeader();
    EXPECT_EQ(platform.printed, Blanks(30) + odd + "\r\n" +       // 40 - 10.5 gives 30
                                    Blanks(29) + even + "\r\n" +  //
                                    Blanks(40) + "\r\n" +         // empty line
                                    Blanks(40) + one + "\r\n" +   // 40 - .5 gives 40
                                    "\r\n");
    settings.companyHeader[1] = wide;
    platform.printed.clear();
    PrintCompanyHeader();
    // 81 letters would need 40 - 40.5 blanks, below zero, so none are printed and the first 80
    // letters fill the row.
    EXPECT_EQ(platform.printed.substr(0, 82), wide.substr(0, 80) + "\r\n")
        << "no blanks before a line wider than the page";
}

struct SetupCase {
    int pageLength;
    int hpLaser;
    std::string bytes;
};

TEST_F(Printing, PrinterSetupSendsTheFormLength) {
    // The literals are split because C is a hex digit and would otherwise be read as part of the
    // \x1b escape.
    const SetupCase cases[] = {
        {66, 0,
         "\x1b"
         "C"
         "B"},  // code 66
        {48, 0,
         "\x1b"
         "C"
         "0"},
        {255, 0,
         std::string("\x1b"
                     "C"
                     "\xff")},
        {66, -1, ""},  // HP laser printer
        {256, 0, ""},  // does not fit the command's one byte
        {-6, 0, ""},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.pageLength);
        settings.pageLength = c.pageLength;
        settings.hpLaser = c.hpLaser;
        platform.printed.clear();
        PrinterSetup();
        EXPECT_EQ(platform.printed, c.bytes);
    }
}

}  // namespace
}  // namespace shell
