// What remedex says about itself on --help.
#pragma once

#include <string_view>

namespace repairtips {

constexpr std::string_view kProgramName = "remedex";

constexpr std::string_view kUsage = R"(Usage: remedex [/NOHI] [/B]
       remedex -h | --help | -V | --version
Remedex, the repair-tips database of Orvane: the faults and cures of the
equipment a shop repairs, full screen in a terminal of 80 x 25. The data folder
is the working directory. q84mn starts it from its Util menu; Quit starts q84mn.

  /NOHI           hot letters of the menus in normal instead of bright colours
  /B              with /NOHI: the hot letters in monochrome
  -h, --help      print this text and exit
  -V, --version   print the version and exit

Environment:
  ORVANE_PRINTER   the printer of the reports: a file the output is appended to,
                   or |command whose input it is piped into (default lpt1.prn)
  NO_COLOR         when set and not empty: no colours, bright and reverse instead
  TERM             the terminal type: one that can move the cursor

Files in the data folder:
  Remdb.dat        the repair tips (an SQLite database)
  remedexm.mkr     left by q84mn when it hands over, so it starts back quickly

See remedex(1).
)";

}  // namespace repairtips
