// What q84mn says about itself on --help.
#pragma once

#include <string_view>

namespace shell {

// A constexpr at namespace scope is private to each source file that includes the header, so it
// needs no definition elsewhere. The text below spells the name out itself, so a new name has to
// be entered in both.
constexpr std::string_view kProgramName = "q84mn";

// A raw string: line breaks, quotes and blanks are printed exactly as they stand here, and the
// columns are made of spaces for an 80-column terminal. The text starts right behind the opening
// parenthesis, so no empty line comes first, and it ends with a line break. A closing parenthesis
// directly followed by a double quote would end it early. Nothing ties the facts in it to the
// code: the default code 482, the rule that an unset code falls back to it, and file names such as
// "cohead.dta", "custom.dta" and "orvane.bsv" are constants elsewhere, and a change there has to
// be repeated here by hand.
constexpr std::string_view kUsage = R"(Usage: q84mn [-d DIR] [/B]
       q84mn [-d DIR] export KIND [--output FILE] [--from DAY] [--to DAY]
       q84mn [-d DIR] import customers FILE [--dry-run]
       q84mn [-d DIR] backup [FILE]
       q84mn restore FILE DIR
       q84mn -h | --help | -V | --version
Orvane, the customer records, invoices and accounts of a service and repair
shop, full screen in a terminal of 80 x 25. The data folder is the working
directory, or DIR.

  -d, --data DIR  the data folder, before or after a command's name
  /B              monochrome colours on a colour terminal
  -h, --help      print this text and exit
  -V, --version   print the version and exit

Commands, run without a terminal:
  export KIND     the shop's files as CSV (UTF-8, CR LF) on standard output,
                  also while q84mn runs; KIND is customers, invoices,
                  invoice-lines, payments, ledger or stock
    --output FILE   into FILE instead
    --from, --to    invoices, lines, payments and ledger entries of the days
                    from and to DAY, written YYYY-MM-DD
  import customers FILE
                  the rows of a CSV file as new customer records, the columns
                  of the customers export by name; every row is checked first
                  and nothing is written unless all are good. Not while q84mn
                  runs on the folder.
    --dry-run       check the rows and write nothing
  backup [FILE]   the data folder as one .tar.gz, taken under its lock (default
                  orvane-backup-YYYYMMDD-HHMMSS.tar.gz in the working directory)
  restore FILE DIR
                  a backup unpacked into the empty or missing folder DIR and
                  checked; refused whole when anything in it is not sound

Environment:
  ORVANE_PRINTER       the printer: a file the output is appended to, or
                       |command whose input it is piped into (default lpt1.prn)
  ORVANE_COM1          serial port com1: of the modem (default /dev/ttyS0)
  ORVANE_COM2          serial port com2: of the modem (default /dev/ttyS1)
  ORVANE_FREE_MEMORY   free memory in bytes; the record capacity is a 28th of it
  ORVANE_DEFAULT_CODE  the security code until one is set (default 482)
  NO_COLOR             when set and not empty: monochrome colours, as /B
  TERM                 the terminal type: one that can move the cursor

Files in the data folder:
  record.dta, toprec.dta   customer records and the record counters
  nameindx.dat             the customer index, kept between runs
  cohead.dta, colordef.dat, taxdef.dat, closing.dat, pagesize.dat,
  custom.dta, dontread.dta the shop's settings, edited from the Util menu
  q84mn.lck                locked by the q84mn that runs on the folder
  orvane.bsv, help0.hlp ... help10.hlp
                           title image and help pages (else the installed ones)

See q84mn(1).
)";

}  // namespace shell
