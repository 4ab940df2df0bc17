// The customer records as CSV: every record but the deleted ones out, in record
// order with the four invoice slots; rows in, each a new record.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "customers/record_file.h"

namespace exchange {

// The columns of the customer fields 1..20, in field order; element 0 is "record".
inline constexpr std::array<std::string_view, customers::kFieldCount + 1> kCustomerColumns = {
    "record",      "date",       "account",    "name",       "company",    "address",
    "city_st_zip", "telephone",  "trans_type", "dept_codes", "manuf_type", "id_po",
    "problem",     "est_amount", "est_status", "proposed",   "action",     "trans_status",
    "remarks",     "tax_exempt", "tax_rate"};

// The CSV of records 1..TopRecord as "record.dta" and "toprec.dta" hold them; false
// when the files kept changing while they were read.
bool ExportCustomers(std::string& csv);

// q84mn import customers FILE [--dry-run]
int RunCustomerImport(const std::string& file, bool dryRun);

}  // namespace exchange
