// A real terminal for the tests that prove the ncurses backend: a tmux server of its
// own, one pane of 80 x 25, driven with send-keys and read back with capture-pane.
// Waits poll with short real sleeps, as a real terminal needs; no result may depend
// on how long anything took.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tmux {

struct Result {
    int status = -1;  // as waitpid gives it
    std::string output;
    std::string errors;  // RunWithoutTerminal only
};

// Runs a program with LANG=C.UTF-8; its standard output is returned when asked for.
Result RunProgram(const std::vector<std::string>& args, bool capture = true);
// Runs a program as a script or a pipe would, with no terminal: standard input from
// /dev/null, standard output and standard error both read back. With fullDisk,
// standard output is /dev/full, on which every write fails as on a full disk.
Result RunWithoutTerminal(const std::vector<std::string>& args, bool fullDisk = false);
// Polls until the condition holds or the seconds have passed.
bool WaitFor(const std::function<bool()>& condition, int seconds = 20);
bool Available();

// Row 1.. of a captured screen.
std::string Line(const std::string& screen, int row);

class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs a shell command in a new pane of 80 x 25 (or the size given) in the folder.
    bool Start(const std::string& command, const std::string& folder, int columns = 80,
               int rows = 25);
    Result Tmux(std::vector<std::string> args, bool capture = true);
    // Keys in tmux's names ("Up", "F10", "M-x", "Enter") or, after "-l", literal text.
    void SendKeys(const std::vector<std::string>& keys);
    // Raw bytes as the terminal would send them (mouse reports).
    void SendBytes(std::string_view bytes);
    std::string Screen(bool escapes = false);
    std::string Format(const std::string& format);
    bool ScreenShows(const std::string& text, int seconds = 20);

  private:
    std::string socket_;
};

}  // namespace tmux
