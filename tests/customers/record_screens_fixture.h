// The look-up and record-entry screens as a user meets them: the real main program
// on its own thread over a small prepared data folder, driven key by key.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers.h"
#include "customers/customer_index.h"
#include "customers/look_up.h"
#include "customers/record_entry.h"
#include "customers/record_file.h"
#include "shell/main_program.h"
#include "shop/field_headings.h"
#include "shop/main_loop.h"
#include "shop/settings_files.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace customers {

using headless::Customer;
using headless::Fields;
using headless::RecordImage;

// A customer field of a 768-byte record, trailing blanks removed.
inline std::string FieldOf(const std::string& record, int field) {
    int offset = 0;
    for (int i = 1; i < field; ++i) offset += kFieldWidths[i];
    std::string text = record.substr(offset, kFieldWidths[field]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

inline std::string Deleted() {
    return headless::DeletedRecord();
}

// The screens' program-wide state as a fresh run has it, for the tests that call
// the display or the record form directly: default tax rate 0.06, default headings.
inline void ResetRecordScreens() {
    shell::ConnectFloors();
    LookUpModes() = LookUpState{};
    ResetRecordEntry();
    shell::ResetSettings();
    shell::ProgramSettings().defaultTaxRate = "0.06";
    LoadFieldHeadings();
}

class RecordScreens : public ::testing::Test {
  protected:
    static constexpr const char* kCode = "482";

    void TearDown() override { platform.Stop(); }

    // Settings files that start-up reads without a message, and the records.
    void Prepare(const std::vector<std::string>& records) {
        headless::PrepareDataFolder(folder, records);
    }

    // The program up to its main menu.
    void Start() {
        platform.Start([] { return shell::RunMainProgram({}); });
        Idle();  // title screen
        platform.Key(headless::key::Enter);
        Idle();  // welcome screen
        platform.Key(headless::key::Enter);
        Idle();
    }

    void Idle() { ASSERT_TRUE(platform.WaitIdle()) << platform.Screen(); }

    // Row 1.. of a pull-down of the main menu, by the hot letter of its title.
    void Menu(char letter, int row) {
        platform.AltKey(letter);
        for (int r = 1; r < row; ++r) platform.Key(headless::key::Down);
        platform.Key(headless::key::Enter);
        Idle();
    }

    // Keys typed, then the program left to wait again.
    void Keys(std::string_view text) {
        platform.Type(text);
        Idle();
    }
    void Key(int16_t key) {
        platform.Key(key);
        Idle();
    }
    void Code(const std::string& code) {
        platform.Type(code);
        Key(headless::key::Enter);
    }

    // A name or number at the prompt of Look-up row 1 or 2.
    void LookFor(int mode, const std::string& entry) {
        Menu('L', mode);
        platform.Type(entry);
        Key(headless::key::Enter);
    }

    bool Shows(std::string_view text) const {
        return platform.Screen().find(text) != std::string::npos;
    }
    bool Paused(std::string_view text) const {
        for (const std::string& screen : platform.pauseScreens)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
    // The number of the record on display, -1 when none is.
    int Displayed() const {
        if (platform.Text(2, 33, 8) != "RECORD #") return -1;
        return static_cast<int>(core::TextToNumber(platform.Text(2, 41, 7)));
    }
    bool AtMainMenu() const { return Shows("To start the menu, <CRSR>"); }

    std::string OnDisk(int recordNumber) const {
        return folder.Read("record.dta").substr((recordNumber - 1) * kRecordLength, kRecordLength);
    }
    std::string FieldOnDisk(int recordNumber, int field) const {
        return FieldOf(OnDisk(recordNumber), field);
    }
    std::string TopOnDisk() const { return folder.Read("toprec.dta"); }

    headless::WorkFolder folder;
    headless::Platform platform;
};

}  // namespace customers
