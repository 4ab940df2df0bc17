#include "console/console.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "console/keys.h"
#include "console/screen_text.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/text_display.h"

namespace console {

namespace {

constexpr int kUnknown = 0;
constexpr int kDefaultPrinterTimeout = 20;   // seconds, as the BIOS sets it
constexpr int kPrinterTimeoutOffset = 1144;  // printer 1
constexpr int kDisplayControllerOffset = 1123;
constexpr int kMonochromeController = 180, kColourController = 212;

int displayCode = kUnknown;
int printerTimeout = kDefaultPrinterTimeout;

// For each tune: minus its number, the note count, then (frequency, ticks) per note.
// clang-format off
constexpr int16_t kTunes[] = {
    -1, 1, 100, 5,
    -2, 1, 200, 5,
    -3, 1, 400, 5,
    -4, 1, 800, 5,
    -5, 1, 1600, 5,
    -6, 4, 659, 1, 523, 1, 659, 1, 523, 1,
    -7, 10, 300, 1, 350, 1, 400, 1, 450, 1, 500, 1, 550, 1, 600, 1, 650, 1, 700, 1, 750, 1,
    -8, 8, 1000, 1, 1100, 1, 1200, 1, 1300, 1, 1400, 1, 1500, 1, 1600, 1, 1700, 1,
    -9, 6, 200, 1, 400, 1, 800, 1, 1600, 1, 3200, 1, 6400, 1,
    -10, 7, 220, 1, 330, 1, 440, 1, 660, 1, 880, 1, 1319, 1, 1760, 1,
};
// clang-format on

// Total ticks of a tune's notes; 0 when the table has no such tune.
int TuneTicks(int tune) {
    const std::span<const int16_t> words(kTunes);
    for (size_t at = 0; at + 1 < words.size(); at += 2 + 2 * words[at + 1]) {
        if (words[at] != -tune) continue;
        int ticks = 0;
        for (int note = 0; note < words[at + 1]; ++note) ticks += words[at + 3 + 2 * note];
        return ticks;
    }
    return 0;
}

int64_t Now() {
    return platform::Devices().clock->Milliseconds();
}

// The timer ticks 18.2 times a second: tick n starts at n x 10000 / 182 ms.
int64_t TickStart(int64_t tick) {
    return (tick * 10000 + 181) / 182;
}
int64_t TickAt(int64_t ms) {
    return ms * 182 / 10000;
}

// A wait that no key cuts short.
void WaitUntil(int64_t end) {
    for (int64_t left = end - Now(); left > 0; left = end - Now())
        platform::PumpInput(static_cast<int>(std::min<int64_t>(left, 1000)),
                            platform::WaitKind::Pause);
}

}  // namespace

void ResetConsole() {
    displayCode = kUnknown;
    printerTimeout = kDefaultPrinterTimeout;
    platform::Mouse().present = false;
    SetColour(7, 0);
    ResetTextWindow();
    Locate(1, 1);
    ClearSoftKeys();
    DisarmHotKeys();
    OnNextKey(nullptr);
}

// --- Display facts ---

// A terminal stands in for the adapter: with colours it is a VGA with a colour
// monitor, without them a monochrome adapter.
int DetectDisplay() {
    if (displayCode == kUnknown) {
        platform::Terminal* terminal = platform::Devices().terminal;
        displayCode = terminal && terminal->HasColours() ? 7 : 1;
    }
    return displayCode;
}

void VideoModeInfo(int& mode, int& page, int& pageSize, int& rows, int& columns) {
    mode = VideoMode();
    page = 0;
    pageSize = 4096;
    rows = platform::TextDisplay::kRows;
    columns = platform::TextDisplay::kColumns;
}

int VideoMode() {
    return DetectDisplay() == 1 ? 7 : 3;
}

bool IsColourDisplay(int displayCode) {
    switch (displayCode) {
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 11:
            return true;
        default:
            return false;
    }
}

// --- Sound, time, printer and system ---

void PlayTune(int tune) {
    if (!platform::Devices().clock) return;
    const int64_t start = TickAt(Now()) + 1;
    WaitUntil(TickStart(start));
    const int ticks = TuneTicks(tune);
    if (ticks == 0) return;
    if (platform::Speaker* speaker = platform::Devices().speaker) speaker->Tune(tune);
    WaitUntil(TickStart(start + ticks));
}

void WaitTicks(int ticks) {
    if (ticks <= 0 || !platform::Devices().clock) return;
    WaitUntil(Now() + TickStart(ticks));
}

// Hot keys pressed during the pause run their handlers and the pause goes on.
void PauseSeconds(double seconds) {
    if (!platform::Devices().clock || !(seconds > 0)) return;
    ShowListing();
    const int64_t end = Now() + static_cast<int64_t>(std::min(seconds, 86400.0) * 1000);
    for (;;) {
        RunHotKeys();
        const int64_t left = end - Now();
        if (left <= 0 || !platform::Keyboard().keys.empty()) return;
        platform::Pause(left);
    }
}

int PrinterReady(int port) {
    platform::Printer* printer = platform::Devices().printer;
    return port == 1 && printer && printer->Ready() ? -1 : 0;
}

// Only the two machine facts the programs read have a place here.
int PeekByte(int segment, int offset) {
    if (segment != 0) return 0;
    if (offset == kPrinterTimeoutOffset) return printerTimeout;
    if (offset == kDisplayControllerOffset)
        return VideoMode() == 7 ? kMonochromeController : kColourController;
    return 0;
}

void PokeByte(int segment, int offset, int value) {
    if (segment == 0 && offset == kPrinterTimeoutOffset) printerTimeout = value & 0xFF;
}

int DosVersion() {
    return 330;
}

}  // namespace console
