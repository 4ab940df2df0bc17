// bench_report_in_process REPORT: one report of q84mn (a name of kReports) run whole in
// this process, on the data folder it is started in, with the keys that
// bench_report_in_terminal types into the real program in a terminal. The screen is the
// headless one, the printer the real spool printer (the file lpt1.prn there),
// so that the two whole runs, timed against each other from outside, differ only in
// the terminal. On standard error it tells the milliseconds from the key that starts
// the report to its end, as the terminal run does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "platform/real_devices.h"
#include "repairtips/remedex_program.h"
#include "shell/main_program.h"
#include "support/headless.h"

namespace {

namespace key = headless::key;
using Steps = std::function<void(headless::Platform&)>;

void Menu(headless::Platform& p, char letter, int row) {
    p.AltKey(letter);
    for (int r = 1; r < row; ++r) p.Key(key::Down);
    p.Key(key::Enter);
}

// Each step waits for the program to wait, as the user at the terminal does. Where a
// screen takes Esc or a click, the terminal run clicks (a lone Esc waits out the
// terminal's escape time), and so does this one.
void Then(headless::Platform& p, const std::function<void()>& keys) {
    if (!p.WaitIdle()) {
        std::fprintf(stderr, "q84mn ended early:\n%s\n", p.Screen().c_str());
        std::exit(1);
    }
    keys();
}

// The step whose keys start the report, timed to the next wait: its end.
void ThenTimed(headless::Platform& p, const std::function<void()>& keys) {
    Then(p, keys);
    const auto start = std::chrono::steady_clock::now();
    p.WaitIdle();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "report %.1f ms\n", took.count());
}

// q84mn from its start to its menu.
void StartMainProgram(headless::Platform& p) {
    p.Start([] { return shell::RunMainProgram({}); });
    Then(p, [&] { p.Key(key::Enter); });  // title screen
    Then(p, [&] { p.Key(key::Enter); });  // welcome screen
}

// The program that ends by starting another, as the terminal's program replaces itself.
void Replaced(headless::Platform& p) {
    if (p.WaitIdle() || !p.Replacement()) {
        std::fprintf(stderr, "no program was started:\n%s\n", p.Screen().c_str());
        std::exit(1);
    }
    p.Stop();
}

// The search that marks the records the labels are printed for, its report only
// calculated.
void MarkNames(headless::Platform& p) {
    Then(p, [&] { Menu(p, 'S', 3); });
    Then(p, [&] { p.Key(' '); });
    Then(p, [&] {
        p.Type("A");
        p.Key(key::Enter);
    });
    Then(p, [&] { p.Key('D'); });
    Then(p, [&] { p.Key('C'); });
    Then(p, [&] { p.Key(key::Enter); });
    Then(p, [&] { p.Click(12, 40); });
}

// The management report, with its hard copy on "H".
Steps Management(int16_t choice) {
    return [choice](headless::Platform& p) {
        Then(p, [&] { Menu(p, 'T', 1); });
        ThenTimed(p, [&] { p.Key(choice); });
        Then(p, [&] { p.Key(key::Esc); });
    };
}

// Report "A" (all items) or "C" (cost analysis) of the inventory's print.
Steps Stock(int16_t choice) {
    return [choice](headless::Platform& p) {
        Then(p, [&] { Menu(p, 'N', 4); });
        Then(p, [&] { p.Key(' '); });
        ThenTimed(p, [&] { p.Key(choice); });
        Then(p, [&] { p.Key(key::Enter); });
    };
}

