// bench_report_in_terminal PROGRAM REPORT: one report of q84mn (a name of kReports) run
// whole in a terminal, as a user at a shop's terminal would run it. q84mn starts in a
// pseudo-terminal of 80 x 25 on the data folder this is started in (a large sample shop
// made by sample_shop --today 2026-12-20 --size large, so that the ledger holds all of
// 2026), takes the keys of the report
// from its first screen on and leaves through Exit; its printer writes to lpt1.prn
// there, emptied first. The keys are those that bench_report_in_process types into
// the same program in-process, so that the two whole runs can be timed against each
// other from outside. On standard error it tells the milliseconds from the key that
// starts the report to its end.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The text the screen shows when the program waits, then the keys typed.
struct Step {
    std::string shown;
    std::string keys;
};

const std::string kEnter = "\r", kEsc = "\x1b", kDown = "\x1b[B", kUp = "\x1b[A";

std::string Alt(char letter) {
    return std::string("\x1b") + letter;
}

// Alt and the hot letter, then down to the row of the pull-down and Enter.
std::string Menu(char letter, int row) {
    std::string keys = Alt(letter);
    for (int r = 1; r < row; ++r) keys += kDown;
    return keys + kEnter;
}

// A left click on the cell, as the terminal reports press and release. It stands for
// Esc where a screen takes either: a lone Esc waits out the terminal's escape time.
std::string Click(int row, int column) {
    const std::string at = std::to_string(column) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// A key cuts the start-up's timed messages short (the large shop has no security code).
const std::vector<Step> kStart = {{"Maximum number of data-base", " "},
                                  {"Press Any Key To Continue", kEnter},
                                  {"Click on Happy Face", kEnter}};
// After the screen a report leaves the menu on.
const std::vector<Step> kExit = {{"PRESS <ENTER> TO EXIT", kEnter}, {"(Y)es / (N)o", "Y"}};

// The steps of a report, and the one whose keys start it: the next one's screen shows
// its end. NAME is item 3 of the Search and sOrt columns; "A" is in about two names in
// three. "none" is the start and the exit alone, what every whole run costs.
// A report that returns to a screen of its own over the menu tells that screen's text:
// the menu's line underneath is not drawn again.
struct Report {
    std::vector<Step> steps;
    int start = -1;
    std::string back = "To start the menu";
};

// The search that marks the records the labels are printed for, its report only
// calculated.
const std::vector<Step> kMarkNames = {{"To start the menu", Menu('s', 3)},
                                      {"for SEARCH", " "},
                                      {"Type in text to search", "A" + kEnter},
                                      {"(D)isplay or (H)ardcopy", "D"},
                                      {"(C)alculate only", "C"},
                                      {"Press Any Key To Continue", kEnter},
                                      {"Press <Esc> for main menu.", Click(12, 40)}};

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// The management report, with its hard copy on "H".
Report Management(const std::string& choice) {
    return {{{"To start the menu", Menu('t', 1)},
             {"Press any key or (H)ard-copy", choice},
             {"Press <Esc> key for main menu", kEsc}},
            1};
}

// The ledger report of the year 2026 on paper, every account; the utility is left
// with a key that cuts its parting pause short and does nothing at the menu.
const Report kLedgerYear = {{{"To start the menu", Menu('u', 7)},
                             {"REPORTS UTILITY", " "},
                             {"(L)ast search,  (A)ll files", "A"},
                             {"(S)earch Acct. #", "A"},
                             {"for a full year", "F" + kEnter},
                             {"Enter Year as a 2 digit", "26" + kEnter},
                             {"for print-out or <Enter> for display", "P"},
                             {"Press Any Key To Continue", kEnter},
                             {"(L)ast search,  (A)ll files", kEsc},
                             {"Returning to Orvane", kUp}},
                            6};

// From Util and back: remedex's Quit starts q84mn again, which then shows no welcome.
// Reports has no list: its title prints every tip, and the screen is drawn again at
// the end.
const Report kRemedexPrintAll = {{{"To start the menu", Menu('u', 11)},
                                  {"Press Any Key...", " "},
                                  {"files in Database", Click(1, 47)},
                                  {"files in Database", Click(1, 71)},
                                  {"eturn to Orvane", kEnter},
                                  {"Maximum number of data-base", " "},
                                  {"Press Any Key To Continue", kEnter}},
                                 2};

// Report "A" (all items) or "C" (cost analysis) of the inventory's print.
Report Stock(const std::string& choice) {
    return {{{"To start the menu", Menu('n', 4)},
             {"Be sure printer is on-line", " "},
             {"Press 'C' for cost analysis", choice},
             {"Press Any Key To Continue", kEnter}},
            2,
            "Top Number of Inventory Records"};
}
const std::map<std::string, Report> kReports = {
    {"none", {}},
    {"search",
     {{{"To start the menu", Menu('s', 3)},
       {"for SEARCH", " "},
       {"Type in text to search", "A" + kEnter},
       {"(D)isplay or (H)ardcopy", "H"},
       {"(C)alculate only", "D"},
       {"Press Any Key To Continue", kEnter},
       {"Press <Esc> for main menu.", Click(12, 40)}},
      4}},
    {"sort-summary",
     {{{"To start the menu", Menu('o', 3)},
       {"(2) Sort All Records", "2"},
       {"Press (H)ard-copy", "H"},
       {"(D)isplay or (H)ardcopy to continue", Click(24, 60)}},
      2}},
    {"sort-report",
     {{{"To start the menu", Menu('o', 3)},
       {"(2) Sort All Records", "2"},
       {"Press (H)ard-copy", "D"},
       {"(D)isplay or (H)ardcopy to continue", "H"},
       {"(C)alculate only", "D"},
       {"Press Any Key To Continue", kEnter}},
      4}},
    {"management", Management(kEnter)},
    {"management-print", Management("H")},
    {"statements",
     {{{"To start the menu", Menu('t', 2)},
       {"ENTER TODAY'S DATE", "12-20-26" + kEnter},
       {"Press any key to PRINT statements", kEnter},
       {"Press <Esc> key for main menu", kEsc}},
      2}},
    {"ledger-year", kLedgerYear},
    {"labels",
     {Then(kMarkNames, {{"To start the menu", Menu('u', 2)},
                        {"Be sure labels are aligned", " "},
                        {"Print same label(s) again? (Y/N)", "N"}}),
      int(kMarkNames.size()) + 1}},
    {"remedex-print-all", kRemedexPrintAll},
    {"stock-all", Stock("A")},
    {"stock-cost", Stock("C")},
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

// Reads the terminal until it has shown the text; what came after it is kept.
void WaitFor(int terminal, const std::string& text, std::string& seen) {
    for (;;) {
        if (const size_t at = seen.find(text); at != std::string::npos) {
            seen.erase(0, at + text.size());
            return;
        }
        pollfd wait{terminal, POLLIN, 0};
        if (poll(&wait, 1, 30000) <= 0) Fail("timed out waiting for \"" + text + "\"");
        char bytes[1 << 16];
        const ssize_t got = read(terminal, bytes, sizeof bytes);
        if (got <= 0) Fail("q84mn ended before \"" + text + "\"");
        if (seen.size() > 4096) seen.erase(0, seen.size() - 4096);
        seen.append(bytes, static_cast<size_t>(got));
    }
}

void Type(int terminal, const std::string& keys) {
    if (write(terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        Fail("the keys were not typed");
}

}  // namespace

int main(int argc, char** argv) {
    const auto report = argc == 3 ? kReports.find(argv[2]) : kReports.end();
    if (report == kReports.end()) {
        std::string names;
        for (const auto& [name, steps] : kReports) names += (names.empty() ? "" : "|") + name;
        std::fprintf(stderr, "usage: bench_report_in_terminal PROGRAM %s\n", names.c_str());
        return 2;
    }
    if (std::FILE* spool = std::fopen("lpt1.prn", "w")) std::fclose(spool);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0) Fail("no pseudo-terminal");
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("ORVANE_FREE_MEMORY", "896000", 1);  // room for the large shop
        unsetenv("LC_ALL");
        unsetenv("ORVANE_PRINTER");
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<Step> steps = kStart;
    const int start = report->second.start < 0 ? -2 : int(kStart.size()) + report->second.start;
    steps.insert(steps.end(), report->second.steps.begin(), report->second.steps.end());
    steps.push_back({report->second.back, Alt('e')});
    steps.insert(steps.end(), kExit.begin(), kExit.end());
    using Clock = std::chrono::steady_clock;
    Clock::time_point started, ended;
    std::string seen;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        WaitFor(terminal, steps[i].shown, seen);
        if (i == start + 1) ended = Clock::now();
        Type(terminal, steps[i].keys);
        if (i == start) started = Clock::now();
    }
    char rest[1 << 16];
    while (read(terminal, rest, sizeof rest) > 0) {
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (start >= 0)
        std::fprintf(stderr, "report %.1f ms\n",
                     std::chrono::duration<double, std::milli>(ended - started).count());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
