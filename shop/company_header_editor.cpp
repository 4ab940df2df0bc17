/*
 * Lets the user retype all four company header lines or change them one at a time. The lines are
 * edited in place in the shared settings, so an entry counts for the rest of the run as soon as it
 * is read and there is no way back to the old text. Every way out of the two editing modes leads
 * to the one save at the end of EditCompanyHeader.
 */
#include "shop/company_header_editor.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/numbers.h"
#include "shop/settings_files.h"

namespace settings {

namespace {

using HeaderLines = std::array<std::string, 5>;

constexpr std::string_view kLineLabels[] = {
    "Company Name             - Line 1",
    "Company Street Address   - Line 2",
    "Company City, State, Zip - Line 3",
    "Company Telephone Number - Line 4",
};

std::string Numbered(std::string_view text, int number) {
    return std::string(text) + core::PrintedNumber(number);
}

// One key as typed, upper-cased; 0 for a key without a character.
char ReadKeyUpper() {
    // The range check drops keys with codes outside one byte and keeps the argument within what
    // toupper accepts.
    const int16_t key = console::ReadTypedKey();
    return key > 0 && key < 256 ? static_cast<char>(std::toupper(key)) : '\0';
}

void EnterNewHeader(HeaderLines& header) {
    for (std::string_view label : kLineLabels) console::PrintLine(label);
    for (int line = 1; line <= 4; ++line) {
        console::PrintLine();
        console::PrintLine(Numbered("Enter Your Company Header Line ", line));
        // The line read replaces the old one without a comparison; element 0 of the array stays
        // unused.
        header[line] = console::ReadLine();
    }
}

void EditHeaderLines(HeaderLines& header) {
    console::ClearScreen();
    for (int line = 1; line <= 4; ++line) {
        console::PrintLine(Numbered("LINE ", line) + ":" + header[line]);
    }
    for (;;) {
        console::PrintLine();
        console::PrintLine("Which line to edit?  (1 to 4) or Press <Enter> for main menu");
        const char key = ReadKeyUpper();
        if (key < '1' || key > '4') return;
        const int line = key - '0';
        console::PrintLine(Numbered("CURRENT LINE# ", line) + header[line]);
        console::PrintLine();
        console::PrintLine("Ok... Type in new line and press <Enter>");
        header[line] = console::ReadLine();
        console::PrintLine();
        console::Print(" Change Another? ");
        int answer = 0;
        console::YesNoPrompt(answer);
        // Only -1 goes round again; the answer starts at 0, so a prompt that leaves it alone ends
        // the editing.
        if (answer != -1) return;
    }
}

}  // namespace

void EditCompanyHeader() {
    HeaderLines& header = shell::ProgramSettings().companyHeader;
    console::ClearScreen();
    for (int line = 1; line <= 4; ++line) console::PrintLine(header[line]);
    console::PrintLine();
    console::ShowCentred(" (E)dit or (N)ew Co. header?  (Press 'E' or 'N') ", 15, 12);
    console::ShowCentred(" Press <Esc> for main menu. ", 15, 14);
    console::Locate(15, 1);
    const char choice = ReadKeyUpper();
    if (choice == 'N') EnterNewHeader(header);
    if (choice == 'E') EditHeaderLines(header);
    // Reached after <Esc> or any other key too. At start-up this creates the missing file even
    // when nothing was typed, so the next start does not open the editor again.
    if (!shell::SaveCompanyHeader()) shell::ShowSettingsNotSaved();
}

}  // namespace settings
