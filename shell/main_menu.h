// The main menu's titles and pull-down items (columns 1..10; column 0 is the Happy
// Face Icon with no items).
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr int kMenuRows = 22;
inline constexpr int kMenuColumns = 10;

// The pull-down lists of columns 1..10; the Search and sOrt lists are filled from
// the field headings on every pass.
inline const std::array<std::vector<std::string_view>, kMenuColumns + 1> kMainMenuItems = {{
    {},
    {"Look-up", "Read a db record by customer name.", "Read a db record by rec# or acct.#.",
     "Read current active db record."},
    {"Create", "Write a customer data-base record."},
    {"Search"},
    {"sOrt"},
    {"Invoice", "Read/Edit Invoices", "Create Invoice", "Edit Invoice line-items",
     "Print Current Invoice", "Post Payment or Debit", "Print Shipping Label(s)"},
    {"Acct", "Credit or debit current invoice.", "Accounts received ledger. ",
     "Credit by Customer Acct#"},
    {"Util", "Change company header for invoices & statements.",
     "Print mailing labels from last data-base search.",
     "Change field headings from current or default.",
     "Change security code from current or default.", "Change forms length and select printer.",
     "Toggle menu sound on or off.", "Monthly accounts ledger utility.",
     "Change Invoice closing remark from current or default.", "Change Main Menu background color.",
     "Change default sales tax rate.", "Remedex Data-base"},
    {"iNvty", "Find stock item", "Add stock item", "Delete stock item", "Print inventory",
     "Edit stock item"},
    {"sTatement", "Display Customer Statements.", "Print Customer Statements.(batch)",
     "Print Customer Statement.(individual)", "Batch process Monthly interest chgs."},
    {"Exit", "PRESS <ENTER> TO EXIT AND CLOSE FILES"},
}};

}  // namespace shell
