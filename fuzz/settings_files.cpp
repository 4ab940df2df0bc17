// The settings loads of start-up, each on its own file: the first byte chooses the
// file, the rest is what it holds. Each load must keep its setting in range.
#include <iterator>
#include <string>

#include "customers/record_file.h"
#include "shop/field_headings.h"
#include "shop/settings_files.h"
#include "support.h"
#include "support/headless.h"

namespace {

constexpr int kRecordCapacity = 1000;

template <typename Texts>
bool NoLineEnds(const Texts& texts) {
    for (const std::string& text : texts) {
        if (fuzz::HasLineEnd(text)) return false;
    }
    return true;
}

struct SettingsFile {
    const char* name;
    void (*load)();
    bool (*holds)();
};

const shell::Settings& Loaded() {
    return shell::ProgramSettings();
}

const SettingsFile kFiles[] = {
    {"cohead.dta", shell::LoadCompanyHeader, [] { return NoLineEnds(Loaded().companyHeader); }},
    {"colordef.dat", shell::LoadScreenColour,
     [] { return Loaded().screenColour >= 0 && Loaded().screenColour <= 250; }},
    {"taxdef.dat", shell::LoadDefaultTaxRate,
     [] { return !fuzz::HasLineEnd(Loaded().defaultTaxRate); }},
    {"closing.dat", shell::LoadClosingRemark,
     [] { return !fuzz::HasLineEnd(Loaded().closingRemark); }},
    {"pagesize.dat", shell::LoadPageSize, [] { return Loaded().pageLength != 0; }},
    {"custom.dta", customers::LoadFieldHeadings,
     [] { return NoLineEnds(customers::FieldHeadings()); }},
    {"dontread.dta", shell::LoadSecurityCode, [] { return !Loaded().securityCode.empty(); }},
    {"toprec.dta", customers::LoadCounters,
     [] {
         const customers::RecordFileState& state = customers::Records();
         return state.topRecord >= 0 && state.topRecord <= state.recordCapacity &&
                state.lastInvoiceNumber >= 0;
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The screen colour depends on the display: a colour terminal keeps what the file says.
    static headless::Platform platform;
    if (size == 0) return 0;
    const SettingsFile& file = kFiles[data[0] % std::size(kFiles)];
    shell::ResetSettings();
    customers::ResetCustomers(kRecordCapacity);
    fuzz::WriteInput(file.name, fuzz::Bytes(data + 1, size - 1));
    file.load();
    fuzz::Expect(file.holds());
    return 0;
}
