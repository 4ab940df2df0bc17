/*
 * Sends bytes to the printer device, if there is one, and builds the company header and
 * form-length command that reports start with. The layout functions only fill a PrintLayout, so a
 * report can add the header to its own pages; PrintCompanyHeader sends it at once.
 */
#include "shop/printing.h"

#include "core/numbers.h"
#include "platform/devices.h"
#include "shop/settings_files.h"

namespace shell {

// Nothing to send starts no print job.
bool SendToPrinter(std::string_view bytes) {
    if (bytes.empty()) return true;
    platform::Printer* printer = platform::Devices().printer;
    return printer && printer->Write(bytes);
}

bool FinishPrintJob() {
    platform::Printer* printer = platform::Devices().printer;
    // Without a printer there is no job to fail, so this is true where SendToPrinter gives false.
    return !printer || printer->EndJob();
}

void NamePrintJob(std::string_view name) {
    if (platform::Printer* printer = platform::Devices().printer) printer->NameJob(name);
}

void PrintCompanyHeader() {
    core::PrintLayout layout;
    LayOutCompanyHeader(layout);
    SendToPrinter(layout.Take());
}

void LayOutCompanyHeader(core::PrintLayout& layout) {
    const Settings& settings = ProgramSettings();
    for (size_t line = 1; line < settings.companyHeader.size(); ++line)
        LayOutCentredLine(layout, settings.companyHeader[line]);
    layout.EndLine();
}

// Half of an odd length rounds to the even neighbour: 21 characters get 30 blanks.
void LayOutCentredLine(core::PrintLayout& layout, std::string_view text) {
    // Dividing by 2.0 keeps the half: 21 characters give 29.5 and 30 blanks, 23 give 28.5 and 28.
    layout.Spaces(static_cast<int>(core::RoundHalfEven(40 - text.size() / 2.0)));
    layout.Line(text);
}

void PrinterSetup() {
    // An empty command falls under the empty check in SendToPrinter, so nothing is sent.
    SendToPrinter(FormLengthCommand(ProgramSettings().pageLength));
}

std::string FormLengthCommand(int lines) {
    if (ProgramSettings().hpLaser == -1 || lines < 1 || lines > 255) return "";
    return {'\x1b', 'C', static_cast<char>(lines)};
}

}  // namespace shell
