#include "shell/hot_keys.h"

#include <cstdint>

#include "console/keys.h"
#include "popups/calculator.h"
#include "popups/memo_pad.h"
#include "shell/help.h"
#include "shell/main_program.h"

namespace shell {

namespace {

constexpr int16_t kF1 = -59, kF5 = -63, kF8 = -66;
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
    console::ArmHotKey(kF1, Help);
    console::ArmHotKey(kF5, Calculator);
    console::ArmHotKey(kF8, popups::MemoPad);
}

}  // namespace shell
