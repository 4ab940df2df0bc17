/*
 * Ties three keys to help, calculator and memo pad; the help page is worked out when F1 is
 * pressed, from the menu position at that moment.
 */
#include "shell/hot_keys.h"

#include <cstdint>

#include "console/keys.h"
#include "platform/key_codes.h"
#include "popups/calculator.h"
#include "popups/memo_pad.h"
#include "shell/help.h"
#include "shop/main_loop.h"

namespace shell {

namespace {

namespace key = console::key;

// Must match kCreate in the main program's Column list.
constexpr int kCreateColumn = 2;
constexpr int kStartPage = 0;

void Help() {
    ShowHelp(HelpNumber(MainLoop().menuColumn, MainLoop().menuRow));
}

void Calculator() {
    popups::Calculator(4, 30, 10, 5);
}

}  // namespace

int HelpNumber(int column, int row) {
    return column == kCreateColumn && row == 0 ? kStartPage : column;
}

void ArmHotKeys() {
    console::ArmHotKey(key::F1, Help);
    console::ArmHotKey(key::F5, Calculator);
    console::ArmHotKey(key::F8, popups::MemoPad);
}

}  // namespace shell
