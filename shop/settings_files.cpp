/*
 * Reads the shop's settings from small files of quoted items in the working directory, keeps them
 * in one shared object, and writes each group back to its own file. The Load functions fill in a
 * default or show a timed notice when a file is missing; a missing company header opens its
 * editor. The Save functions change memory first and then replace the file, while a new security
 * code reaches memory only after its file is written.
 */
#include "shop/settings_files.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "core/numbers.h"
#include "shop/company_header_editor.h"
#include "shop/field_headings.h"

namespace shell {

namespace {

// The usage text names this code too, so the two have to change together.
constexpr std::string_view kShippedSecurityCode = "482";
// Tells a hashed code from a plain one; libsodium's Argon2id hash texts begin with it.
constexpr std::string_view kHashPrefix = "$argon2id$";

const std::string kCompanyHeaderFile = "cohead.dta";
const std::string kScreenColourFile = "colordef.dat";
const std::string kClosingRemarkFile = "closing.dat";
const std::string kPageSizeFile = "pagesize.dat";
const std::string kSecurityCodeFile = "dontread.dta";

Settings settings;

// Numeric settings are 16-bit: a stored value is rounded and kept in that range.
int SettingNumber(std::string_view item) {
    // The clamp comes before the narrowing to int: "40000" is kept as 32767, and 2.5 is rounded to
    // 2.
    return static_cast<int>(
        std::clamp<long long>(core::RoundHalfEven(core::TextToNumber(item)), INT16_MIN, INT16_MAX));
}

// The next item into value, when the file has one left; otherwise value stays.
bool ReadItem(core::ItemReader& reader, std::string& value) {
    if (reader.AtEnd()) return false;
    value = reader.NextItem();
    return true;
}

// An item cannot hold a double quote: it would end the item early and shift every
// item behind it, so a typed quote is stored as an apostrophe.
std::string FileItem(std::string_view text) {
    std::string item(text);
    std::replace(item.begin(), item.end(), '"', '\'');
    return item;
}

// One line of items back to back.
std::string ItemLine(const std::vector<std::string>& items) {
    std::vector<std::string> stored;
    for (const std::string& item : items) stored.push_back(FileItem(item));
    return core::QuotedLine(stored);
}

bool WriteItemLine(const std::string& path, const std::vector<std::string>& items) {
    return core::ReplaceFile(path, ItemLine(items));
}

void ShowCodeNotStored() {
    console::ClearScreen();
    console::ShowCentred(
        core::FailureLine(" Security code could not be stored - it is unchanged. "), 15, 12);
    console::PauseSeconds(3);
}

void ShowMissingFile(std::string_view message, double seconds) {
    console::ClearScreen();
    console::Print(message);
    console::PauseSeconds(seconds);
}

bool IsHashed(std::string_view code) {
    return code.starts_with(kHashPrefix);
}

bool SodiumReady() {
    // The static runs sodium_init once. It gives 0 the first time, 1 when the library was already
    // set up and a negative number on failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The form a new code is stored in: its Argon2id hash text; an empty code stays empty.
bool StoredCodeForm(std::string_view code, std::string& stored) {
    if (code.empty()) {
        stored.clear();
        return true;
    }
    // The size includes the closing zero byte, so the hash can be assigned to the string as it
    // stands.
    char hash[crypto_pwhash_STRBYTES];
    // The library must be ready before it hashes. Hashing can also fail for want of memory, and
    // then stored is left as it was.
    if (!SodiumReady() ||
        crypto_pwhash_str_alg(hash, code.data(), code.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return false;
    }
    stored = hash;
    return true;
}

// The new code applies at once, once it is on the disk; an empty one means the
// default code, as at start-up.
void StoreSecurityCode(std::string_view code) {
    std::string stored;
    // Hash, write, then memory: when either of the first two fails, the old code stays in force
    // both on the disk and in the run.
    if (!StoredCodeForm(code, stored) || !WriteItemLine(kSecurityCodeFile, {stored})) {
        ShowCodeNotStored();
        return;
    }
    settings.securityCode = stored.empty() ? DefaultSecurityCode() : stored;
}

}  // namespace

std::string DefaultSecurityCode() {
    const char* configured = std::getenv("ORVANE_DEFAULT_CODE");
    // A variable that is set but empty counts as not set.
    return configured && *configured ? std::string(configured) : std::string(kShippedSecurityCode);
}

Settings& ProgramSettings() {
    return settings;
}

void ResetSettings() {
    // Assigns into the same object, so references from ProgramSettings() stay valid.
    settings = Settings{};
}

void LoadSecurityCode() {
    if (core::FileExists(kSecurityCodeFile)) {
        core::ItemReader reader = core::ItemReader::FromFile(kSecurityCodeFile);
        ReadItem(reader, settings.securityCode);
    } else {
        ShowMissingFile("NO SECURITY CODE FOUND... The default security code applies for editing.",
                        5);
    }
    // Covers a missing file, a file without items and a stored empty item, which is how an emptied
    // code is written.
    if (settings.securityCode.empty()) settings.securityCode = DefaultSecurityCode();
}

void LoadPageSize() {
    if (core::FileExists(kPageSizeFile)) {
        core::ItemReader reader = core::ItemReader::FromFile(kPageSizeFile);
        std::string item;
        if (ReadItem(reader, item)) settings.pageLength = SettingNumber(item);
        if (ReadItem(reader, item)) settings.hpLaser = SettingNumber(item);
    }
    // Zero stands for no length, whether it was stored or nothing was read; 66 lines then apply.
    if (settings.pageLength == 0) settings.pageLength = 66;
}

void LoadClosingRemark() {
    if (core::FileExists(kClosingRemarkFile)) {
        core::ItemReader reader = core::ItemReader::FromFile(kClosingRemarkFile);
        ReadItem(reader, settings.closingRemark);
    } else {
        ShowMissingFile("No Invoice closing remark found - Default will be utilized...", 3);
    }
}

// A stored colour outside the attribute range the editor accepts gives the default.
void LoadScreenColour() {
    if (core::FileExists(kScreenColourFile)) {
        core::ItemReader reader = core::ItemReader::FromFile(kScreenColourFile);
        std::string item;
        if (ReadItem(reader, item)) settings.screenColour = SettingNumber(item);
        if (settings.screenColour < 0 || settings.screenColour > 250) settings.screenColour = 9;
    } else {
        settings.screenColour = 9;
        ShowMissingFile("No color preference - Default will be utilized...", 4);
    }
    // Comes last so that a monochrome display overrides both the stored colour and the default.
    // Only memory changes; the file keeps the user's colour.
    if (console::VideoMode() == 7) settings.screenColour = 7;
}

// A file of more than four lines: the lines behind the fourth have no place and are
// left alone.
void LoadCompanyHeader() {
    if (!core::FileExists(kCompanyHeaderFile)) {
        ShowMissingFile(" No Company Header found ", 2);
        // The editor fills the lines in memory and writes the file itself, so there is nothing
        // left to read afterwards.
        settings::EditCompanyHeader();
        return;
    }
    core::ItemReader reader = core::ItemReader::FromFile(kCompanyHeaderFile);
    for (size_t line = 1; line < settings.companyHeader.size(); ++line) {
        // A short file leaves the remaining lines as they were in memory.
        if (!ReadItem(reader, settings.companyHeader[line])) break;
    }
}

void LoadDefaultTaxRate() {
    if (core::FileExists(kTaxRateFile)) {
        core::ItemReader reader = core::ItemReader::FromFile(kTaxRateFile);
        ReadItem(reader, settings.defaultTaxRate);
    } else {
        ShowMissingFile("No Tax Rate - Default 0.00% will be utilized...", 2);
        settings.defaultTaxRate = "0.00";
    }
}

// Reads the files again during a run. The existence checks keep the missing-file notices, with
// their pauses, and the header editor from appearing, and a setting whose file is gone keeps its
// present value. LoadPageSize needs no check because it shows nothing. The field headings differ:
// without their file they go back to the defaults.
void ReloadSettings() {
    if (core::FileExists(kSecurityCodeFile)) LoadSecurityCode();
    LoadPageSize();
    if (core::FileExists(kClosingRemarkFile)) LoadClosingRemark();
    if (core::FileExists(kScreenColourFile)) LoadScreenColour();
    if (core::FileExists(kCompanyHeaderFile)) LoadCompanyHeader();
    if (core::FileExists(kTaxRateFile)) LoadDefaultTaxRate();
    customers::LoadFieldHeadings();
}

bool SaveCompanyHeader() {
    std::string lines;
    for (size_t line = 1; line < settings.companyHeader.size(); ++line) {
        // One quoted item to a line, in the order LoadCompanyHeader reads them; the unused element
        // 0 is not written, as it would shift the rest by one.
        lines += ItemLine({settings.companyHeader[line]});
    }
    return core::ReplaceFile(kCompanyHeaderFile, lines);
}

bool SaveClosingRemark() {
    return WriteItemLine(kClosingRemarkFile, {settings.closingRemark});
}

bool SavePageSize(int pageLength, int hpLaser) {
    // A length of 0 counts as 66 at once, while the file keeps the 0 as entered; LoadPageSize
    // turns it into 66 again at the next start.
    settings.pageLength = pageLength == 0 ? 66 : pageLength;
    settings.hpLaser = hpLaser;
    return WriteItemLine(kPageSizeFile, {core::NumberText(pageLength), core::NumberText(hpLaser)});
}

bool SaveScreenColour(int colour) {
    // Set before the write, so the new colour holds for this run even when the result is false.
    settings.screenColour = colour;
    return WriteItemLine(kScreenColourFile, {core::NumberText(colour)});
}

bool SaveTaxRate(std::string_view rate) {
    // For a rate of nothing but blanks find_first_not_of gives npos; min cuts that to the length,
    // so the rate becomes empty. " 8.25" is stored as "8.25".
    rate.remove_prefix(std::min(rate.find_first_not_of(' '), rate.size()));
    settings.defaultTaxRate = rate;
    return WriteItemLine(kTaxRateFile, {settings.defaultTaxRate});
}

bool SaveFieldHeadings() {
    const customers::HeadingTable& headings = customers::FieldHeadings();
    std::string lines;
    // All 43 are written, defaults included, so that each item's place in the file is its heading
    // number.
    for (int n = 1; n <= customers::kHeadingCount; ++n) lines += ItemLine({headings[n]});
    return core::ReplaceFile(std::string(customers::kHeadingsFile), lines);
}

void ShowSettingsNotSaved() {
    console::PlayTune(1);
    console::ShowCentred(
        core::FailureLine(" Settings could not be saved - the file is unchanged. "), 15, 24);
    console::PauseSeconds(3);
}

// The default code and codes stored in plain form are compared directly; a hashed one goes through
// libsodium, which gives 0 for a match. When the library cannot start, no typed code matches a
// hash.
bool SecurityCodeMatches(std::string_view typed) {
    const std::string& code = settings.securityCode;
    if (!IsHashed(code)) return typed == code;
    return SodiumReady() && crypto_pwhash_str_verify(code.c_str(), typed.data(), typed.size()) == 0;
}

void ChangeSecurityCode() {
    console::ClearScreen();
    console::ShowCentred(" Please enter current security code? ", 15, 12);
    console::Locate(13, 37);
    const std::string typed = console::ReadSecretLine();
    console::SetColour(7, 0);
    // A wrong code ends the dialogue without a message, and nothing has changed by then.
    if (!SecurityCodeMatches(typed)) return;
    console::ClearScreen();
    console::ShowCentred(" Enter New Code ( 15 characters maximum) ", 15, 12);
    console::Locate(16, 36);
    // An empty entry is stored as empty and puts the default code back in force.
    StoreSecurityCode(console::ReadSecretLine());
}

}  // namespace shell
