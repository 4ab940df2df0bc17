/*
 * Runs NcursesTerminal on one side of a pseudo-terminal and judges it by the bytes that arrive on
 * the other. A test builds the terminal on out_ and in_, fills a TextDisplay, calls Show and
 * searches what Sent() returns; Type() goes the other way and feeds keys to ReadInput. Sent()
 * empties the master side, so its result covers only what was written since the last call, and the
 * order of Show and Sent matters. Modes() reads the line settings, which are compared with
 * shellModes_, taken before any NcursesTerminal existed.
 */
#include "platform/terminal_ncurses.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The terminal on a pseudo-terminal of 80 x 25 whose other side the test reads and
// types into. Everything the terminal sent is in the master side when Show returns.
class PtyTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        // O_NOCTTY, here and for the slave, keeps the pair from becoming the controlling terminal
        // of the test process.
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const int slave = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ioctl(slave, TIOCSWINSZ, &size);
        // Non-blocking, so that Sent() can read until nothing is left; a blocking read would hang
        // there, as the slave stays open.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        in_ = fdopen(slave, "r");
        // The two streams need a descriptor each: TearDown closes both, and on a shared one the
        // second fclose would close a descriptor already gone.
        out_ = fdopen(dup(slave), "w");
        tcgetattr(slave, &shellModes_);
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT in SetUp, hence the checks for what was never
        // opened.
        if (in_) fclose(in_);
        if (out_) fclose(out_);
        if (master_ >= 0) close(master_);
    }

    std::string Sent() {
        std::string bytes;
        char buffer[4096];
        // Once the master side is drained, read gives -1 (EAGAIN) and the loop ends; an empty
        // result therefore means that nothing was sent.
        for (ssize_t got; (got = read(master_, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size_t(got));
        return bytes;
    }
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    termios Modes() {
        termios modes{};
        // The modes belong to the terminal device, not to the descriptor, so in_ also shows
        // changes made through out_.
        tcgetattr(fileno(in_), &modes);
        return modes;
    }

    int master_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    termios shellModes_{};
};

// The locale's character set for one test.
class ScopedCharacterSet {
  public:
    // The name must be copied before the next setlocale, which may overwrite the string this call
    // points to. Tests declare this object before the terminal, so the locale outlives the
    // terminal.
    explicit ScopedCharacterSet(const char* locale) : old_(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, locale);
    }
    ~ScopedCharacterSet() { std::setlocale(LC_CTYPE, old_.c_str()); }

  private:
    std::string old_;
};

// Writes one cell per byte, with no wrapping at the end of the row. Reading the text as unsigned
// char keeps codes such as 0xc9 at 201 instead of a negative number.
void Put(TextDisplay& display, std::string_view text, int row, int column, uint8_t attribute) {
    for (unsigned char c : text) display.At(row, column++) = {c, attribute};
}

TEST_F(PtyTerminal, SendsOnlyTheCellsThatChanged) {
    ScopedCharacterSet utf8("C.UTF-8");
    NcursesTerminal terminal(out_, in_, "xterm-256color");
    ASSERT_TRUE(terminal.Started());
    TextDisplay display;
    // These are code page 437 codes: 0xc9 is the corner expected below as the UTF-8 bytes e2 95
    // 94.
    Put(display, "\xc9\xcd\xcd\xbb", 1, 1, 0x07);
    // The low four bits are the foreground and the high four the background: 14 must come out as
    // 93 and 1 as 44, since the PC palette and the terminal number blue differently.
    Put(display, " Hi ", 2, 3, 0x1e);  // yellow on blue
    Put(display, "\x01\x82\xb0", 3, 1, 0x07);
    terminal.Show(display);
    const std::string first = Sent();
    EXPECT_NE(first.find("\xe2\x95\x94\xe2\x95\x90\xe2\x95\x90\xe2\x95\x97"),
              std::string::npos);                                                  // ╔══╗
    EXPECT_NE(first.find("\xe2\x98\xba\xc3\xa9\xe2\x96\x91"), std::string::npos);  // ☺é░
    EXPECT_NE(first.find("\x1b[93m"), std::string::npos);                          // bright yellow
    EXPECT_NE(first.find("\x1b[44m"), std::string::npos);                          // blue
    EXPECT_NE(first.find(" Hi "), std::string::npos);

    terminal.Show(display);
    EXPECT_EQ(Sent(), "");

    // One changed cell. The limit of 40 bytes leaves room for a cursor move, a colour and the
    // character, but not for a redraw of 2000 cells.
    display.At(12, 40) = {'X', 0x07};
    terminal.Show(display);
    const std::string change = Sent();
    EXPECT_NE(change.find('X'), std::string::npos);
    EXPECT_LT(change.size(), 40u) << change;
}

