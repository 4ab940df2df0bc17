// The devices of the shop's PC, as the programs see them. Each device is one small
// interface with a real implementation (real_devices.cpp) and a test double
// (tests/support/headless.h). The application reaches them only through
// platform::Devices(); nothing above this folder touches ncurses, POSIX devices or
// process control directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/files.h"
#include "platform/text_display.h"

namespace platform {

// One decoded input event from the terminal.
struct InputEvent {
    enum class Kind { Key, MousePress, MouseRelease, MouseMotion, Resize };
    Kind kind = Kind::Key;
    int16_t key = 0;   // Kind::Key: key code (1..255 character, -scan code otherwise)
    bool alt = false;  // Kind::Key: the key came with Alt held
    int button = 0;    // mouse: 1 left, 2 right, 4 middle (the MouseState bits)
    int row = 0;       // mouse: 1-based cell of the pointer
    int column = 0;
};

// How a wait for input is meant: a timed pause may be cut short by the test
// platform's virtual clock, a wait for the user is where a test script takes over.
enum class WaitKind { Pause, User };

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Shows the cells and the cursor that changed since the last call.
    virtual void Show(const TextDisplay& display) = 0;
    // Waits up to timeoutMs (-1: without limit) for input and appends what arrived.
    // Returns false when the time ran out with nothing read.
    virtual bool ReadInput(int timeoutMs, WaitKind kind, std::vector<InputEvent>& events) = 0;
    virtual bool HasColours() = 0;
    virtual bool HasMouse() = 0;
    // The bell of the speaker.
    virtual void Bell() = 0;
    // Gives the real terminal back before the process is replaced or ends.
    virtual void Restore() = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual core::CivilTime Now() = 0;
    // How far Now()'s second has gone, 0..999 ms: a clock on the screen sleeps until
    // the next one.
    virtual int MillisecondsIntoSecond() = 0;
    // Milliseconds on a clock that never goes back; pauses are measured on it.
    virtual int64_t Milliseconds() = 0;
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Sounds one tune of the tune table; its notes are timed by the caller.
    virtual void Tune(int number) = 0;
};

// The printer "lpt1:". Bytes go to the spool destination; a job is closed by EndJob,
// which is false when the job could not be delivered.
class Printer {
  public:
    virtual ~Printer() = default;
    virtual bool Ready() = 0;
    virtual bool Write(std::string_view bytes) = 0;
    virtual bool EndJob() = 0;
    // What the job being printed is, where a destination names its jobs ("invoice-100241");
    // it holds until the job ends.
    virtual void NameJob(std::string_view name) { (void)name; }
};

// The serial ports "com1:" (1) and "com2:" (2), 8 data bits, no parity, raw.
class SerialPort {
  public:
    virtual ~SerialPort() = default;
    virtual bool Open(int port) = 0;
    virtual bool Write(std::string_view bytes) = 0;
    virtual void Close() = 0;
};

class Machine {
  public:
    virtual ~Machine() = default;
    // Free memory in bytes, as the record capacity is computed from it.
    virtual int64_t FreeMemory() = 0;
    // Whether a sibling program (q84mn, remedex) exists beside the running one.
    virtual bool ProgramExists(std::string_view name) = 0;
    // Replaces the running program by the sibling; returns only when that failed.
    virtual bool StartProgram(std::string_view name, const std::vector<std::string>& args) = 0;
};

struct DeviceSet {
    Terminal* terminal = nullptr;
    Clock* clock = nullptr;
    Speaker* speaker = nullptr;
    Printer* printer = nullptr;
    SerialPort* serial = nullptr;
    Machine* machine = nullptr;
    core::FileSystem* files = nullptr;  // nullptr: the real file system
};

// The devices in use; Install is called once by a program's main or by a test.
const DeviceSet& Devices();
void Install(const DeviceSet& devices);

// The real devices of this machine (ncurses terminal, system clock, spool printer...).
// Installs them, and puts the terminal back in order on exit and on fatal signals.
// SIGXFSZ is ignored from here on: a write past the file-size limit fails as any
// failed write does.
// Without a terminal on standard input and output it says so and exits with 2.
void InstallRealDevices();

// The real clock, printer, serial ports and machine, and no terminal: for the
// commands that run without one (a wait for input then just takes its time).
void InstallDevicesWithoutTerminal();

// The largest free-memory figure the programs accept: capacity = free / 28 < 32000.
constexpr int64_t kMaxFreeMemory = 31999LL * 28 + 27;

}  // namespace platform
