/*
 * Runs a program against scripted input and recording devices. The test queues events through
 * Push, and the program takes them one at a time through the terminal double, which passes its
 * waits to Platform::ReadInput; the other doubles answer from the Platform's settings or record
 * what they are given. In threaded use the two sides meet at mutex_ and changed_: idle_,
 * finished_, closing_ and wakeups_ tell each side how far the other is, and the script and the
 * virtual clock change under the same lock. Screen reads first wait, up to 20 s, for the program
 * to go idle.
 */
#include "support/headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "console/console.h"
#include "core/change_journal.h"
#include "platform/input.h"
#include "platform/text_display.h"

namespace headless {

namespace fs = std::filesystem;
using platform::InputEvent;
using platform::WaitKind;

// --- WorkFolder ---

WorkFolder::WorkFolder() {
    previous_ = fs::current_path().string();
    // mkdtemp replaces the six X in place and creates the folder, so the pattern must be a
    // writable string and holds the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "orvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    fs::current_path(path_);
}

WorkFolder::~WorkFolder() {
    // The working directory moves back before its folder is removed. Errors go into a code that
    // nobody reads, because an exception leaving a destructor would end the test program.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

// The name may contain subfolders, which are created on the way; a file already there is replaced
// whole.
void WorkFolder::Write(const std::string& name, std::string_view bytes) const {
    fs::path file = fs::path(path_) / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is missing or empty gives an empty string, so only Exists tells the two apart.
std::string WorkFolder::Read(const std::string& name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool WorkFolder::Exists(const std::string& name) const {
    return fs::exists(fs::path(path_) / name);
}

// --- the device doubles ---

class Platform::Terminal : public platform::Terminal {
  public:
    explicit Terminal(Platform& p) : p_(p) {}
    void Show(const platform::TextDisplay&) override {}
    bool ReadInput(int timeoutMs, WaitKind kind, std::vector<InputEvent>& events) override {
        return p_.ReadInput(timeoutMs, kind, events);
    }
    bool HasColours() override { return p_.colours_; }
    bool HasMouse() override { return p_.mouse_; }
    void Bell() override { p_.bells++; }
    void Restore() override { p_.restores++; }

  private:
    Platform& p_;
};

class Platform::Clock : public platform::Clock {
  public:
    explicit Clock(Platform& p) : p_(p) {}
    core::CivilTime Now() override {
        std::lock_guard lock(p_.mutex_);
        return core::AddMilliseconds(p_.start_, p_.ms_);
    }
    // start_ holds whole seconds.
    int MillisecondsIntoSecond() override { return static_cast<int>(p_.Milliseconds() % 1000); }
    // Moves the clock by clockStep_ and returns the new time: at 100 with a step of 5 it returns
    // 105, and the clock stays there. Now and MillisecondsIntoSecond read the clock without moving
    // it.
    int64_t Milliseconds() override {
        std::lock_guard lock(p_.mutex_);
        return p_.ms_ += p_.clockStep_;
    }

  private:
    Platform& p_;
};

class Platform::Speaker : public platform::Speaker {
  public:
    explicit Speaker(Platform& p) : p_(p) {}
    void Tune(int number) override { p_.tunes.push_back(number); }

  private:
    Platform& p_;
};

class Platform::Printer : public platform::Printer {
  public:
    explicit Printer(Platform& p) : p_(p) {}
    bool Ready() override { return p_.printerReady_; }
    bool Write(std::string_view bytes) override {
        if (!p_.printerReady_) return false;
        p_.printed.append(bytes);
        return true;
    }
    // The job is counted even when it is set to fail, and the bytes written for it stay in
    // printed.
    bool EndJob() override {
        p_.printJobs++;
        return !p_.printJobsFail_;
    }
    void NameJob(std::string_view name) override { p_.jobNames.emplace_back(name); }

  private:
    Platform& p_;
};

class Platform::Serial : public platform::SerialPort {
  public:
    explicit Serial(Platform& p) : p_(p) {}
    // Only ports that did open are recorded; Write takes bytes from then until Close.
    bool Open(int port) override {
        if (!p_.serialAvailable_) return false;
        p_.serialOpens.push_back(port);
        open_ = true;
        return true;
    }
    bool Write(std::string_view bytes) override {
        if (!open_) return false;
        p_.serialSent.append(bytes);
        return true;
    }
    void Close() override { open_ = false; }

  private:
    Platform& p_;
    bool open_ = false;
};

class Platform::Machine : public platform::Machine {
  public:
    explicit Machine(Platform& p) : p_(p) {}
    int64_t FreeMemory() override { return p_.freeMemory_; }
    bool ProgramExists(std::string_view name) override {
        return p_.programs_.count(std::string(name)) > 0;
    }
    // A successful exec does not return, so success here is an exception that unwinds the program.
    // Start's thread catches it and keeps it as the replacement; in direct use it reaches the test
    // itself. An unknown program or SetStartFails gives false instead.
    bool StartProgram(std::string_view name, const std::vector<std::string>& args) override {
        if (!ProgramExists(name) || p_.startFails_) return false;
        throw ProgramReplaced{std::string(name), args};
    }

  private:
    Platform& p_;
};

// The real writes and renames, but a sync only checks its file: a test stops the
// program as a crash does, which the kernel's cache outlives, so waiting for the disk
// would only tie the test's time to the machine's disk and the other tests' load.
class Platform::Files : public core::PosixFileSystem {
  public:
    // F_GETFD fails on a descriptor that is not open, so syncing a closed file is still reported
    // as an error.
    bool Sync(int fd) override { return fcntl(fd, F_GETFD) != -1; }
};

// Holds the doubles in one allocation, so that the header needs only the name. Each device double
// that takes the Platform keeps a reference to it.
struct Platform::Devices {
    explicit Devices(Platform& p)
        : terminal(p), clock(p), speaker(p), printer(p), serial(p), machine(p) {}
    Terminal terminal;
    Clock clock;
    Speaker speaker;
    Printer printer;
    Serial serial;
    Machine machine;
    Files files;
};

// --- Platform ---

Platform::Platform() : devices_(new Devices(*this)) {
    // The installed pointers lead into devices_ and are withdrawn in the destructor. The display,
    // the input, the console and the change journal live outside this class, so they are reset
    // here to keep one test's state out of the next.
    platform::Install({&devices_->terminal, &devices_->clock, &devices_->speaker,
                       &devices_->printer, &devices_->serial, &devices_->machine,
                       &devices_->files});
    platform::Display() = platform::TextDisplay{};
    platform::ResetInput();
    console::ResetConsole();
    core::ResetChangeJournal();
}

// The order matters: the program's thread may be using the devices until Stop has joined it, and
// they are uninstalled before they are deleted.
Platform::~Platform() {
    Stop();
    platform::Install({});
    delete devices_;
}

// threaded_ stays true until Stop, even once the program has finished, so events pushed in that
// time are held too.
void Platform::Push(const std::vector<InputEvent>& events) {
    std::lock_guard lock(mutex_);
    if (threaded_) {
        held_.insert(held_.end(), events.begin(), events.end());
        return;
    }
    script_.insert(script_.end(), events.begin(), events.end());
    changed_.notify_all();
}

// Held events go behind those still in the script, which keeps the order in which the test pushed
// them. It is const because the screen reads call it, hence the mutable queues.
void Platform::ReleaseHeld() const {
    if (held_.empty()) return;
    script_.insert(script_.end(), held_.begin(), held_.end());
    held_.clear();
    changed_.notify_all();
}

namespace {

InputEvent KeyEvent(int16_t code, bool alt = false) {
    return {InputEvent::Kind::Key, code, alt, 0, 0, 0};
}

InputEvent MouseEvent(InputEvent::Kind kind, int button, int row, int column) {
    return {kind, 0, false, button, row, column};
}

}  // namespace

void Platform::Key(int16_t code) {
    Push({KeyEvent(code)});
}

void Platform::Keys(std::initializer_list<int16_t> codes) {
    std::vector<InputEvent> events;
    for (int16_t code : codes) events.push_back(KeyEvent(code));
    Push(events);
}

// A character for which key::Alt gives 0 queues nothing.
void Platform::AltKey(char letterOrDigit) {
    if (const int16_t code = key::Alt(letterOrDigit)) Push({KeyEvent(code, true)});
}

void Platform::Type(std::string_view text) {
    std::vector<InputEvent> events;
    // Taken as unsigned, so that characters from 0x80 up keep positive codes: 0x81 becomes 129,
    // not -127.
    for (unsigned char c : text) events.push_back(KeyEvent(static_cast<int16_t>(c)));
    Push(events);
}

void Platform::Press(int row, int column, int button) {
    Push({MouseEvent(InputEvent::Kind::MousePress, button, row, column)});
}

void Platform::Release(int row, int column, int button) {
    Push({MouseEvent(InputEvent::Kind::MouseRelease, button, row, column)});
}

void Platform::Move(int row, int column) {
    Push({MouseEvent(InputEvent::Kind::MouseMotion, 0, row, column)});
}

void Platform::Click(int row, int column, int button) {
    Push({MouseEvent(InputEvent::Kind::MousePress, button, row, column),
          MouseEvent(InputEvent::Kind::MouseRelease, button, row, column)});
}

std::string Platform::Row(int row) const {
    Settle();
    return Cells(row, 1, platform::TextDisplay::kColumns);
}

std::string Platform::Text(int row, int column, int length) const {
    Settle();
    return Cells(row, column, length);
}

int Platform::Attribute(int row, int column) const {
    Settle();
    return platform::Display().At(row, column).attribute;
}

std::string Platform::Screen() const {
    Settle();
    return Rows();
}

// Returns at once in direct use, and also on the program's own thread, which would otherwise wait
// for itself to go idle. After 20 s it gives up without an error and the caller reads the screen
// as it is.
void Platform::Settle() const {
    std::unique_lock lock(mutex_);
    if (!threaded_ || std::this_thread::get_id() == thread_.get_id()) return;
    ReleaseHeld();
    // idle_ alone is not enough: it stays true after keys are released until the program's thread
    // wakes and takes them, so the script must be empty as well.
    changed_.wait_for(lock, std::chrono::seconds(20),
                      [&] { return finished_ || (idle_ && script_.empty()); });
}

// Does not wait or lock, so ReadInput can use it with the lock held. The text is cut at the right
// edge: with 80 columns, length 10 from column 75 gives 6 characters.
std::string Platform::Cells(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c <= platform::TextDisplay::kColumns; ++c)
        text += static_cast<char>(platform::Display().At(row, c).character);
    return text;
}

std::string Platform::Rows() const {
    std::string screen;
    for (int row = 1; row <= platform::TextDisplay::kRows; ++row)
        screen += Cells(row, 1, platform::TextDisplay::kColumns) + "\n";
    return screen;
}

void Platform::SetNow(const core::CivilTime& now) {
    std::lock_guard lock(mutex_);
    // Now adds ms_ to start_, so ms_ is taken off here. With ms_ at 5000 and now at 10:00:00,
    // start_ becomes 09:59:55 and Now gives 10:00:00. The millisecond count itself does not jump,
    // so running timeouts are unaffected.
    start_ = core::AddMilliseconds(now, -ms_);
}

void Platform::AdvanceTime(int64_t ms) {
    std::lock_guard lock(mutex_);
    ReleaseHeld();
    ms_ += ms;
    // The count lets a waiting ReadInput tell that time has moved, even when no key came with it.
    wakeups_++;
    // Cleared here and not left to the program's thread: a WaitIdle straight after this call would
    // otherwise see the old true and return before the program had looked at the new time.
    idle_ = false;
    changed_.notify_all();
}

void Platform::SetClockStep(int64_t ms) {
    std::lock_guard lock(mutex_);
    clockStep_ = ms;
}

int Platform::TimedOutWaits() const {
    std::lock_guard lock(mutex_);
    return timedOutWaits_;
}

int64_t Platform::Milliseconds() const {
    std::lock_guard lock(mutex_);
    return ms_;
}

// Runs on the program's side with the lock held, so it uses Rows and not Screen, whose Settle
// would lock the mutex a second time. Once 1000 screens are kept, further ones are dropped.
void Platform::NotePauseScreen() {
    constexpr size_t kMostScreens = 1000;
    if (!pauseScreensNoted_) return;
    std::string screen = Rows();
    if (pauseScreens.size() < kMostScreens &&
        (pauseScreens.empty() || pauseScreens.back() != screen))
        pauseScreens.push_back(std::move(screen));
}

// Gives at most one event per call and returns false when a pause, a poll or a timed wait ends
// without one. Queued events come before the end of the script, so a program being stopped still
// receives all that was typed.
bool Platform::ReadInput(int timeoutMs, WaitKind kind, std::vector<InputEvent>& events) {
    std::unique_lock lock(mutex_);
    // Once the script is ended every wait ends the program, so that a loop that only
    // pauses and polls cannot keep it alive.
    if (closing_ && script_.empty()) throw ScriptEnded{};
    if (kind == WaitKind::Pause) {
        // A pause moves the clock and leaves queued keys for the next wait; a timeout of zero or
        // less adds no time.
        if (timeoutMs > 0) ms_ += timeoutMs;
        NotePauseScreen();
        return false;
    }
    auto deliver = [&] {
        events.push_back(script_.front());
        script_.pop_front();
        return true;
    };
    if (!script_.empty()) return deliver();
    // A poll neither marks the program idle nor counts as a timed-out wait.
    if (timeoutMs == 0) return false;
    // In direct use the test's own thread is the one waiting, so no key could ever arrive.
    if (!threaded_ || closing_) throw ScriptEnded{};
    // The end is a point on the virtual clock. From 1000 with a timeout of 500 it is 1500:
    // AdvanceTime(300) wakes the wait at 1300 and it goes on, and a further 200 ends it. A
    // negative timeout means no limit.
    const int64_t end = timeoutMs < 0 ? std::numeric_limits<int64_t>::max() : ms_ + timeoutMs;
    for (;;) {
        // Read afresh in each round, so that one AdvanceTime ends one sleep. The round then sets
        // idle_ again and notifies, which lets WaitIdle return when time was left.
        const uint64_t wakeups = wakeups_;
        idle_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !script_.empty() || closing_ || wakeups_ != wakeups; });
        idle_ = false;
        if (!script_.empty()) return deliver();
        if (closing_) throw ScriptEnded{};
        if (ms_ >= end) break;
    }
    ++timedOutWaits_;
    return false;
}

// The flags are set before the thread exists, so its first ReadInput already sees threaded use.
// Call Stop before a second Start: assigning over a joinable std::thread ends the process.
void Platform::Start(std::function<int()> program) {
    {
        std::lock_guard lock(mutex_);
        threaded_ = true;
        finished_ = false;
        closing_ = false;
    }
    thread_ = std::thread([this, program = std::move(program)] {
        std::optional<int> code;
        std::optional<ProgramReplaced> replaced;
        try {
            code = program();
        } catch (const ScriptEnded&) {
        } catch (const ProgramReplaced& r) {
            replaced = r;
        }
        // The results are stored under the same lock as finished_, so a test that has seen the end
        // also sees them. A program ended by ScriptEnded leaves both empty.
        std::lock_guard lock(mutex_);
        exitCode_ = code;
        replacement_ = replaced;
        finished_ = true;
        changed_.notify_all();
    });
}

// False in direct use as well, where there is no program to wait for.
bool Platform::WaitIdle() {
    std::unique_lock lock(mutex_);
    if (!threaded_) return false;
    ReleaseHeld();
    const bool done = changed_.wait_for(lock, std::chrono::seconds(20),
                                        [&] { return finished_ || (idle_ && script_.empty()); });
    return done && !finished_;
}

// Held events are released before closing_ is set, so the program takes them before its wait
// throws. The lock is dropped for the join, since the thread needs it to see closing_ and to store
// its result. closing_ stays set until the next Start.
void Platform::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (!threaded_) return;
        ReleaseHeld();
        closing_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    threaded_ = false;
}

bool Platform::Finished() const {
    std::lock_guard lock(mutex_);
    // Releases held events too, so a test that only polls Finished still gets its keys to the
    // program.
    ReleaseHeld();
    return finished_;
}

}  // namespace headless