TEST_F(PtyTerminal, TextInItsOwnBackgroundColourIsSentAsBlanks) {
    NcursesTerminal terminal(out_, in_, "xterm-256color");
    ASSERT_TRUE(terminal.Started());
    TextDisplay display;
    // Foreground and background are both 0 here and both 7 in the next line, so the rule is about
    // equal colours and not about black. Colour alone would still leave the letters in the byte
    // stream.
    Put(display, "SECRET", 13, 37, 0x00);  // a security code typed in black on black
    Put(display, "PLAIN", 14, 37, 0x77);
    Put(display, "SHOWN", 15, 37, 0x07);
    terminal.Show(display);
    const std::string sent = Sent();
    EXPECT_EQ(sent.find("SECRET"), std::string::npos);
    EXPECT_EQ(sent.find("PLAIN"), std::string::npos);
    EXPECT_NE(sent.find("SHOWN"), std::string::npos);
}

TEST_F(PtyTerminal, CursorPositionAndShape) {
    NcursesTerminal terminal(out_, in_, "xterm-256color");
    ASSERT_TRUE(terminal.Started());
    TextDisplay display;
    display.cursorVisible = true;
    display.blockCursor = true;
    // Rows and columns count from 1 in the display as in the escape sequence, so 5 and 10 are
    // expected unchanged.
    display.cursorRow = 5;
    display.cursorColumn = 10;
    terminal.Show(display);
    std::string sent = Sent();
    EXPECT_NE(sent.find("\x1b[?25h"), std::string::npos);  // shown
    EXPECT_NE(sent.find("\x1b[1 q"), std::string::npos);   // blinking block
    EXPECT_NE(sent.find("\x1b[5;10H"), std::string::npos);

    display.blockCursor = false;
    display.cursorRow = 20;
    display.cursorColumn = 60;
    terminal.Show(display);
    sent = Sent();
    EXPECT_NE(sent.find("\x1b[3 q"), std::string::npos);  // blinking underline
    EXPECT_NE(sent.find("\x1b[20;60H"), std::string::npos);

    display.cursorVisible = false;
    terminal.Show(display);
    EXPECT_NE(Sent().find("\x1b[?25l"), std::string::npos);
}

TEST_F(PtyTerminal, WithoutUtf8EveryCodeBecomesAsciiOrLineDrawing) {
    ScopedCharacterSet plain("C");
    NcursesTerminal terminal(out_, in_, "xterm-256color");
    ASSERT_TRUE(terminal.Started());
    TextDisplay display;
    // Four rows of 64 codes: code 200 goes to row 1 + 3 = 4, column 1 + 8 = 9.
    for (int code = 0; code < 256; ++code)
        display.At(1 + code / 64, 1 + code % 64) = {uint8_t(code), 0x07};
    terminal.Show(display);
    const std::string sent = Sent();
    for (unsigned char c : sent) ASSERT_LT(c, 0x80) << "byte " << int(c);
    EXPECT_NE(sent.find("\x1b(0"), std::string::npos);  // the line-drawing set was used
}

TEST_F(PtyTerminal, ReadsKeysAndMouseReports) {
    NcursesTerminal terminal(out_, in_, "xterm-256color");
    ASSERT_TRUE(terminal.Started());
    std::vector<InputEvent> events;
    EXPECT_FALSE(terminal.ReadInput(0, WaitKind::User, events));
    // Up arrow, é in UTF-8, and a press of button 0. The mouse report gives the column before the
    // row, so 10;5 is row 5, column 10.
    Type("\x1b[A\xc3\xa9\x1b[<0;10;5M");
    // One call need not deliver all three events, so they are collected over at most ten.
    for (int reads = 0; reads < 10 && events.size() < 3; ++reads) {
        terminal.ReadInput(-1, WaitKind::User, events);
    }
    ASSERT_EQ(events.size(), 3u);
    // Up is its PC scan code 72 made negative; é below is 130, its code in page 437.
    EXPECT_EQ(events[0].key, -72);
    EXPECT_EQ(events[1].key, 130);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::MousePress);
    EXPECT_EQ(events[2].row, 5);
    EXPECT_EQ(events[2].column, 10);
}

