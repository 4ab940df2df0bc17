#include "platform/real_devices.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/durable_files.h"
#include "platform/pdf_printer.h"
#include "platform/terminal_ncurses.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// A setting from the environment, or the fallback when it is missing or empty.
std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Whether the program a shell command starts with can be found.
bool CommandFound(std::string_view command) {
    const size_t start = command.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    command.remove_prefix(start);
    const std::string program(command.substr(0, command.find_first_of(" \t;|&<>")));
    if (program.find('/') != std::string::npos) return IsExecutableFile(program);
    const std::string path = Setting("PATH", "/usr/bin:/bin");
    for (size_t at = 0; at <= path.size();) {
        const size_t end = std::min(path.find(':', at), path.size());
        const std::string folder = end > at ? path.substr(at, end - at) : ".";
        if (IsExecutableFile(folder + "/" + program)) return true;
        at = end + 1;
    }
    return false;
}

// A file can be opened for appending: it is writable, or it can be created.
bool CanAppend(const std::string& path) {
    std::error_code error;
    if (fs::exists(path, error))
        return !fs::is_directory(path, error) && access(path.c_str(), W_OK) == 0;
    const fs::path folder = fs::path(path).parent_path();
    return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

constexpr std::string_view kPdfPrefix = "pdf:";

// The folder of a "pdf:folder" destination; empty for any other destination.
std::string PdfFolder(const std::string& destination) {
    if (!destination.starts_with(kPdfPrefix)) return "";
    const std::string folder = destination.substr(kPdfPrefix.size());
    return folder.empty() ? "." : folder;
}

// The folder takes new files, and the pages have their font.
bool CanWritePdf(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0 &&
           access(kPdfFont, R_OK) == 0;
}

// A job started in the same second as an earlier one of its name gets a number.
std::string UnusedPdfPath(const std::string& folder, const std::string& job,
                          const core::CivilTime& start) {
    std::error_code error;
    std::string path = folder + "/" + PdfFileName(job, start);
    for (int copy = 2; fs::exists(path, error); ++copy)
        path = folder + "/" + PdfFileName(job + "-" + std::to_string(copy), start);
    return path;
}

int64_t MemAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    int64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:") return kilobytes * 1024;
    }
    return int64_t(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

// Holds SIGPIPE back while writing into a spool command that may have ended: the
// write then fails with EPIPE instead of ending the program.
class QuietPipe {
  public:
    QuietPipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigpending(&pending_);
        pthread_sigmask(SIG_BLOCK, &pipe, &old_);
    }
    ~QuietPipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        const timespec now{};
        if (!sigismember(&pending_, SIGPIPE)) sigtimedwait(&pipe, nullptr, &now);
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    QuietPipe(const QuietPipe&) = delete;
    QuietPipe& operator=(const QuietPipe&) = delete;

  private:
    sigset_t old_;
    sigset_t pending_;
};

// The folder of the running program, from /proc/self/exe.
std::string ProgramFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

// Only plain names of programs beside this one.
bool IsProgramName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Why the terminal TERM names cannot show the screen; empty when it can.
std::string UnfitTerminal() {
    const std::string type = Setting("TERM", "");
    switch (FitOfTerminal(STDOUT_FILENO, nullptr)) {
        case TerminalFit::Fit:
            return "";
        case TerminalFit::NoCursorMoves:
            return "TERM=" + type + " cannot";
        case TerminalFit::Unknown:
            break;
    }
    return type.empty() ? "TERM is not set" : "TERM=" + type + " is unknown";
}

}  // namespace

// --- clock and speaker ---

core::CivilTime SystemClock::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

int SystemClock::MillisecondsIntoSecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
                            1000);
}

int64_t SystemClock::Milliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BellSpeaker::Tune(int number) {
    if (number >= 1 && number <= 10 && Devices().terminal) Devices().terminal->Bell();
}

// --- printer ---

SpoolPrinter::~SpoolPrinter() {
    EndJob();
}

bool SpoolPrinter::Ready() {
    if (job_ || pdfJob_) return true;
    const std::string destination = Setting("ORVANE_PRINTER", "lpt1.prn");
    if (destination[0] == '|') return !pipeFailed_ || CommandFound(destination.substr(1));
    if (const std::string folder = PdfFolder(destination); !folder.empty())
        return CanWritePdf(folder);
    return CanAppend(destination);
}

void SpoolPrinter::NameJob(std::string_view name) {
    jobName_ = name;
}

bool SpoolPrinter::StartJob() {
    const std::string destination = Setting("ORVANE_PRINTER", "lpt1.prn");
    pdfFolder_ = PdfFolder(destination);
    if (!pdfFolder_.empty()) {
        if (!CanWritePdf(pdfFolder_)) return false;
        pdfJob_ = true;
        pdfStart_ = Devices().clock ? Devices().clock->Now() : SystemClock().Now();
        return true;
    }
    pipe_ = destination[0] == '|';
    job_ = pipe_ ? popen(destination.c_str() + 1, "we") : std::fopen(destination.c_str(), "abe");
    if (pipe_) pipeFailed_ = !job_;  // a new job starts with a clean record
    return job_ != nullptr;
}

