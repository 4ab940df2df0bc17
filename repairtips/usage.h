// What remedex says about itself on --help.
#pragma once

#include <string_view>

namespace repairtips {

// Being constexpr, both constants have internal linkage, so several source files can include this
// header without clashing definitions.
constexpr std::string_view kProgramName = "remedex";

// A raw string: line breaks, blanks and backslashes reach the reader exactly as typed here. The
// text begins right after the opening parenthesis, so no empty line comes first, and it ends with
// a line break because the closing parenthesis stands on a line of its own. A closing parenthesis
// directly followed by a double quote would end the literal early. The program and file names are
// written out in it, so a change to kProgramName or to kDatabaseFile in tips_table.h must be
// repeated here by hand.
constexpr std::string_view kUsage = R"(Usage: remedex [-d DIR] [/NOHI] [/B]
       remedex [-d DIR] export tips [--output FILE]
       remedex [-d DIR] import tips FILE
       remedex -h | --help | -V | --version
Remedex, the repair-tips database of Orvane: the faults and cures of the
equipment a shop repairs, full screen in a terminal of 80 x 25. The data folder
is the working directory, or DIR. q84mn starts it from its Util menu; Quit
starts q84mn.

  -d, --data DIR  the data folder, before or after a command's name
  /NOHI           hot letters of the menus in normal instead of bright colours
  /B              with /NOHI: the hot letters in monochrome
  -h, --help      print this text and exit
  -V, --version   print the version and exit

Commands, run without a terminal:
  export tips     every tip as CSV (UTF-8, CR LF) on standard output
    --output FILE   into FILE instead
  import tips FILE
                  the rows of a CSV file as new tips, the columns of the export
                  by name, in one transaction; every row is checked first and
                  nothing is written unless all are good. Not while q84mn runs
                  on the folder.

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
