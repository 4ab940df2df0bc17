// Function keys that type fixed texts into typed entries.
#pragma once

namespace shell {

// At start-up: F4 "B", F5 "n", F6 "C", F10 "@", and those of every pass.
void DefineSoftKeys();
// On every main-loop pass: F2 today's date "mm-dd-yy" and Enter, F3 "-", F9 "*" and Enter.
void RedefinePassSoftKeys();

}  // namespace shell
