// The real q84mn in a real terminal: an invoice created for a record, stored,
// printed to a file and paid at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_folder.h"
#include "support/headless.h"
#include "support/terminal_program.h"
#include "support/tmux_session.h"

namespace invoicing {
namespace {

// Each test gets its own tmux session and a work folder holding one customer. A test sends keys,
// waits for the text they lead to before sending more, and finally reads the files left in the
// folder to check what was stored.
class TmuxInvoice : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and also keeps the test body from running.
        if (!tmux::Available()) GTEST_SKIP() << "tmux is not installed";
        headless::PrepareDataFolder(folder_, {headless::Customer("33001", "OLD,CUSTOMER")});
        // The export line names the file that receives the printout; the test reads it back as
        // invoice.prn.
        ASSERT_TRUE(headless::StartQ84mnInTerminal(session_, folder_,
                                                   "export ORVANE_PRINTER=invoice.prn\n"));
    }

    // Keys (if any), then the text they lead to; after a failure the rest is skipped.
    void Expect(const std::vector<std::string>& keys, const std::string& text) {
        // A failed ASSERT inside a helper returns only from that helper, so the test body runs on
        // and each later call has to check for itself.
        if (HasFatalFailure()) return;
        if (!keys.empty()) session_.SendKeys(keys);
        ASSERT_TRUE(session_.ScreenShows(text)) << text << "\n" << session_.Screen();
    }
    // With -l tmux types the text literally instead of looking it up as key names; the carriage
    // return then enters it.
    void Line(const std::string& text) { session_.SendKeys({"-l", text + "\r"}); }
    // The answer once the question's box is up: a key typed ahead of it is dropped.
    void Answer(const std::string& question, const std::string& key) {
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tmux::WaitFor([&] {
            // Both texts are looked for in one capture, so a half-drawn box doesn't count as
            // ready.
            const std::string screen = session_.Screen();
            return screen.find(question) != std::string::npos &&
                   screen.find("(Y)es / (N)o") != std::string::npos;
        })) << question
            << "\n"
            << session_.Screen();
        session_.SendKeys({key});
    }

    tmux::Session session_;
    headless::WorkFolder folder_;
};

TEST_F(TmuxInvoice, CreateStorePrintAndPay) {
    ASSERT_TRUE(session_.ScreenShows("Press Any Key To Continue...")) << session_.Screen();
    Expect({"Enter"}, "Click on Happy Face Icon");
    Expect({"Enter"}, "To start the menu");
    Expect({"M-l"}, "Read a db record by rec# or acct.#.");
    Expect({"Down", "Enter"}, "Enter record # or account #.");
    Line("1");
    ASSERT_TRUE(session_.ScreenShows("OLD,CUSTOMER")) << session_.Screen();

    Expect({"F10"}, "Create Invoice");  // the Invoice column over the display
    Expect({"Down", "Enter"}, "Invoice#  100001");
    Expect({"F9", "F9"}, "OLD,CUSTOMER");
    for (int line = 3; line <= 6; ++line) session_.SendKeys({"Enter"});
    Line("BENCH REPAIR");
    Line("40");
    Expect({"Escape"}, "IS INFORMATION CORRECT? (Y/N) or <Esc> to Cancel");
    Expect({"y"}, "Press <Enter> to escape and store this invoice.");
    // 42.40 is the 40 typed above plus 2.40, or 6 percent of it.
    Expect({"Enter"}, "BALANCE DUE:$   42.40");
    session_.SendKeys({"Enter"});
    Answer("Do you wish to print invoice?", "y");
    Expect({}, "Be sure printer is online and paper is aligned...");
    session_.SendKeys({"Enter"});
    Answer("Print again?", "n");
    Answer("Do you wish to post payment to this invoice.", "y");
    Expect({}, "Type of transaction: (P)ayment or (D)ebit");
    Expect({"p"}, "Amount $");
    Line("42.40");
    Expect({}, "Press F2 or Enter Payment date:");
    // No carriage return here: the sixth digit alone leads to the next prompt.
    session_.SendKeys({"-l", "070426"});
    Expect({}, "Method of pymt.:");
    Line("CASH");
    Expect({}, "IS INFORMATION CORRECT? y/n");
    Expect({"y"}, "BALANCE DUE:$    0.00");
    Expect({"Enter"}, "To start the menu");

    const std::string group = folder_.Read("invoice/100001");
    // The literal is split after \xff because a hex escape would otherwise take in the digits of
    // 100001.
    EXPECT_TRUE(
        group.starts_with("\"\xff"
                          "100001\"\r\n\"07-01-26\"\r\n\"OLD,CUSTOMER\"\r\n"))
        << group;
    EXPECT_NE(group.find("\"P\"\"42.40\"\"070426\"\"CASH\""), std::string::npos) << group;
    const std::string printed = folder_.Read("invoice.prn");
    EXPECT_NE(printed.find("Invoice # 100001"), std::string::npos) << printed;
    EXPECT_NE(printed.find("BENCH REPAIR"), std::string::npos) << printed;
    // 0726 agrees with the month and year of the payment, 070426, but also with those of the
    // invoice date, 07-01-26.
    EXPECT_NE(folder_.Read("0726.dat").find("\"CASH\"\"100001\"\"1\""), std::string::npos);
    const std::string record = folder_.Read("record.dta");
    // Offset 616 counts from the start of the file, so this looks inside record 1, the one opened
    // above.
    EXPECT_EQ(record.substr(616, 6), "100001");
    EXPECT_EQ(folder_.Read("toprec.dta"), "\"1\"\r\n\"100001\"\r\n");
}

}  // namespace
}  // namespace invoicing
