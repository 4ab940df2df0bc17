// The real terminal, on ncursesw. Private to platform/ (and the terminal benchmark).
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/devices.h"
#include "platform/text_display.h"

namespace platform {

// Whether the terminal type (nullptr means $TERM) is known and can move its cursor,
// as a full screen needs; asked before anything is sent to the terminal on fd.
enum class TerminalFit { Fit, Unknown, NoCursorMoves };
TerminalFit FitOfTerminal(int fd, const char* type);

// Shows the text memory on a terminal: it keeps a copy of what it showed last and
// sends only the cells that changed, in one update per Show. Reads the keyboard and
// the mouse as raw bytes through KeyDecoder.
class NcursesTerminal : public Terminal {
  public:
    // Runs on the terminal behind the two streams; type nullptr means $TERM. A stream
    // that is no terminal counts as 80 x 25.
    NcursesTerminal(FILE* out, FILE* in, const char* type);
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    // False when curses could not start on that terminal type.
    bool Started() const;
    // Makes this the process's terminal: put back in order at exit and on the
    // signals that end the program, and redrawn when the window changes size.
    void GuardProcess();

    void Show(const TextDisplay& display) override;
    bool ReadInput(int timeoutMs, WaitKind kind, std::vector<InputEvent>& events) override;
    bool HasColours() override;
    bool HasMouse() override;
    void Bell() override;
    void Restore() override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
