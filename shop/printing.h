// The two pieces most printed reports start with.
#pragma once

#include <string>
#include <string_view>

#include "core/print_zones.h"

namespace shell {

// The four company header lines, each centred on the 80-column page, then an empty line.
void PrintCompanyHeader();
// The same lines laid out on a report that is sent whole.
void LayOutCompanyHeader(core::PrintLayout& layout);
// A line of text centred on the 80-column page: 40 - length / 2 blanks before it,
// halves to the even neighbour.
void LayOutCentredLine(core::PrintLayout& layout, std::string_view text);
// The form-length command (Esc, "C", lines), unless an HP laser printer is set up.
void PrinterSetup();
// The bytes to the printer: false when there is none or it did not take them all.
// No bytes are taken at once.
bool SendToPrinter(std::string_view bytes);
// The end of a print job (the spooler sends what it holds), when there is a printer:
// false when the job could not be delivered.
bool FinishPrintJob();
// What the print job about to start is, for a destination that names its files.
void NamePrintJob(std::string_view name);
// The command's bytes for a length of lines; none for an HP laser printer, and none
// for a length that its one byte cannot carry (the printer keeps the length it has).
std::string FormLengthCommand(int lines);

}  // namespace shell
