// The two pieces most printed reports start with.
#pragma once

namespace shell {

// The four company header lines, each centred on the 80-column page, then an empty line.
void PrintCompanyHeader();
// The form-length command (Esc, "C", lines), unless an HP laser printer is set up.
void PrinterSetup();

}  // namespace shell
