/*
 * Runs the real machine, printer, serial port and speaker classes against files, commands and
 * processes made for the test. Their settings come from ORVANE_ environment variables, which
 * ScopedEnv sets for the length of a block, and the effects are read back from a temporary work
 * folder. Program start is tested by letting a child process turn into this same test binary,
 * which then reports its own command line.
 */
#include "platform/real_devices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/headless.h"
#include "support/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using headless::ScopedEnv;

// Binary mode keeps line ends and NUL bytes as they are. Reading to the end of the stream also
// suits files under /proc, which give their size as 0. A file that can't be opened yields an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(LinuxMachine, FreeMemorySettingIsCappedAndJunkIgnored) {
    LinuxMachine machine;
    {
        ScopedEnv unset("ORVANE_FREE_MEMORY", std::nullopt);
        // Every machine this runs on has far more than the cap available.
        EXPECT_EQ(machine.FreeMemory(), kMaxFreeMemory);
    }
    // 895999 is taken as it stands, while 896000 and more come out as kMaxFreeMemory. Text that
    // isn't wholly a number is ignored in full: 12kB doesn't count as 12.
    const struct {
        const char* setting;
        int64_t expected;
    } cases[] = {
        {"28000", 28000},
        {"0", 0},
        {"895999", 895999},
        {"896000", kMaxFreeMemory},
        {"99999999999", kMaxFreeMemory},
        {"-5", kMaxFreeMemory},  // ignored: the real figure, capped
        {"12kB", kMaxFreeMemory},
        {"lots", kMaxFreeMemory},
        {"", kMaxFreeMemory},
    };
    for (const auto& c : cases) {
        ScopedEnv setting("ORVANE_FREE_MEMORY", c.setting);
        EXPECT_EQ(machine.FreeMemory(), c.expected) << '"' << c.setting << '"';
    }
}

TEST(LinuxMachine, ProgramsBesideTheRunningOne) {
    LinuxMachine machine;
    // This is the running test binary itself, found by its bare name. Names containing a slash are
    // refused below, even /bin/sh, which exists.
    EXPECT_TRUE(machine.ProgramExists("test_platform"));
    for (const char* name :
         {"", ".", "..", "no-such-program", "../tests/test_platform", "/bin/sh"}) {
        EXPECT_FALSE(machine.ProgramExists(name)) << name;
    }
    // On success the call doesn't come back, so a return is itself the sign of failure.
    EXPECT_FALSE(machine.StartProgram("no-such-program", {}));
}