TEST_F(PtyTerminal, RestoreGivesTheTerminalBackAndShowTakesItAgain) {
    NcursesTerminal terminal(out_, in_, "xterm-256color");
    ASSERT_TRUE(terminal.Started());
    EXPECT_TRUE(terminal.HasColours());
    EXPECT_TRUE(terminal.HasMouse());
    TextDisplay display;
    Put(display, "Menu", 1, 1, 0x70);
    terminal.Show(display);
    EXPECT_EQ(Modes().c_lflag & (ECHO | ICANON), 0u);
    EXPECT_NE(Sent().find("\x1b[?1000h"), std::string::npos);

    terminal.Restore();
    EXPECT_EQ(Modes().c_lflag & (ECHO | ICANON), shellModes_.c_lflag & (ECHO | ICANON));
    EXPECT_NE(Sent().find("\x1b[?1000l"), std::string::npos);

    // The display has not changed since the last Show, so "Menu" can only appear again if Restore
    // made the terminal forget what it had sent.
    terminal.Show(display);  // as after an exec that failed
    EXPECT_EQ(Modes().c_lflag & (ECHO | ICANON), 0u);
    const std::string again = Sent();
    EXPECT_NE(again.find("\x1b[?1000h"), std::string::npos);
    EXPECT_NE(again.find("Menu"), std::string::npos);  // drawn anew
}

// Run in a child, whose exit gives the terminal back and writes the screen's text.
TEST_F(PtyTerminal, TheLastWordsOfTheScreenStayInTheShellButNoHiddenText) {
    ScopedCharacterSet utf8("C.UTF-8");
    // The child writes to the same pseudo-terminal, so its output is read here afterwards.
    // std::exit does not destroy local objects, so the destructor of terminal plays no part in
    // giving the screen back.
    EXPECT_EXIT(
        {
            NcursesTerminal terminal(out_, in_, "xterm-256color");
            terminal.GuardProcess();
            TextDisplay& display = Display();
            display = TextDisplay{};
            Put(display, " You may now go \x01", 12, 15, 0x07);
            Put(display, "SECRET", 13, 37, 0x00);
            terminal.Show(display);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string sent = Sent();
    const std::string words = "You may now go \xe2\x98\xba\r\n";
    ASSERT_NE(sent.rfind(words), std::string::npos) << sent;
    // The words must be the very last bytes. Row 13 lies below them but holds only hidden text, so
    // it may add nothing, not even a blank line.
    EXPECT_EQ(sent.rfind(words) + words.size(), sent.size()) << "written after the restore";
    EXPECT_EQ(sent.find("SECRET"), std::string::npos);
}

TEST_F(PtyTerminal, PlainTerminalHasNoColoursAndNoMouse) {
    NcursesTerminal terminal(out_, in_, "vt100");
    ASSERT_TRUE(terminal.Started());
    EXPECT_FALSE(terminal.HasColours());
    EXPECT_FALSE(terminal.HasMouse());
}

TEST_F(PtyTerminal, OnlyAKnownTerminalThatMovesTheCursorIsFit) {
    EXPECT_EQ(FitOfTerminal(fileno(out_), "xterm-256color"), TerminalFit::Fit);
    EXPECT_EQ(FitOfTerminal(fileno(out_), "vt100"), TerminalFit::Fit);
    // The name "dumb" is known but its description has no cursor movement, which is told apart
    // from a name that is not known at all.
    EXPECT_EQ(FitOfTerminal(fileno(out_), "dumb"), TerminalFit::NoCursorMoves);
    EXPECT_EQ(FitOfTerminal(fileno(out_), "orvane-no-such-terminal"), TerminalFit::Unknown);
    EXPECT_EQ(Sent(), "");  // asked, not told
}

// NO_COLOR set and not empty: a colour terminal is taken as a monochrome one, and
// not one colour is sent to it.
TEST_F(PtyTerminal, NoColourSetAndNotEmptyTakesTheColoursAway) {
    const struct {
        const char* setting;
        bool colours;
    } cases[] = {{"1", false}, {"", true}};
    for (const auto& c : cases) {
        // Set before the terminal is built, in a block of its own, so that each setting meets a
        // new terminal.
        setenv("NO_COLOR", c.setting, 1);
        {
            NcursesTerminal terminal(out_, in_, "xterm-256color");
            ASSERT_TRUE(terminal.Started());
            EXPECT_EQ(terminal.HasColours(), c.colours) << "NO_COLOR=" << c.setting;
            TextDisplay display;
            Put(display, "Title", 1, 1, 0x1e);  // yellow on blue
            terminal.Show(display);
            const std::string sent = Sent();
            EXPECT_NE(sent.find("Title"), std::string::npos);
            EXPECT_EQ(sent.find("\x1b[44m") != std::string::npos, c.colours)
                << "NO_COLOR=" << c.setting;
        }
        // Drops whatever was written as the terminal went out of scope, so the next round starts
        // with nothing unread.
        Sent();
    }
    // The environment is shared by the whole process and would carry over into later tests.
    unsetenv("NO_COLOR");
}

}  // namespace
}  // namespace platform
