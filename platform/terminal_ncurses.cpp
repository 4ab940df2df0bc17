#include "platform/terminal_ncurses.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kRows = TextDisplay::kRows;
constexpr int kColumns = TextDisplay::kColumns;
// A lone ESC is the Esc key when nothing follows it within this time.
constexpr int kEscapeMs = 35;
// Button presses and releases, drags while a button is held, in the SGR form.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// CGA colour order (black, blue, green, cyan, red, magenta, brown, grey) in curses.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// CGA and curses swap the red and blue bits, so the low three bits go through the table and the
// bright bit is added back: 12 gives COLOR_RED (1) + 8 = 9. Results above 7 need a terminal with
// 16 colours.
short CursesColour(int cga) {
    return short(kCursesColour[cga & 7] + (cga & 8));
}

// Loops because write may take only part of the bytes. An interrupted write is retried; any other
// error drops the rest silently. It uses nothing but write, so signal handlers can call it too.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(size_t(written));
    }
}

// A terminfo string, or nullptr when the terminal has none.
const char* Capability(const char* name) {
    // tigetstr answers -1 for a name that is no string capability and null for an absent one; an
    // empty string counts as absent too.
    const char* value = tigetstr(name);
    return value && value != reinterpret_cast<const char*>(-1) && *value ? value : nullptr;
}

