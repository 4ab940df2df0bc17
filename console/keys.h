// Keys as typed entries see them: soft keys that type fixed texts, and the hot keys
// F1, F5 and F8 whose handlers run at the next step of whatever waits for input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace console {

// Soft key texts (F1..F10 = 1..10); an empty text leaves the key raw.
void SetSoftKey(int number, std::string text);
void ClearSoftKeys();
// What the soft key typed last has still to type, dropped: a field that ends at F9's
// "*" takes F9's Enter with it.
void DropSoftKeyText();

// A hot key: while armed, a press of it is taken out of the input and its handler
// runs at the next step of any key wait; the waiting operation then carries on.
// Handlers do not nest: hot keys pressed inside a handler are ignored.
void ArmHotKey(int16_t key, std::function<void()> handler);
void DisarmHotKeys();
// While held, hot keys are ignored as inside a handler (see ReadSecretLine).
void HoldHotKeys(bool held);

// Typed-entry keys (soft keys expanded): the next key code, 0 when none is waiting.
int16_t ReadTypedKeyNoWait();
// Waits for the next typed-entry key.
int16_t ReadTypedKey();
// The next typed-entry key already read from the terminal, 0 when none. Right after
// AltKeyDown (which has just read the terminal) this takes the very key whose Alt it
// saw: a key arriving in between waits for the next look instead of losing its Alt.
int16_t TakeTypedKey();

// WaitKeyOrClick with soft keys expanded: a text entry that takes clicks too.
int16_t WaitTypedKeyOrClick(int& row, int& column);

// A key code with a-z made A-Z, for answers taken in either case.
int16_t UpperCaseKey(int16_t code);

// Raw key codes (no soft keys): the next one, waiting for it / 0 when none.
int16_t ReadRawKey();
int16_t ReadRawKeyNoWait();

// A key code as a key text: one character for 1..255, character 0 and the scan code
// for a key without a character, empty for none (0) or a mouse button.
std::string KeyText(int16_t code);
// The key code of a key text, 0 for an empty one.
int16_t KeyCode(std::string_view text);

// Runs pending hot-key handlers; every wait for a key calls it.
void RunHotKeys();

// The action runs once, when the next key is taken from the keyboard (a message that
// lasts until the next key takes itself away). An action still waiting runs first, so
// an empty one only runs that one early.
void OnNextKey(std::function<void()> action);

}  // namespace console
