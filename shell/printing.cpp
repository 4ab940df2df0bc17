#include "shell/printing.h"

#include <string>

#include "core/numbers.h"
#include "core/print_zones.h"
#include "platform/devices.h"
#include "shell/settings_files.h"

namespace shell {

namespace {

void SendToPrinter(const std::string& bytes) {
    if (platform::Printer* printer = platform::Devices().printer) printer->Write(bytes);
}

}  // namespace

// Half of an odd length rounds to the even neighbour: 21 characters get 30 blanks.
void PrintCompanyHeader() {
    core::PrintLayout layout;
    const Settings& settings = ProgramSettings();
    for (size_t line = 1; line < settings.companyHeader.size(); ++line) {
        const std::string& text = settings.companyHeader[line];
        layout.Spaces(static_cast<int>(core::RoundHalfEven(40 - text.size() / 2.0)));
        layout.Text(text);
        layout.EndLine();
    }
    layout.EndLine();
    SendToPrinter(layout.Take());
}

// The length travels in one byte: a length outside 1..255 cannot be sent, and the
// printer keeps the form length it has.
void PrinterSetup() {
    const Settings& settings = ProgramSettings();
    if (settings.hpLaser == -1 || settings.pageLength < 1 || settings.pageLength > 255) return;
    SendToPrinter(std::string{'\x1b', 'C', static_cast<char>(settings.pageLength)});
}

}  // namespace shell
