/*
 * Moves terminal events into one keyboard buffer and one mouse state that the whole program
 * shares. PumpInput is the path in: it shows the display, reads a batch of events and files each
 * through FileEvent; Pause and AltHeld are built on it and then look at the buffer. Showing and
 * looking are both held to one 40 ms interval, so a long run can ask often at little cost.
 */
#include "platform/input.h"

#include <algorithm>
#include <vector>

#include "platform/text_display.h"

namespace platform {

namespace {

// A look at the keyboard without waiting (a long run checks for P or Esc between its
// records) shows the display at most this often, and a long run looks at most this
// often; a wait always shows it.
constexpr int64_t kLookMs = 40;

KeyboardBuffer keyboard;
MouseDriver mouse;
uint32_t burst = 0;
int64_t lastShown = 0;
bool shownOnce = false;

int ButtonSlot(int button) {
    return button == 1 ? 0 : button == 2 ? 1 : 2;
}

void FileKey(const InputEvent& event) {
    // With the buffer full the new key is dropped; the keys already waiting keep their order.
    if (static_cast<int>(keyboard.keys.size()) >= KeyboardBuffer::kCapacity) return;
    keyboard.keys.push_back({event.key, event.alt, burst});
}

void FileMouse(const InputEvent& event) {
    // Cells are 1-based and mouse units 0-based: column 3 gives x = 16.
    mouse.x = (event.column - 1) * 8;
    mouse.y = (event.row - 1) * 8;
    if (event.kind == InputEvent::Kind::MousePress) {
        int slot = ButtonSlot(event.button);
        mouse.buttons |= event.button;
        mouse.presses[slot]++;
        mouse.pressX[slot] = mouse.x;
        mouse.pressY[slot] = mouse.y;
    } else if (event.kind == InputEvent::Kind::MouseRelease) {
        mouse.buttons &= ~event.button;
    }
}

int64_t Now() {
    Clock* clock = Devices().clock;
    return clock ? clock->Milliseconds() : 0;
}

bool LookShows() {
    return !Devices().clock || !shownOnce || Now() - lastShown >= kLookMs;
}

void ShowDisplay(Terminal& terminal, int timeoutMs) {
    if (timeoutMs == 0 && !LookShows()) return;
    terminal.Show(Display());
    lastShown = Now();
    shownOnce = true;
}

}  // namespace

KeyboardBuffer& Keyboard() {
    return keyboard;
}
MouseDriver& Mouse() {
    return mouse;
}

void FileEvent(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Key:
            FileKey(event);
            break;
        case InputEvent::Kind::Resize:
            break;
        default:
            FileMouse(event);
            break;
    }
}

bool PumpInput(int timeoutMs, WaitKind kind) {
    Terminal* terminal = Devices().terminal;
    if (!terminal) return false;
    ShowDisplay(*terminal, timeoutMs);
    std::vector<InputEvent> events;
    if (!terminal->ReadInput(timeoutMs, kind, events)) return false;
    // Counted once per successful read, before filing, so that all keys of one read carry the same
    // number.
    ++burst;
    for (const InputEvent& event : events) FileEvent(event);
    return !events.empty();
}

bool LookShowsDisplay() {
    return Devices().terminal && LookShows();
}

bool LookDue(KeyLooks& looks) {
    if (!Devices().clock) return true;
    const int64_t now = Now();
    if (now < looks.next) return false;
    // Counted from this look, not from when it was due: a look at 95 ms sets the next to 135 ms.
    looks.next = now + kLookMs;
    return true;
}

bool Pause(int64_t ms) {
    Clock* clock = Devices().clock;
    if (!clock) return false;
    const int64_t end = clock->Milliseconds() + ms;
    for (;;) {
        if (!keyboard.keys.empty()) return true;
        const int64_t left = end - clock->Milliseconds();
        if (left <= 0) return false;
        // Waits of at most a second keep the cast to int in range; the loop measures what is left
        // again.
        PumpInput(static_cast<int>(std::min<int64_t>(left, 1000)), WaitKind::Pause);
    }
}

bool AltHeld() {
    PumpInput(0, WaitKind::User);
    return !keyboard.keys.empty() && keyboard.keys.front().alt;
}

void ResetInput() {
    keyboard = KeyboardBuffer{};
    mouse = MouseDriver{};
    shownOnce = false;
}

}  // namespace platform