bool SpoolPrinter::Write(std::string_view bytes) {
    if (!job_ && !pdfJob_ && !StartJob()) return false;
    if (pdfJob_) {
        pdfBytes_.append(bytes);
        return true;
    }
    // Only a spool command can end before its job; a file takes the write or fails it.
    std::optional<QuietPipe> quiet;
    if (pipe_) quiet.emplace();
    // Flushed at once: a job is never half in a buffer when the program ends.
    if (std::fwrite(bytes.data(), 1, bytes.size(), job_) == bytes.size() &&
        std::fflush(job_) == 0) {
        return true;
    }
    if (pipe_) pipeFailed_ = true;
    return false;
}

bool SpoolPrinter::EndJob() {
    if (pdfJob_) return EndPdfJob();
    jobName_.clear();
    if (!job_) return true;
    bool delivered = true;
    if (pipe_) {
        const int status = pclose(job_);
        pipeFailed_ = pipeFailed_ || status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        delivered = !pipeFailed_;
    } else {
        delivered = std::fclose(job_) == 0;
    }
    job_ = nullptr;
    return delivered;
}

// A job that put nothing on paper leaves no file.
bool SpoolPrinter::EndPdfJob() {
    const std::vector<PrintedPage> pages = LayOutPages(pdfBytes_);
    const std::string job = jobName_.empty() ? "print" : jobName_;
    pdfJob_ = false;
    pdfBytes_.clear();
    jobName_.clear();
    if (pages.empty()) return true;
    std::string pdf;
    return RenderPdf(pages, job, pdfStart_, pdf) &&
           core::ReplaceFile(UnusedPdfPath(pdfFolder_, job, pdfStart_), pdf);
}

// --- serial ports ---

TtySerialPort::~TtySerialPort() {
    Close();
}

bool TtySerialPort::Open(int port) {
    Close();
    if (port != 1 && port != 2) return false;
    const std::string path =
        port == 1 ? Setting("ORVANE_COM1", "/dev/ttyS0") : Setting("ORVANE_COM2", "/dev/ttyS1");
    // Without blocking on a modem's carrier; writes then wait as usual.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    termios modes{};
    if (isatty(fd) && tcgetattr(fd, &modes) == 0) {
        cfmakeraw(&modes);
        modes.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        modes.c_cflag |= CS8 | CLOCAL | CREAD;
        cfsetispeed(&modes, B9600);
        cfsetospeed(&modes, B9600);
        tcsetattr(fd, TCSANOW, &modes);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

bool TtySerialPort::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

void TtySerialPort::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// --- machine ---

int64_t LinuxMachine::FreeMemory() {
    if (const char* setting = std::getenv("ORVANE_FREE_MEMORY")) {
        char* end = nullptr;
        errno = 0;
        const long long bytes = std::strtoll(setting, &end, 10);
        if (end != setting && *end == '\0' && errno == 0 && bytes >= 0) {
            return std::min<int64_t>(bytes, kMaxFreeMemory);
        }
    }
    return std::min(MemAvailable(), kMaxFreeMemory);
}

bool LinuxMachine::ProgramExists(std::string_view name) {
    return IsProgramName(name) && IsExecutableFile(ProgramFolder() + "/" + std::string(name));
}

bool LinuxMachine::StartProgram(std::string_view name, const std::vector<std::string>& args) {
    if (!ProgramExists(name)) return false;
    std::vector<std::string> words{ProgramFolder() + "/" + std::string(name)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const DeviceSet& devices = Devices();
    if (devices.printer) devices.printer->EndJob();
    if (devices.terminal) devices.terminal->Restore();
    std::fflush(nullptr);
    execv(argv[0], argv.data());
    // Still here: the terminal takes up curses mode again at its next use.
    return false;
}

// --- installation ---

namespace {

struct RealDevices {
    SystemClock clock;
    BellSpeaker speaker;
    SpoolPrinter printer;
    TtySerialPort serial;
    LinuxMachine machine;
};

RealDevices& Real() {
    static RealDevices devices;
    return devices;
}

}  // namespace

void InstallRealDevices() {
    // A write past the file-size limit (ulimit -f) fails with EFBIG, as on a full disk,
    // and is told as a failed save instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Decided before the terminal is set up: it would write its escape sequences into
    // whatever standard output is.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: needs a terminal: standard input and output must be one.\n",
                     program_invocation_short_name);
        std::exit(2);
    }
    // The terminal's character set comes from the locale; numbers keep the C form
    // in which the data files hold them.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    if (const std::string unfit = UnfitTerminal(); !unfit.empty()) {
        std::fprintf(stderr, "%s: needs a terminal that can move the cursor, and %s.\n",
                     program_invocation_short_name, unfit.c_str());
        std::exit(2);
    }
    static NcursesTerminal terminal(stdout, stdin, nullptr);
    if (!terminal.Started()) {
        std::fprintf(stderr, "%s: the terminal TERM=%s cannot be used.\n",
                     program_invocation_short_name, Setting("TERM", "").c_str());
        std::exit(2);
    }
    terminal.GuardProcess();
    Install({&terminal, &Real().clock, &Real().speaker, &Real().printer, &Real().serial,
             &Real().machine});
}

void InstallDevicesWithoutTerminal() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::setlocale(LC_NUMERIC, "C");
    Install({nullptr, &Real().clock, &Real().speaker, &Real().printer, &Real().serial,
             &Real().machine});
}

}  // namespace platform