// The capability without its padding ("$<100/>"), for writing it straight to the
// terminal (putp would write to standard output, whatever the screen's stream).
std::string Unpadded(const char* capability) {
    // Null gives an empty string. "ab$<5>c" becomes "abc"; a marker without its closing '>' is cut
    // off to the end of the text.
    std::string text = capability ? capability : "";
    for (size_t at; (at = text.find("$<")) != std::string::npos;) {
        const size_t end = text.find('>', at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    return text;
}

// A cell whose character has its background's colour shows nothing.
bool Invisible(uint8_t attribute) {
    // The foreground is compared with its bright bit, the background has none, and blink is
    // ignored: 0x77 and 0xF7 are invisible, 0x7F (bright on grey) is not.
    return (attribute & 15) == ((attribute >> 4) & 7);
}

// What the signal handlers need to give the terminal back (async-signal-safe use only).
struct Guard {
    // Null while no terminal is guarded; the destructor clears it so that the exit handler never
    // reaches a dead object.
    NcursesTerminal* terminal = nullptr;
    int fd = -1;
    termios modes{};
    bool haveModes = false;
    // Built in advance, since looking up terminfo strings is not allowed inside a signal handler.
    std::string reset;
    // A pipe that OnWindowChange writes to and the poll calls watch. It stays -1 until
    // GuardProcess makes it, and poll skips a negative descriptor.
    int wakeRead = -1;
    int wakeWrite = -1;
};
Guard guard;
volatile sig_atomic_t showing = 0;  // curses mode is on for the guarded terminal
// Set by OnWindowChange, cleared before the size is read, so that a change arriving during the
// reading is noticed on the next pass.
volatile sig_atomic_t resized = 0;

void PutTerminalBack() {
    if (!showing) return;
    // Cleared first, so that a second signal arriving during the write does not send the reset
    // again.
    showing = 0;
    WriteAll(guard.fd, guard.reset);
    if (guard.haveModes) tcsetattr(guard.fd, TCSANOW, &guard.modes);
}

void OnEndSignal(int signal) {
    // _exit skips the atexit handlers, which are not fit to run inside a signal handler, so no
    // last words are written here. The status is the shell's convention: SIGTERM (15) gives 143.
    PutTerminalBack();
    _exit(128 + signal);
}

void OnFatalSignal(int signal) {
    PutTerminalBack();
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one is delivered on return and
    // ends the process by the default action, with a core dump where that is enabled.
    raise(signal);
}

void OnWindowChange(int) {
    // The handler can run between a failed call and the test of its errno, so it must leave errno
    // as it was.
    const int saved = errno;
    resized = 1;
    if (guard.wakeWrite >= 0) {
        // The flag alone could be missed if the signal came just before poll began to wait; the
        // byte makes that poll return at once. The pipe does not block, and a byte lost to a full
        // pipe does no harm, since others are already there.
        const char byte = 'w';
        [[maybe_unused]] ssize_t ignored = write(guard.wakeWrite, &byte, 1);
    }
    errno = saved;
}

// Leaving curses takes the program's screen away, its parting words with it (the
// exit message): the text left on it is written to the shell once the run ends.
void WriteLastWords() {
    // Reads the program's text memory, not the terminal's copy. Blank rows are skipped and the
    // rest lose the spaces at both ends, so a centred message comes out at the left margin.
    const TextDisplay& display = Display();
    const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::string words;
    for (int row = 1; row <= TextDisplay::kRows; ++row) {
        std::string line;
        for (int column = 1; column <= TextDisplay::kColumns; ++column) {
            const Cell cell = display.At(row, column);
            // Text in its own background colour must not become readable in the shell.
            const uint8_t code = Invisible(cell.attribute) ? 32 : cell.character;
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            const size_t length = unicode && code != 0
                                      ? std::wcrtomb(bytes, wchar_t(Cp437ToUnicode(code)), &state)
                                      : size_t(-1);
            // size_t(-1) stands for three cases here: a locale that is not UTF-8, code 0, and a
            // character wcrtomb cannot convert. All take the ASCII substitute.
            if (length == size_t(-1)) {
                line += Cp437ToAscii(code);
            } else {
                line.append(bytes, length);
            }
        }
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        words += line.substr(first, line.find_last_not_of(' ') - first + 1) + "\n";
    }
    WriteAll(guard.fd, words);
}

void RestoreAtExit() {
    if (!guard.terminal) return;
    // Restore must come first: text written before it would vanish with the full-screen mode.
    guard.terminal->Restore();
    WriteLastWords();
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a resize could make a blocking read or write elsewhere fail with EINTR.
    // poll is interrupted all the same, which ReadInput relies on and handles.
    action.sa_flags = signal == SIGWINCH ? SA_RESTART : 0;
    sigaction(signal, &action, nullptr);
}

void DrainWakePipe() {
    char bytes[64];
    // The pipe is non-blocking, so read fails once it is empty and ends the loop. Several resizes
    // in a row thus collapse into one.
    while (guard.wakeRead >= 0 && read(guard.wakeRead, bytes, sizeof bytes) > 0) {
    }
}

// NO_COLOR, set and not empty, asks every program for no colours at all.
bool ColoursRefused() {
    const char* refusal = std::getenv("NO_COLOR");
    return refusal && *refusal;
}

}  // namespace

TerminalFit FitOfTerminal(int fd, const char* type) {
    int error = 0;
    if (setupterm(type, fd, &error) != OK) return TerminalFit::Unknown;
    const bool movesCursor = Capability("cup") != nullptr;
    del_curterm(cur_term);
    return movesCursor ? TerminalFit::Fit : TerminalFit::NoCursorMoves;
}

struct NcursesTerminal::State {
    NcursesTerminal* owner = nullptr;
    SCREEN* screen = nullptr;
    int outFd = -1;
    int inFd = -1;
    termios shellModes{};
    bool haveShellModes = false;
    bool guarded = false;
    bool utf8 = false;
    bool colours = false;
    bool mouse = false;
    bool suspended = false;
    bool repaintAll = true;
    int top = 0;  // where a larger window shows the screen: centred
    int left = 0;
    int cursorShown = -1;               // -1 unknown, 0 hidden, 1 underline, 2 block
    const char* cursorShape = nullptr;  // Ss (DECSCUSR) and its reset Se
    const char* cursorShapeReset = nullptr;

    // Lookup tables filled once by the constructor: the glyph pair is indexed by code page 437
    // character, the cell pair by attribute byte.
    wchar_t glyph[256] = {};
    attr_t glyphAttr[256] = {};
    attr_t cellAttr[256] = {};
    short cellPair[256] = {};

    TextDisplay shown;  // what the terminal shows now
    KeyDecoder decoder;
    // When the last bytes arrived; the wait that tells a lone Esc from a longer sequence counts
    // from here.
    SteadyClock::time_point lastByte;

    void SetUpColours();
    void SetUpGlyphs();
    void Paint(const TextDisplay& display);
    void PlaceCursor(const TextDisplay& display);
    void Update(const TextDisplay& display);
    void Resume();
    void SyncSize();
    void PlaceScreen();
    void OnResize();
    void WaitUntilBigEnough();
    void ShowEnlargeRequest();
    [[noreturn]] void TerminalGone();
    void ReadBytes(std::vector<InputEvent>* events);
    std::string ResetBytes() const;
};

void NcursesTerminal::State::SetUpColours() {
    const bool wanted = has_colors() && !ColoursRefused();
    if (wanted) start_color();
    colours = wanted && COLORS >= 8;
    if (!colours) {
        // As on a monochrome adapter: a lit background is reverse video, a bright
        // foreground bold, blue on black (1) underlined.
        for (int attribute = 0; attribute < 256; ++attribute) {
            cellAttr[attribute] = (attribute & 128 ? A_BLINK : A_NORMAL) |
                                  (attribute & 0x70 ? A_REVERSE : A_NORMAL) |
                                  (attribute & 8 ? A_BOLD : A_NORMAL) |
                                  ((attribute & 0x77) == 1 ? A_UNDERLINE : A_NORMAL);
        }
        return;
    }
    // 16 foreground colours where the terminal has them, else 8 with bold for bright.
    const int shades = COLORS >= 16 && COLOR_PAIRS > 16 * 8 ? 16 : 8;
    // Pair 0 is the terminal's own default; it stands for black on black only when
    // the terminal has no spare pair for it.
    const int base = COLOR_PAIRS > shades * 8 ? 1 : 0;
    if (base)
        use_default_colors();
    else
        assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < shades; ++foreground) {
            const int pair = base + background * shades + foreground;
            if (pair) init_pair(short(pair), CursesColour(foreground), CursesColour(background));
        }
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        const int foreground = attribute & 15;
        const int background = (attribute >> 4) & 7;
        cellPair[attribute] = short(base + background * shades + foreground % shades);
        cellAttr[attribute] = (attribute & 128 ? A_BLINK : A_NORMAL) |
                              (shades == 8 && (foreground & 8) ? A_BOLD : A_NORMAL);
    }
}

