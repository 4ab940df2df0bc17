/*
 * Keeps the one table of field labels that screens and reports share. It starts as a copy of the
 * built-in defaults, and LoadFieldHeadings lays the user's file over it; callers get a reference
 * and can change entries in place.
 */
#include "shop/field_headings.h"

#include "core/items.h"

namespace customers {

// The position is the heading's number, so the order must not change. A dropped line would still
// compile: the labels behind it would move up by one and the last would be empty.
const std::array<std::string_view, kHeadingCount + 1> kDefaultFieldHeadings = {
    "",
    "         DATE: ",
    "   ACCOUNT # : ",
    "NAME/Last,1st: ",
    " COMPANY NAME: ",
    "      ADDRESS: ",
    "  CITY,ST,ZIP: ",
    "  TELEPHONE/s: ",
    "   TRANS.TYPE: ",
    "   DEPT.CODES: ",
    "   MANUF/TYPE: ",
    "    ID#/PO#/s: ",
    "      PROBLEM: ",
    "     EST.AMT.: ",
    "   EST.STATUS: ",
    "     PROPOSED: ",
    "       ACTION: ",
    " TRANS.STATUS: ",
    "      REMARKS: ",
    " TAX EXEMPT #: ",
    "     TAX RATE: ",
    " X-SEARCH:     ",
    " ALL FIELDS:   ",
    " DATE:  ",
    "     NAME: ",
    " COMPANY NAME: ",
    "      ADDRESS: ",
    " CITY,ST,ZIP: ",
    "OTHER CHGS AMT.",
    " DESCRIPTION: ",
    " AMOUNT. $",
    " DESCRIPTION: ",
    " AMOUNT. $",
    " DESCRIPTION: ",
    " AMOUNT. $",
    " DESCRIPTION: ",
    " AMOUNT. $",
    " DESCRIPTION: ",
    " AMOUNT. $",
    " REMARKS: ",
    " REMARKS: ",
    " REMARKS: ",
    "Non-code Items ",
    "     Code-Items ",
};

namespace {

HeadingTable Defaults() {
    HeadingTable table;
    for (int i = 1; i <= kHeadingCount; ++i) table[i] = kDefaultFieldHeadings[i];
    return table;
}

}  // namespace

HeadingTable& FieldHeadings() {
    static HeadingTable headings = Defaults();
    return headings;
}

void LoadFieldHeadings() {
    HeadingTable& headings = FieldHeadings();
    // Back to the defaults first, so that a reload with a shorter or missing file keeps nothing of
    // the earlier one. A file of ten items sets 1 to 10 and leaves 11 to 43 at their defaults.
    headings = Defaults();
    std::string path(kHeadingsFile);
    if (!core::FileExists(path)) return;
    core::ItemReader reader = core::ItemReader::FromFile(path);
    for (int i = 1; i <= kHeadingCount && !reader.AtEnd(); ++i) headings[i] = reader.NextItem();
}

}  // namespace customers
