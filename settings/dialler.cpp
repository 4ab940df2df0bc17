#include "settings/dialler.h"

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/items.h"
#include "core/texts.h"
#include "platform/devices.h"

namespace settings {

namespace {

constexpr int kNoticeWidth = 40;
constexpr double kDialSeconds = 7;
// The modem's escape guard time after "+++": a full second that a key cannot cut
// short, or "ATH" would reach the modem as data and it would not hang up.
constexpr int kGuardTicks = 19;

// The telephone field is typed text: only what a dial string may hold reaches the
// modem, so a ";", a line end or a letter cannot start a command of its own.
std::string DialString(std::string_view number) {
    std::string dial;
    for (char c : number) {
        const char upper = core::UpperCase(c);
        const bool dialChar = (upper >= '0' && upper <= '9') ||
                              std::string_view(" -(),*#WPT").find(upper) != std::string_view::npos;
        if (dialChar) dial += upper;
    }
    return dial;
}

// Without a port that opens nothing is sent; the screens go on all the same.
class ModemLine {
  public:
    explicit ModemLine(int port) : serial_(platform::Devices().serial) {
        open_ = serial_ && serial_->Open(port == 0 ? 1 : 2);
    }
    // One output line: the command, then CR LF.
    void Send(std::string_view command) {
        if (open_) serial_->Write(std::string(command) + std::string(core::kLineEnd));
    }
    void Close() {
        if (open_) serial_->Close();
        open_ = false;
    }

  private:
    platform::SerialPort* serial_;
    bool open_ = false;
};

}  // namespace

void DialNumber(std::string_view number, int port, bool plainDial,
                const shell::MenuColourSet& colours) {
    const int frame = colours.numbers[1], item = colours.numbers[2];
    const std::string dial = DialString(number);
    ModemLine modem(port);
    console::Locate(5, 10);
    console::ShowNotice("DIALING " + dial + "...Please wait...", kNoticeWidth, frame, item);
    modem.Send((plainDial ? "atd" : "atdt") + dial + "\r");
    console::PauseSeconds(kDialSeconds);
    console::ShowNotice("", kNoticeWidth, frame, item);
    console::ShowNotice("PICK UP PHONE HANDSET... Then Press 'H' to Hang up modem and Talk.",
                        kNoticeWidth, frame, item);
    console::ReadRawKey();
    modem.Send("+++");
    console::WaitTicks(kGuardTicks);
    modem.Send("ATH\r");
    modem.Close();
    console::ShowNotice("", kNoticeWidth, frame, item);
}

}  // namespace settings