void NcursesTerminal::State::SetUpGlyphs() {
    for (int code = 0; code < 256; ++code) {
        glyphAttr[code] = A_NORMAL;
        if (utf8) {
            glyph[code] = code == 0 || code == 255 ? L' ' : wchar_t(Cp437ToUnicode(uint8_t(code)));
        } else if (const char letter = Cp437ToAcsLetter(uint8_t(code))) {
            // The line-drawing set of the terminal (curses puts ASCII there without one).
            const chtype acs = NCURSES_ACS(letter);
            glyph[code] = wchar_t(acs & A_CHARTEXT);
            glyphAttr[code] = acs & A_ATTRIBUTES & ~A_COLOR;
        } else {
            glyph[code] = wchar_t(Cp437ToAscii(uint8_t(code)));
        }
    }
}

void NcursesTerminal::State::Paint(const TextDisplay& display) {
    cchar_t run[kColumns];
    for (int row = 1; row <= kRows; ++row) {
        int column = 1;
        while (column <= kColumns) {
            if (!repaintAll && display.At(row, column) == shown.At(row, column)) {
                ++column;
                continue;
            }
            const int start = column;
            int length = 0;
            for (; column <= kColumns; ++column) {
                const Cell cell = display.At(row, column);
                if (!repaintAll && cell == shown.At(row, column)) break;
                // A character in its own background colour (a code typed invisibly) is
                // sent as a blank, so that it cannot be read back from the terminal.
                const uint8_t character = Invisible(cell.attribute) ? 32 : cell.character;
                const wchar_t text[2] = {glyph[character], 0};
                setcchar(&run[length++], text, glyphAttr[character] | cellAttr[cell.attribute],
                         cellPair[cell.attribute], nullptr);
                shown.At(row, column) = cell;
            }
            mvwadd_wchnstr(stdscr, top + row - 1, left + start - 1, run, length);
        }
    }
    shown.cursorRow = display.cursorRow;
    shown.cursorColumn = display.cursorColumn;
    shown.cursorVisible = display.cursorVisible;
    shown.blockCursor = display.blockCursor;
}

