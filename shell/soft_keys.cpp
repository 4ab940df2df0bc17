#include "shell/soft_keys.h"

#include "console/keys.h"
#include "core/dates.h"
#include "platform/devices.h"

namespace shell {

// F2 and F3 are set here too, so that the entries of start-up (the company header
// editor) have them before the first pass.
void DefineSoftKeys() {
    console::SetSoftKey(4, "B");
    console::SetSoftKey(5, "n");
    console::SetSoftKey(6, "C");
    console::SetSoftKey(10, "@");
    RedefinePassSoftKeys();
}

void RedefinePassSoftKeys() {
    console::SetSoftKey(9, "*\r");
    console::SetSoftKey(2, core::DateText8(platform::Devices().clock->Now()) + "\r");
    console::SetSoftKey(3, "-");
}

}  // namespace shell
