// The keyboard as the programs read it: raw key codes, the uniform wait for a key or
// a click, soft keys that type their texts into typed entries, and hot keys whose
// handlers run wherever the program next looks at the keyboard.
#include "console/keys.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/screen_text.h"
#include "core/texts.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"

namespace console {

namespace {

constexpr int kSoftKeys = 10;
constexpr int kCellUnits = 8;  // mouse units per character cell, both ways

std::string softKeys[kSoftKeys + 1];  // F1..F10 = 1..10
std::string softText;                 // what is left of the soft key typed last
std::map<int16_t, std::function<void()>> hotKeys;
bool inHandler = false;
bool hotKeysHeld = false;
std::function<void()> nextKeyAction;

std::deque<platform::KeyboardBuffer::Entry>& Buffer() {
    return platform::Keyboard().keys;
}

uint32_t takenBurst = 0;  // the terminal read of the key taken last

int16_t TakeFirstKey() {
    const int16_t key = Buffer().front().key;
    takenBurst = Buffer().front().burst;
    Buffer().pop_front();
    // Keys typed in a hot key's tool are not the interrupted screen's next key.
    if (nextKeyAction && !inHandler) std::exchange(nextKeyAction, nullptr)();
    return key;
}

// Keys that were waiting before the program asked are dropped; the rest of a burst
// that the program is already taking keys from (a paste, fast typing that the
// terminal delivered in one read) is what the user typed for this wait.
void DiscardTypeAhead() {
    std::erase_if(Buffer(), [](const auto& entry) { return entry.burst != takenBurst; });
}

// The handler may print and move the cursor; the interrupted operation finds its
// cursor and colour as it left them, and no count of the clicks the tool took.
class HandlerScope {
  public:
    HandlerScope()
        : row_(platform::Display().cursorRow),
          column_(platform::Display().cursorColumn),
          visible_(platform::Display().cursorVisible),
          block_(platform::Display().blockCursor),
          colour_(CurrentColour()) {
        inHandler = true;
    }
    ~HandlerScope() {
        platform::TextDisplay& display = platform::Display();
        display.cursorRow = row_;
        display.cursorColumn = column_;
        display.cursorVisible = visible_;
        display.blockCursor = block_;
        SetColour((colour_ & 15) + (colour_ & 128 ? 16 : 0), (colour_ >> 4) & 7);
        platform::MouseDriver& mouse = platform::Mouse();
        std::fill(std::begin(mouse.presses), std::end(mouse.presses), 0);
        inHandler = false;
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

  private:
    int row_, column_;
    bool visible_, block_;
    int colour_;
};

// Takes every armed hot key out of the buffer and runs its handler (inside a
// handler they are dropped). True when a handler ran.
bool TakeHotKeys() {
    bool ran = false;
    auto& keys = Buffer();
    for (auto at = keys.begin(); at != keys.end();) {
        const auto hot = hotKeys.find(at->key);
        if (hot == hotKeys.end()) {
            ++at;
            continue;
        }
        keys.erase(at);
        if (!inHandler && !hotKeysHeld) {
            const std::function<void()> handler = hot->second;  // it may re-arm itself
            HandlerScope scope;
            handler();
            ran = true;
        }
        at = keys.begin();
    }
    return ran;
}

// Wait for a key; Look at the terminal once; take only what was Taken from it before.
enum class Read { Wait, Look, Taken };

// A listing's held lines are drawn before a wait, before a look that shows the screen
// and before a key seen is handled.
int16_t TakeRawKey(Read read) {
    if (read == Read::Look) {
        if (platform::LookShowsDisplay()) ShowListing();
        platform::PumpInput(0, platform::WaitKind::User);
    }
    if (read == Read::Wait || !Buffer().empty()) ShowListing();
    for (;;) {
        TakeHotKeys();
        if (!Buffer().empty()) return TakeFirstKey();
        if (read != Read::Wait) return 0;
        platform::PumpInput(platform::kUntilInput, platform::WaitKind::User);
    }
}

int16_t NextSoftCharacter() {
    const auto c = static_cast<unsigned char>(softText.front());
    softText.erase(0, 1);
    return c;
}

// A function key with a soft text starts typing it.
int16_t Typed(int16_t key) {
    if (key > key::F1 || key < key::F10) return key;
    const std::string& text = softKeys[key::F1 - key + 1];
    if (text.empty()) return key;
    softText = text;
    return NextSoftCharacter();
}

// The one button pressed since the presses were counted: the one held down now, or,
// for a click quicker than one read, the one pressed and already released. -1 for
// none, and for several.
int ClickedSlot(const platform::MouseDriver& mouse, const int (&counted)[3]) {
    switch (mouse.buttons) {
        case 0:
            break;
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        default:
            return -1;
    }
    int slot = -1;
    for (int s = 0; s < 3; ++s) {
        if (mouse.presses[s] == counted[s]) continue;
        if (slot != -1) return -1;
        slot = s;
    }
    return slot;
}

void CountPresses(const platform::MouseDriver& mouse, int (&counted)[3]) {
    std::copy(std::begin(mouse.presses), std::end(mouse.presses), std::begin(counted));
}

}  // namespace

// --- Soft keys and hot keys ---

void SetSoftKey(int number, std::string text) {
    if (number >= 1 && number <= kSoftKeys) softKeys[number] = std::move(text);
}

void ClearSoftKeys() {
    for (std::string& text : softKeys) text.clear();
    softText.clear();
}

void DropSoftKeyText() {
    softText.clear();
}

void ArmHotKey(int16_t key, std::function<void()> handler) {
    if (handler)
        hotKeys[key] = std::move(handler);
    else
        hotKeys.erase(key);
}

void DisarmHotKeys() {
    hotKeys.clear();
}

void HoldHotKeys(bool held) {
    hotKeysHeld = held;
}

void RunHotKeys() {
    TakeHotKeys();
}

void OnNextKey(std::function<void()> action) {
    if (nextKeyAction) std::exchange(nextKeyAction, nullptr)();
    nextKeyAction = std::move(action);
}

// --- Reading keys ---

int16_t ReadTypedKeyNoWait() {
    if (!softText.empty()) return NextSoftCharacter();
    return Typed(TakeRawKey(Read::Look));
}

int16_t ReadTypedKey() {
    if (!softText.empty()) return NextSoftCharacter();
    return Typed(TakeRawKey(Read::Wait));
}

int16_t UpperCaseKey(int16_t code) {
    return code > 0 && code < 256 ? core::UpperCase(static_cast<char>(code)) : code;
}

int16_t TakeTypedKey() {
    if (!softText.empty()) return NextSoftCharacter();
    return Typed(TakeRawKey(Read::Taken));
}

int16_t ReadRawKey() {
    return TakeRawKey(Read::Wait);
}

int16_t ReadRawKeyNoWait() {
    return TakeRawKey(Read::Look);
}

int16_t WaitTypedKeyOrClick(int& row, int& column) {
    if (!softText.empty()) return NextSoftCharacter();
    return Typed(WaitKeyOrClick(row, column));
}

// No type-ahead survives (see DiscardTypeAhead), and a button already held when the wait begins is
// never reported: presses count only once all buttons were seen up. A handler of a hot key may have
// used the mouse, so after one the wait for release starts over.
int16_t WaitKeyOrClick(int& row, int& column) {
    ShowListing();
    TakeHotKeys();
    DiscardTypeAhead();
    platform::MouseDriver& mouse = platform::Mouse();
    bool watching = false;
    int counted[3] = {};
    for (;;) {
        if (TakeHotKeys()) watching = false;
        if (!Buffer().empty()) return TakeFirstKey();
        if (MousePresent() && !watching && mouse.buttons == 0) {
            watching = true;
            CountPresses(mouse, counted);
        }
        if (watching) {
            const int slot = ClickedSlot(mouse, counted);
            if (slot >= 0) {
                const bool held = mouse.buttons != 0;
                row = (held ? mouse.y : mouse.pressY[slot]) / kCellUnits + 1;
                column = (held ? mouse.x : mouse.pressX[slot]) / kCellUnits + 1;
                return static_cast<int16_t>(key::LeftButton + slot);
            }
            CountPresses(mouse, counted);
        }
        platform::PumpInput(platform::kUntilInput, platform::WaitKind::User);
    }
}

int16_t PeekKey() {
    platform::PumpInput(0, platform::WaitKind::User);
    TakeHotKeys();
    return Buffer().empty() ? 0 : Buffer().front().key;
}

int KeysWaiting() {
    platform::PumpInput(0, platform::WaitKind::User);
    TakeHotKeys();
    return std::min(static_cast<int>(Buffer().size()), platform::KeyboardBuffer::kCountedKeys);
}

int AltKeyDown() {
    return platform::AltHeld() ? -1 : 0;
}

std::string KeyText(int16_t code) {
    if (code > 0 && code <= 255) return std::string(1, static_cast<char>(code));
    if (code < 0) return std::string{'\0', static_cast<char>(-code)};
    return std::string();
}

int16_t KeyCode(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == '\0' && text.size() > 1)
        return static_cast<int16_t>(-static_cast<unsigned char>(text[1]));
    return static_cast<unsigned char>(text[0]);
}

}  // namespace console