void NcursesTerminal::State::PlaceCursor(const TextDisplay& display) {
    const int shape = !display.cursorVisible ? 0 : display.blockCursor ? 2 : 1;
    if (shape != cursorShown) {
        curs_set(shape == 0 ? 0 : cursorShape ? 1 : shape);
        // DOS cursors blink: blinking block (1) or blinking underline (3).
        if (shape && cursorShape) WriteAll(outFd, Unpadded(tparm(cursorShape, shape == 2 ? 1 : 3)));
        cursorShown = shape;
    }
    leaveok(stdscr, shape == 0 ? TRUE : FALSE);
    if (shape) {
        wmove(stdscr, top + std::clamp(display.cursorRow, 1, kRows) - 1,
              left + std::clamp(display.cursorColumn, 1, kColumns) - 1);
    }
}

void NcursesTerminal::State::Update(const TextDisplay& display) {
    // Unchanged: curses would still write to the terminal, and wake it.
    if (!repaintAll && display.cells == shown.cells && display.cursorRow == shown.cursorRow &&
        display.cursorColumn == shown.cursorColumn &&
        display.cursorVisible == shown.cursorVisible && display.blockCursor == shown.blockCursor)
        return;
    if (repaintAll) {
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    Paint(display);
    repaintAll = false;
    PlaceCursor(display);
    wnoutrefresh(stdscr);
    doupdate();
}

// After Restore (an exec that failed): curses mode again, everything redrawn.
void NcursesTerminal::State::Resume() {
    if (!suspended) return;
    suspended = false;
    repaintAll = true;
    cursorShown = -1;
    // Set before the redraw, so that a signal in the middle of it still gives the terminal back.
    if (guarded) showing = 1;
    // The first doupdate after endwin brings curses mode back. Source and copy are the same object
    // here, so only repaintAll makes the cells go out.
    Update(shown);
    if (mouse) WriteAll(outFd, kMouseOn);
}

void NcursesTerminal::State::SyncSize() {
    winsize size{};
    if (ioctl(outFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row != LINES || size.ws_col != COLS) resize_term(size.ws_row, size.ws_col);
    PlaceScreen();
}

void NcursesTerminal::State::PlaceScreen() {
    top = std::max(0, (LINES - kRows) / 2);
    left = std::max(0, (COLS - kColumns) / 2);
    decoder.top = top;
    decoder.left = left;
}

void NcursesTerminal::State::OnResize() {
    resized = 0;
    DrainWakePipe();
    SyncSize();
    repaintAll = true;
}

void NcursesTerminal::State::ShowEnlargeRequest() {
    char text[80];
    snprintf(text, sizeof text, "Please enlarge the window to %d x %d (now %d x %d).", kColumns,
             kRows, COLS, LINES);
    werase(stdscr);
    wattr_set(stdscr, cellAttr[7], cellPair[7], nullptr);
    // Cut at the window's width, which may be narrower than the text.
    mvwaddnstr(stdscr, 0, 0, text, COLS);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
}

// A terminal smaller than the screen shows only the request, until it is enlarged;
// what is typed meanwhile is thrown away.
void NcursesTerminal::State::WaitUntilBigEnough() {
    while (LINES < kRows || COLS < kColumns) {
        ShowEnlargeRequest();
        pollfd waits[2] = {{inFd, POLLIN, 0}, {guard.wakeRead, POLLIN, 0}};
        // The 250 ms limit lets the size be read again even when no signal reports a change, as
        // for an unguarded terminal.
        poll(waits, guarded ? 2 : 1, 250);
        if (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadBytes(nullptr);
        resized = 0;
        DrainWakePipe();
        SyncSize();
        repaintAll = true;
    }
}

// What has arrived, fed to the decoder (nullptr: thrown away).
void NcursesTerminal::State::ReadBytes(std::vector<InputEvent>* events) {
    char bytes[256];
    const ssize_t got = read(inFd, bytes, sizeof bytes);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) TerminalGone();
    if (got <= 0) return;
    if (!events) {
        decoder = KeyDecoder{};
        PlaceScreen();
        return;
    }
    decoder.Feed(std::string_view(bytes, size_t(got)), *events);
    lastByte = SteadyClock::now();
}

// The terminal has gone (hang-up, end of input): the program ends as on SIGHUP.
void NcursesTerminal::State::TerminalGone() {
    // Restore does nothing the second time, so the exit handler can call it again. The exit status
    // is 128 + 1 = 129.
    owner->Restore();
    std::exit(128 + SIGHUP);
}

std::string NcursesTerminal::State::ResetBytes() const {
    // Does with plain bytes what Restore does through curses. The terminfo lookups use the current
    // screen, so set_term must have run.
    std::string bytes(kMouseOff);
    if (cursorShapeReset) bytes += Unpadded(cursorShapeReset);
    bytes += Unpadded(Capability("sgr0"));
    bytes += Unpadded(Capability("cnorm"));
    if (const char* exitFullScreen = Capability("rmcup"))
        bytes += Unpadded(exitFullScreen);
    else
        bytes += "\r\n";
    return bytes;
}

NcursesTerminal::NcursesTerminal(FILE* out, FILE* in, const char* type)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.owner = this;
    s.outFd = fileno(out);
    s.inFd = fileno(in);
    // Taken before newterm and raw change the modes; these are the ones a signal handler puts
    // back.
    s.haveShellModes = tcgetattr(s.outFd, &s.shellModes) == 0;
    s.screen = newterm(type, out, in);
    if (!s.screen) return;
    set_term(s.screen);
    // Ctrl-C and the like now arrive as bytes for the decoder instead of raising signals.
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);  // keys are decoded here, so that Esc comes at once
    typeahead(-1);          // every update goes out whole
    leaveok(stdscr, TRUE);
    curs_set(0);
    // For a stream that is no terminal the size request in SyncSize fails as well, so 80 x 25
    // stays.
    if (!isatty(s.outFd)) resize_term(kRows, kColumns);
    s.SyncSize();

    s.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    s.SetUpColours();
    // Needs utf8 set and the screen started, since curses fills its line-drawing table only then.
    s.SetUpGlyphs();
    s.cursorShape = Capability("Ss");
    s.cursorShapeReset = s.cursorShape ? Capability("Se") : nullptr;

    const char* name = type ? type : std::getenv("TERM");
    const std::string_view term = name ? name : "";
    s.mouse = Capability("kmous") != nullptr;
    for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"}) {
        // These families get the mouse even where terminfo has no kmous entry. The name need only
        // contain the word, so "xterm-256color" matches.
        if (term.find(family) != std::string_view::npos) s.mouse = true;
    }
    if (s.mouse) WriteAll(s.outFd, kMouseOn);
}