// NAME is item 3 of the Search and sOrt columns; "A" is in about two names in three.
// "none" is the start and the exit alone, what every whole run costs.
const std::map<std::string, Steps> kReports = {
    {"none", [](headless::Platform&) {}},
    {"search",
     [](headless::Platform& p) {
         Then(p, [&] { Menu(p, 'S', 3); });
         Then(p, [&] { p.Key(' '); });
         Then(p, [&] {
             p.Type("A");
             p.Key(key::Enter);
         });
         Then(p, [&] { p.Key('H'); });
         ThenTimed(p, [&] { p.Key('D'); });
         Then(p, [&] { p.Key(key::Enter); });
         Then(p, [&] { p.Click(12, 40); });
     }},
    {"sort-summary",
     [](headless::Platform& p) {
         Then(p, [&] { Menu(p, 'O', 3); });
         Then(p, [&] { p.Key('2'); });
         ThenTimed(p, [&] { p.Key('H'); });
         Then(p, [&] { p.Click(24, 60); });
     }},
    {"sort-report",
     [](headless::Platform& p) {
         Then(p, [&] { Menu(p, 'O', 3); });
         Then(p, [&] { p.Key('2'); });
         Then(p, [&] { p.Key('D'); });
         Then(p, [&] { p.Key('H'); });
         ThenTimed(p, [&] { p.Key('D'); });
         Then(p, [&] { p.Key(key::Enter); });
     }},
    {"management", Management(key::Enter)},
    {"management-print", Management('H')},
    {"statements",
     [](headless::Platform& p) {
         Then(p, [&] { Menu(p, 'T', 2); });
         Then(p, [&] {
             p.Type("12-20-26");
             p.Key(key::Enter);
         });
         ThenTimed(p, [&] { p.Key(key::Enter); });
         Then(p, [&] { p.Key(key::Esc); });
     }},
    // The utility is left with a key that cuts its parting pause short and does
    // nothing at the menu.
    {"ledger-year",
     [](headless::Platform& p) {
         Then(p, [&] { Menu(p, 'U', 7); });
         Then(p, [&] { p.Key(' '); });
         Then(p, [&] { p.Key('A'); });
         Then(p, [&] { p.Key('A'); });
         Then(p, [&] {
             p.Type("F");
             p.Key(key::Enter);
         });
         Then(p, [&] {
             p.Type("26");
             p.Key(key::Enter);
         });
         ThenTimed(p, [&] { p.Key('P'); });
         Then(p, [&] { p.Key(key::Enter); });
         Then(p, [&] { p.Key(key::Esc); });
         Then(p, [&] { p.Key(key::Up); });
     }},
    {"labels",
     [](headless::Platform& p) {
         MarkNames(p);
         Then(p, [&] { Menu(p, 'U', 2); });
         ThenTimed(p, [&] { p.Key(' '); });
         Then(p, [&] { p.Key('N'); });
     }},
    // From Util and back: remedex's Quit starts q84mn again.
    {"remedex-print-all",
     [](headless::Platform& p) {
         Then(p, [&] { Menu(p, 'U', 11); });
         Replaced(p);
         p.Key(' ');  // its title screen, which waits for the key in a loop of its own
         p.Start([] { return repairtips::RunRemedex({}); });
         ThenTimed(p, [&] { p.Click(1, 47); });
         Then(p, [&] { p.Click(1, 71); });
         Then(p, [&] { p.Key(key::Enter); });
         Replaced(p);
         p.Start([] { return shell::RunMainProgram({}); });
         Then(p, [&] { p.Key(key::Enter); });  // title screen; back from remedex, no welcome
     }},
    {"stock-all", Stock('A')},
    {"stock-cost", Stock('C')},
};

}  // namespace

int main(int argc, char** argv) {
    const auto report = argc == 2 ? kReports.find(argv[1]) : kReports.end();
    if (report == kReports.end()) {
        std::string names;
        for (const auto& [name, steps] : kReports) names += (names.empty() ? "" : "|") + name;
        std::fprintf(stderr, "usage: bench_report_in_process %s\n", names.c_str());
        return 2;
    }
    // Emptied first, as the terminal run empties it.
    if (std::FILE* spool = std::fopen("lpt1.prn", "w")) std::fclose(spool);
    headless::Platform p;
    platform::SpoolPrinter printer;
    platform::DeviceSet devices = platform::Devices();
    devices.printer = &printer;
    platform::Install(devices);
    p.SetFreeMemory(platform::kMaxFreeMemory);
    // Today as the terminal run has it: the reports age the invoices from it.
    p.SetNow(platform::SystemClock().Now());
    p.AddProgram("q84mn");
    p.AddProgram("remedex");
    StartMainProgram(p);
    report->second(p);
    Then(p, [&] { p.AltKey('E'); });
    Then(p, [&] { p.Key(key::Enter); });
    Then(p, [&] { p.Key('Y'); });
    p.WaitIdle();
    p.Stop();
    return p.Finished() ? 0 : 1;
}
