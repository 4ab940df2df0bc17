// The headless test platform: test doubles of every device, and a way to run a real
// program on its own thread while a test types keys, clicks and reads the screen.
//
// Two ways to use it:
// - Direct: queue keys, then call a console operation on the test's own thread. When
//   the operation waits for the user and nothing is queued, ScriptEnded is thrown.
// - Threaded: Start(program) runs it on a thread; WaitIdle() returns once the program
//   waits for the user with nothing queued, so the screen can be checked between keys.
//
// Timed pauses never wait: the virtual clock jumps to their end at once. Nor does a
// file sync wait for the disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/dates.h"
#include "platform/devices.h"
#include "platform/key_codes.h"

namespace headless {

// Thrown into the program when it waits for the user and the script has run out.
struct ScriptEnded {};
// Thrown by StartProgram: the running program is replaced (exec) by another.
struct ProgramReplaced {
    std::string name;
    std::vector<std::string> args;
};

// The keys a script presses.
namespace key = console::key;

// A fresh temporary folder as the working directory, removed again afterwards.
class WorkFolder {
  public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& Path() const { return path_; }
    // Whole-file helpers relative to the folder.
    void Write(const std::string& name, std::string_view bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

  private:
    std::string path_;
    std::string previous_;
};

class Platform {
  public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Script: what the user does next.
    void Key(int16_t code);
    // Keys that land in the script together: a program running alongside never
    // sees a part of them (a poll between two records finds the whole batch).
    void Keys(std::initializer_list<int16_t> codes);
    void AltKey(char letterOrDigit);   // Alt+letter or Alt+digit
    void Type(std::string_view text);  // one key per CP437 character
    void Press(int row, int column, int button = 1);
    void Release(int row, int column, int button = 1);
    void Move(int row, int column);
    void Click(int row, int column, int button = 1);  // press and release

    // The screen, as the program left it: in threaded use, once it has taken every key
    // queued and waits for the user (or has ended), so that no read races its thread.
    std::string Row(int row) const;  // 80 characters
    std::string Text(int row, int column, int length) const;
    int Attribute(int row, int column) const;
    std::string Screen() const;  // all 25 rows joined by '\n' (for failure messages)

    // Devices.
    void SetNow(const core::CivilTime& now);
    // Lets a waiting program see the time pass: a wait for the user whose time has
    // run out by then ends, one without limit or with time left goes on.
    void AdvanceTime(int64_t ms);
    // A clock that runs while the program works: each reading of it by the program
    // moves it on by ms first (0, the default: it stands still between waits).
    void SetClockStep(int64_t ms);
    int64_t Milliseconds() const;
    // Threaded waits for the user that ended because their time ran out: how often
    // an idle program woke up.
    int TimedOutWaits() const;
    void SetColours(bool colours) { colours_ = colours; }
    void SetMouse(bool mouse) { mouse_ = mouse; }
    void SetPrinterReady(bool ready) { printerReady_ = ready; }
    // The printer takes the bytes and fails at the job's end, as a PDF file that cannot
    // be written does.
    void SetPrintJobsFail(bool fail) { printJobsFail_ = fail; }
    void SetSerialAvailable(bool available) { serialAvailable_ = available; }
    void SetFreeMemory(int64_t bytes) { freeMemory_ = bytes; }
    void AddProgram(const std::string& name) { programs_.insert(name); }
    // The programs are there but cannot be started (exec fails).
    void SetStartFails(bool fails) { startFails_ = fails; }
    // Off in the benchmarks: a program on a real terminal does not pay for the copies
    // of the screen that pauseScreens keeps for the tests.
    void SetPauseScreensNoted(bool noted) { pauseScreensNoted_ = noted; }

    std::string printed;                // bytes sent to the printer
    int printJobs = 0;                  // jobs ended
    std::vector<std::string> jobNames;  // names the jobs were given
    std::string serialSent;             // bytes sent to the serial port
    std::vector<int> serialOpens;       // ports opened
    std::vector<int> tunes;             // tunes played, in order
    int bells = 0;
    int restores = 0;  // times the terminal was given back
    // The screen at each timed pause (consecutive equal screens once), so that the
    // messages a program only shows for a moment can be checked in order.
    std::vector<std::string> pauseScreens;

    // Threaded use.
    void Start(std::function<int()> program);
    // Waits until the program waits for the user with nothing queued, or has ended.
    // Returns false when it has ended instead (or after 20 s of real time).
    bool WaitIdle();
    // Ends the script: the program's next wait (a pause too) ends it; joins the thread.
    void Stop();
    bool Finished() const;
    std::optional<int> ExitCode() const { return exitCode_; }
    std::optional<ProgramReplaced> Replacement() const { return replacement_; }

  private:
    class Terminal;
    class Clock;
    class Speaker;
    class Printer;
    class Serial;
    class Machine;
    class Files;
    friend class Terminal;

    bool ReadInput(int timeoutMs, platform::WaitKind kind,
                   std::vector<platform::InputEvent>& events);
    void Push(const std::vector<platform::InputEvent>& events);  // as one batch
    // Keys pushed while the program runs on its thread are held until the test next
    // waits for it or reads what it did, then land together: the program sees them as
    // typed ahead, never a part of them, however fast the machine is. The lock is held.
    void ReleaseHeld() const;
    void NotePauseScreen();
    void Settle() const;  // waits as WaitIdle does, when a program runs on its thread
    std::string Cells(int row, int column, int length) const;
    std::string Rows() const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::deque<platform::InputEvent> script_;
    mutable std::vector<platform::InputEvent> held_;
    core::CivilTime start_{2026, 7, 4, 9, 30, 0};
    int64_t ms_ = 0;
    int64_t clockStep_ = 0;
    bool colours_ = true;
    bool mouse_ = true;
    bool printerReady_ = true;
    bool printJobsFail_ = false;
    bool serialAvailable_ = true;
    int64_t freeMemory_ = 28 * 1000;
    std::set<std::string> programs_;
    bool startFails_ = false;
    bool pauseScreensNoted_ = true;

    bool threaded_ = false;
    bool idle_ = false;
    bool finished_ = false;
    bool closing_ = false;
    uint64_t wakeups_ = 0;
    int timedOutWaits_ = 0;
    std::optional<int> exitCode_;
    std::optional<ProgramReplaced> replacement_;
    std::thread thread_;

    struct Devices;
    Devices* devices_;
};

}  // namespace headless