NcursesTerminal::~NcursesTerminal() {
    if (guard.terminal == this) guard.terminal = nullptr;
    if (!state_->screen) return;
    // Restore still needs the screen that delscreen frees.
    Restore();
    delscreen(state_->screen);
}

bool NcursesTerminal::Started() const {
    return state_->screen != nullptr;
}

void NcursesTerminal::GuardProcess() {
    State& s = *state_;
    if (!s.screen) return;
    set_term(s.screen);
    s.guarded = true;
    guard.terminal = this;
    guard.fd = s.outFd;
    guard.modes = s.shellModes;
    guard.haveModes = s.haveShellModes;
    guard.reset = s.ResetBytes();
    int wake[2];
    // The pipe is made once per process and kept by later calls. O_CLOEXEC keeps it out of
    // programs started by exec.
    if (guard.wakeRead < 0 && pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
        guard.wakeRead = wake[0];
        guard.wakeWrite = wake[1];
    }
    // Comes after the record is filled and before the handlers are installed, so a handler never
    // works with half a record.
    showing = s.suspended ? 0 : 1;
    Catch(SIGWINCH, OnWindowChange);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) Catch(signal, OnEndSignal);
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT}) {
        Catch(signal, OnFatalSignal);
    }
    std::atexit(RestoreAtExit);
}

