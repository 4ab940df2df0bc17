// A fresh headless screen, keyboard and mouse for every console test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/input.h"
#include "platform/text_display.h"
#include "support/headless.h"

namespace console {

class ConsoleTest : public ::testing::Test {
  protected:
    // Files the next scripted events into the keyboard buffer and the mouse state
    // now, as if they had arrived before the operation under test begins.
    static void Arrive(int events = 1) {
        for (int i = 0; i < events; ++i) platform::PumpInput(0, platform::WaitKind::User);
    }

    static int64_t Now() { return platform::Devices().clock->Milliseconds(); }

    headless::Platform platform;
};

}  // namespace console
