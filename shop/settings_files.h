// The program-wide settings and their small files in the working directory. Each
// file is read once at start-up with a default (and mostly a message) when it is
// missing; the editors change the value in memory and rewrite the file at once.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace shell {

// The default security code: ORVANE_DEFAULT_CODE when set and not empty, else the
// shipped code.
std::string DefaultSecurityCode();

struct Settings {
    std::array<std::string, 5> companyHeader;  // lines 1..4; [0] unused
    int screenColour = 9;                      // the main screen's fill attribute
    std::string defaultTaxRate;                // a decimal fraction as text, "0.06"
    std::string closingRemark;                 // empty: invoices print their default
    int pageLength = 66;                       // lines, 6 per inch
    int hpLaser = 0;                           // -1 = a Hewlett Packard laser printer
    // The plain default or legacy code, or an Argon2id hash text ("$argon2id$...");
    // typed codes are checked only through SecurityCodeMatches.
    std::string securityCode = DefaultSecurityCode();
    bool menuSound = true;
};

Settings& ProgramSettings();
// Back to the values every start begins with.
void ResetSettings();

inline const std::string kTaxRateFile = "taxdef.dat";

// Start-up's loads, in the order start-up calls them.
void LoadSecurityCode();  // an empty stored code gives the default code
void LoadPageSize();      // a page length of 0 gives 66
void LoadClosingRemark();
void LoadScreenColour();
void LoadCompanyHeader();  // runs the company header editor when "cohead.dta" is missing
void LoadDefaultTaxRate();
// The settings files read again as another program left them, in silence: a file
// that is missing keeps the value this program holds.
void ReloadSettings();

// One writer per file; each replaces the whole file from the value in memory and
// tells whether it is on the disk (a failure leaves the file as it was).
bool SaveCompanyHeader();
bool SaveClosingRemark();
// Both also become the settings; a length of 0 is stored as such and is 66 in
// memory, as the next start makes it.
bool SavePageSize(int pageLength, int hpLaser);
bool SaveScreenColour(int colour);        // also becomes the screen colour
bool SaveTaxRate(std::string_view rate);  // leading blanks removed, also in memory
bool SaveFieldHeadings();                 // all 43, one line each, in order
// " Settings could not be saved - the file is unchanged. " on row 24, with a pause.
void ShowSettingsNotSaved();

// Whether a typed line is the security code (case and blanks count).
bool SecurityCodeMatches(std::string_view typed);
// The Util menu's security code editor: asks for the current code, then the new one.
void ChangeSecurityCode();

}  // namespace shell