void NcursesTerminal::Show(const TextDisplay& display) {
    State& s = *state_;
    if (!s.screen) return;
    set_term(s.screen);
    // The order matters: curses mode has to be back before the enlarge request can be drawn, and
    // the new size known before the window is judged big enough.
    s.Resume();
    if (s.guarded && resized) s.OnResize();
    s.WaitUntilBigEnough();
    s.Update(display);
}

bool NcursesTerminal::ReadInput(int timeoutMs, WaitKind, std::vector<InputEvent>& events) {
    State& s = *state_;
    if (!s.screen) return false;
    set_term(s.screen);
    s.Resume();
    // The caller's list may already hold events; only those added by this call count as a result.
    const size_t before = events.size();
    const auto start = SteadyClock::now();
    auto since = [](SteadyClock::time_point t) {
        return int(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t).count());
    };
    for (;;) {
        if (s.guarded && resized) {
            s.OnResize();
            s.WaitUntilBigEnough();
            // No display is passed in here, so the redraw comes from the copy of what was shown
            // last.
            s.Update(s.shown);
            events.push_back({InputEvent::Kind::Resize, 0, false, 0, 0, 0});
        }
        if (events.size() > before) return true;
        // A negative timeout waits without limit. Otherwise only the time left counts, so the
        // loop's extra passes do not lengthen the wait.
        int wait = timeoutMs < 0 ? -1 : std::max(0, timeoutMs - since(start));
        if (s.decoder.Pending()) {
            // If the last byte came 10 ms ago, 25 ms remain for the rest of a sequence; after that
            // Flush delivers what is held.
            const int escapeLeft = kEscapeMs - since(s.lastByte);
            if (escapeLeft <= 0) {
                s.decoder.Flush(events);
                continue;
            }
            wait = escapeLeft;  // the Esc is delivered even by a call that does not wait
        }
        pollfd waits[2] = {{s.inFd, POLLIN, 0}, {guard.wakeRead, POLLIN, 0}};
        const int ready = poll(waits, s.guarded ? 2 : 1, wait);
        // A signal, usually a resize, broke off the wait; the top of the loop looks at the flag.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return events.size() > before;
        if (s.guarded && (waits[1].revents & POLLIN)) DrainWakePipe();
        if (ready > 0 && (waits[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            s.ReadBytes(&events);
            continue;
        }
        // A timeout with a sequence still pending goes round once more, so that it is flushed.
        if (ready == 0 && !s.decoder.Pending()) return events.size() > before;
    }
}

bool NcursesTerminal::HasColours() {
    return state_->colours;
}

bool NcursesTerminal::HasMouse() {
    return state_->mouse;
}

void NcursesTerminal::Bell() {
    State& s = *state_;
    if (!s.screen || s.suspended) return;
    set_term(s.screen);
    beep();
}

void NcursesTerminal::Restore() {
    State& s = *state_;
    if (!s.screen || s.suspended) return;
    set_term(s.screen);
    // Curses knows nothing of the mouse mode and the cursor shape, as both were set behind its
    // back, so they are undone by hand before endwin.
    if (s.mouse) WriteAll(s.outFd, kMouseOff);
    if (s.cursorShapeReset) WriteAll(s.outFd, Unpadded(s.cursorShapeReset));
    curs_set(1);
    endwin();
    s.suspended = true;
    // Cleared last: a signal during the steps above still sends the whole reset.
    if (s.guarded) showing = 0;
}

}  // namespace platform
