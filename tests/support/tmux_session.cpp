/*
 * Runs external programs for the tests and drives a tmux server through them. Spawn starts a child
 * with a fixed locale; RunProgram and RunWithoutTerminal set up its descriptors, read its output
 * to the end and then reap it. Each Session call is one run of the tmux client against a server on
 * the session's own socket, where Start creates the session "main" that the key and screen calls
 * address. Start therefore comes first, and the destructor ends the server.
 */
#include "support/tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

extern char** environ;

namespace tmux {

namespace {

// Starts a program with LANG=C.UTF-8 and the files the actions give it.
bool Spawn(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions,
           pid_t& pid) {
    // LC_ALL is dropped because it would override LANG, and TMUX because it would mark the child
    // as running inside an outer tmux.
    std::vector<std::string> environment{"LANG=C.UTF-8"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("LANG=") && !text.starts_with("LC_ALL=") &&
            !text.starts_with("TMUX=")) {
            environment.emplace_back(text);
        }
    }
    // The pointers lead into args and environment, so both must be complete before they are
    // collected and must live until posix_spawnp returns. Each list ends with a null pointer.
    std::vector<char*> argv, envp;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    return posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
}

}  // namespace

// The status is the raw one from waitpid, where 0 means a normal exit with code 0. The program's
// error output is discarded.
Result RunProgram(const std::vector<std::string>& args, bool capture) {
    int pipe[2];
    // O_CLOEXEC keeps the child from inheriting either end; the copy that dup2 puts on descriptor
    // 1 does not carry the flag and stays open.
    if (pipe2(pipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without capture the child never holds the pipe, so the reading below ends at once, even if
    // the program leaves a process running in the background.
    if (capture)
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Result result;
    pid_t pid = 0;
    const bool started = Spawn(args, actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    // With this write end still open, read would never report the end of the output.
    close(pipe[1]);
    char buffer[4096];
    for (ssize_t got; started && (got = read(pipe[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, size_t(got));
    }
    close(pipe[0]);
    // Waiting comes after reading: a child that fills the pipe blocks until it is read, and would
    // never exit if it were waited for first.
    if (started) waitpid(pid, &result.status, 0);
    return result;
}

// The standard input is empty and the two outputs are kept apart. With fullDisk the output goes to
// /dev/full, where writes fail for lack of space, so result.output stays empty while the errors
// are still collected.
Result RunWithoutTerminal(const std::vector<std::string>& args, bool fullDisk) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (fullDisk)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    Result result;
    pid_t pid = 0;
    const bool started = Spawn(args, actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    // Both read as they come, so that neither pipe fills while the other is waited on.
    pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.output, &result.errors};
    char buffer[4096];
    // reading counts the pipes still open; it starts at 0 when nothing was started. The poll has
    // no time limit, so a program that hangs holds the test up.
    for (int reading = started ? 2 : 0; reading > 0 && poll(ends, 2, -1) > 0;) {
        for (int i = 0; i < 2; ++i) {
            // poll also reports a hang-up that was not asked for, so a pipe closed without data
            // gets here too, and its read returns 0.
            if (ends[i].fd < 0 || !ends[i].revents) continue;
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, size_t(got));
            } else {
                // poll skips negative descriptors. The real one is still in out or err and is
                // closed after the loop.
                ends[i].fd = -1;
                --reading;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    if (started) waitpid(pid, &result.status, 0);
    return result;
}

// The condition is tried before the clock is checked, so it runs at least once. The limit does not
// interrupt a condition that itself takes long.
bool WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Available() {
    return RunProgram({"tmux", "-V"}).status == 0;
}

// Rows count from 1: of "a\nb\n", row 2 is "b" and row 3 is empty.
std::string Line(const std::string& screen, int row) {
    std::istringstream lines(screen);
    std::string line;
    for (int r = 1; r <= row && std::getline(lines, line); ++r) {
    }
    return line;
}

Session::Session() {
    static std::atomic<int> sessions{0};
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the sessions within one.
    socket_ = "orvane-test-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
}

Session::~Session() {
    // Ends only the server on this socket, and with it whatever still runs in the session.
    Tmux({"kill-server"}, false);
}

bool Session::Start(const std::string& command, const std::string& folder, int columns, int rows) {
    // The session is created detached, so the test needs no terminal, and the window size has to
    // be given. Success means that tmux made the session, not that the command works.
    return Tmux({"new-session", "-d", "-s", "main", "-x", std::to_string(columns), "-y",
                 std::to_string(rows), "-c", folder, command},
                false)
               .status == 0;
}

Result Session::Tmux(std::vector<std::string> args, bool capture) {
    // -L selects the session's own server, and /dev/null as the configuration keeps the user's
    // settings out.
    args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return RunProgram(args, capture);
}

// tmux reads each entry as a key name such as Enter, and sends one that is no key name as its
// characters.
void Session::SendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> args{"send-keys", "-t", "main"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
}

void Session::SendBytes(std::string_view bytes) {
    std::vector<std::string> args{"send-keys", "-t", "main", "-H"};
    char two[4];
    // Each byte goes as two hex digits, so escape followed by "[" becomes the arguments 1b and 5b.
    // The byte must be unsigned: a negative char would print as ffffffe9 instead of e9.
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        args.push_back(two);
    }
    Tmux(args);
}

std::string Session::Screen(bool escapes) {
    std::vector<std::string> args{"capture-pane", "-p", "-t", "main"};
    // With -e the colours and attributes come along as escape sequences; otherwise the text is
    // plain.
    if (escapes) args.push_back("-e");
    return Tmux(args).output;
}

std::string Session::Format(const std::string& format) {
    // tmux ends the value with a newline, which is stripped so that callers can compare it
    // directly.
    std::string value = Tmux({"display-message", "-p", "-t", "main", format}).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// Searches the plain text, where no colour change can split a match. Rows are parted by newlines,
// so a text that wraps onto the next row is not found as one piece.
bool Session::ScreenShows(const std::string& text, int seconds) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; }, seconds);
}

}  // namespace tmux