TEST(LinuxMachine, StartProgramReplacesTheProcess) {
    headless::WorkFolder folder;
    const std::string report = folder.Path() + "/cmdline";
    const std::string filter = "--gtest_filter=ProgramHandOver.ReportsCommandLine";
    // The statement runs in a child process, which StartProgram replaces. Exit code 0 thus comes
    // from the new program's test run; code 3 would mean that StartProgram had returned.
    EXPECT_EXIT(
        {
            setenv("ORVANE_EXEC_REPORT", report.c_str(), 1);
            LinuxMachine().StartProgram("test_platform", {filter, "two words"});
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The kernel ends each argument with a NUL, which shows that two words was passed as one
    // argument and not split at the space.
    EXPECT_EQ(ReadFile(report), self + '\0' + filter + '\0' + "two words" + '\0');
}

// Runs only as the program started by StartProgramReplacesTheProcess: reports the
// command line it was started with.
TEST(ProgramHandOver, ReportsCommandLine) {
    // In an ordinary run of the whole suite the variable isn't set and there is nobody to report
    // to.
    const char* report = std::getenv("ORVANE_EXEC_REPORT");
    if (!report) GTEST_SKIP() << "only run by LinuxMachine.StartProgramReplacesTheProcess";
    // The temporary stream is closed at the end of this statement, so the report is complete
    // before the process exits.
    std::ofstream(report, std::ios::binary) << ReadFile("/proc/self/cmdline");
}

TEST(SpoolPrinter, AppendsJobsToTheFile) {
    headless::WorkFolder folder;
    const std::string path = folder.Path() + "/spool.prn";
    ScopedEnv destination("ORVANE_PRINTER", path);
    SpoolPrinter printer;
    EXPECT_TRUE(printer.Ready());
    EXPECT_TRUE(printer.Write("INVOICE\r\n"));
    EXPECT_TRUE(printer.Write(std::string("\x0c", 1)));
    printer.EndJob();
    EXPECT_TRUE(printer.Write("second\r\n"));
    printer.EndJob();
    // The second job is added behind the first; opening the file anew must not empty it.
    EXPECT_EQ(ReadFile(path), "INVOICE\r\n\x0csecond\r\n");
}

TEST(SpoolPrinter, DefaultsToLpt1PrnInTheWorkingDirectory) {
    headless::WorkFolder folder;
    ScopedEnv destination("ORVANE_PRINTER", std::nullopt);
    SpoolPrinter printer;
    EXPECT_TRUE(printer.Ready());
    EXPECT_FALSE(folder.Exists("lpt1.prn"));  // the ready test creates nothing
    EXPECT_TRUE(printer.Write("label\r\n"));
    printer.EndJob();
    EXPECT_EQ(folder.Read("lpt1.prn"), "label\r\n");
}

TEST(SpoolPrinter, UnwritableFileIsNotReady) {
    ScopedEnv destination("ORVANE_PRINTER", "/no-such-folder/lpt1.prn");
    SpoolPrinter printer;
    EXPECT_FALSE(printer.Ready());
    EXPECT_FALSE(printer.Write("x"));
}

TEST(SpoolPrinter, PipesEachJobToTheCommand) {
    headless::WorkFolder folder;
    // The leading bar makes the rest a command instead of a path. With >> in the command, the
    // output of both jobs stays in one file.
    ScopedEnv destination("ORVANE_PRINTER", "|cat >> " + folder.Path() + "/piped");
    SpoolPrinter printer;
    EXPECT_TRUE(printer.Ready());
    EXPECT_TRUE(printer.Write("line 1\r\n"));
    EXPECT_TRUE(printer.Write("line 2\r\n"));
    printer.EndJob();
    // Reading straight after EndJob works only if EndJob has waited for the command to finish.
    EXPECT_EQ(folder.Read("piped"), "line 1\r\nline 2\r\n");
    EXPECT_TRUE(printer.Write("job 2\r\n"));
    printer.EndJob();
    EXPECT_EQ(folder.Read("piped"), "line 1\r\nline 2\r\njob 2\r\n");
    EXPECT_TRUE(printer.Ready());
}

// The CUPS set-up of the README: code page 437 turned into UTF-8 on the way to lp.
TEST(SpoolPrinter, ConvertsCp437ToUtf8ThroughIconv) {
    headless::WorkFolder folder;
    ScopedEnv destination("ORVANE_PRINTER", "|iconv -f CP437 -t UTF-8 > printed.txt");
    SpoolPrinter printer;
    ASSERT_TRUE(printer.Ready());
    EXPECT_TRUE(printer.Write("\xC9\xCD\xCB\xBB\r\n\xB3 \xDA\xC4\xBF\r\n"));
    EXPECT_TRUE(
        printer.Write("Caf\x82 M\x81ller Espa\xA4"
                      "a \x9C\xE1\xF8\xAB\r\n\x0c"));
    printer.EndJob();
    // Each CP437 byte has become its UTF-8 character, while line ends and the form feed pass
    // through unchanged.
    EXPECT_EQ(folder.Read("printed.txt"), "╔═╦╗\r\n│ ┌─┐\r\nCafé Müller España £ß°½\r\n\x0c");
    EXPECT_TRUE(printer.Ready());
}

TEST(SpoolPrinter, FailedPipeIsNotReadyAgain) {
    ScopedEnv destination("ORVANE_PRINTER", "|no-such-spooler -d shop");
    SpoolPrinter printer;
    EXPECT_TRUE(printer.Ready());  // not known yet
    printer.Write("lost\r\n");
    printer.EndJob();
    // The missing command shows itself once the job has run, and the printer keeps that result for
    // the next Ready.
    EXPECT_FALSE(printer.Ready());
}

TEST(TtySerialPort, WritesToAPlainFile) {
    headless::WorkFolder folder;
    // The file has to exist beforehand, because Open doesn't create one.
    folder.Write("modem", "");
    ScopedEnv com1("ORVANE_COM1", folder.Path() + "/modem");
    TtySerialPort serial;
    ASSERT_TRUE(serial.Open(1));
    EXPECT_TRUE(serial.Write("ATDT5551234\r"));
    serial.Close();
    EXPECT_FALSE(serial.Write("after close"));
    EXPECT_EQ(folder.Read("modem"), "ATDT5551234\r");
}

TEST(TtySerialPort, MissingPortDoesNotOpen) {
    headless::WorkFolder folder;
    ScopedEnv com2("ORVANE_COM2", folder.Path() + "/no-such-port");
    TtySerialPort serial;
    EXPECT_FALSE(serial.Open(2));
    EXPECT_FALSE(serial.Write("ATDT5551234\r"));
    EXPECT_FALSE(folder.Exists("no-such-port"));
    // No setting is made here for port 3, and it stays closed.
    EXPECT_FALSE(serial.Open(3));
}

TEST(BellSpeaker, RingsOncePerTune) {
    headless::Platform platform;
    BellSpeaker speaker;
    speaker.Tune(1);
    speaker.Tune(10);
    speaker.Tune(0);
    speaker.Tune(11);
    // Four calls give two rings: 1 and 10 sound, while 0 and 11, one step outside them, stay
    // silent.
    EXPECT_EQ(platform.bells, 2);
}

}  // namespace
}  // namespace platform
