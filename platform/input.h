// The keyboard buffer and the mouse driver's state, fed from the terminal's events.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>

#include "platform/devices.h"

namespace platform {

struct KeyboardBuffer {
    // A terminal delivers typed-ahead and pasted text in one read, so the buffer holds
    // far more than the 15 keys a PC's did; KeysWaiting still counts up to 15.
    static constexpr int kCapacity = 4096;
    static constexpr int kCountedKeys = 15;
    struct Entry {
        int16_t key;
        bool alt;
        // The terminal read the key came in: keys pasted or typed in one burst arrive
        // in one read, and a wait keeps the rest of the burst it took a key from.
        uint32_t burst = 0;
    };
    std::deque<Entry> keys;
};

// Mouse units: 8 per character cell, (0, 0) at the top left cell.
struct MouseDriver {
    bool present = false;  // set by MouseReset when the terminal reports a mouse
    int x = 0;
    int y = 0;
    int buttons = 0;      // held down: 1 left, 2 right, 4 middle
    int presses[3] = {};  // per button (left, right, middle) since the last query
    int pressX[3] = {};
    int pressY[3] = {};
};

KeyboardBuffer& Keyboard();
MouseDriver& Mouse();

// PumpInput's timeout of a wait that sleeps until the terminal has input (a key, the
// mouse, a resize) or a signal ends it.
constexpr int kUntilInput = -1;

// Shows the display, then waits up to timeoutMs (0: only what is there, -1: until
// something arrives) for terminal input and files it into the keyboard buffer and
// the mouse state. Returns true when anything arrived. A look (timeoutMs 0) shows the
// display only when the last showing is 40 ms old.
bool PumpInput(int timeoutMs, WaitKind kind);
// Whether a look now would show the display: the one rule for when a long run draws
// what it has held back (console::ListLine, the held records of the search and sort
// listings, a progress line).
bool LookShowsDisplay();

// The keyboard look between the records of a long run (P, Esc): the first at once,
// then one at least 40 ms after the one before, on the clock, the rule by which a
// look shows the display. A look costs the terminal a system call, a record a few
// microseconds.
struct KeyLooks {
    int64_t next = std::numeric_limits<int64_t>::min();
};
// Whether the run looks now; true every time without a clock.
bool LookDue(KeyLooks& looks);

// Waits a timed pause of ms milliseconds on the clock; a key ends it early (the key
// stays in the buffer). Returns true when a key ended it.
bool Pause(int64_t ms);

// Alt approximation: a terminal reports no Alt state. Alt counts as held while the
// key at the head of the buffer came with Alt, that is during the pass in which an
// Alt+key arrives; at the next pass it counts as released.
bool AltHeld();

// Applies one event to the buffer and the mouse state (exposed for the decoders' tests).
void FileEvent(const InputEvent& event);

// Starts every run of a program with an empty buffer and a reset mouse.
void ResetInput();

}  // namespace platform
