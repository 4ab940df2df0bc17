// The sOrt column: the records of the last search, or all records, ordered by one
// customer field, listed first as a short summary and then, if wanted, with their
// invoice figures and totals. Nothing is written to any file, nor to the index or the
// marks of the last search.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/record_file.h"
#include "lists/record_report.h"

namespace lists {

// The customer field 1..20 the sort orders by; it stays chosen until the next choice.
int& SortField();

// The whole dialogue on the sort field, from the choice of records to the report.
void SortListing();

constexpr int kSortKeyLength = 6;

// An entry of the sort table: a record number and the first six characters of its
// sort field.
struct SortEntry {
    int16_t recordNumber = 0;
    std::array<char, kSortKeyLength> key{};
};
static_assert(sizeof(SortEntry) == 8);

struct SortTable {
    int field = 0;
    std::vector<SortEntry> entries;
    // The rest of each record's field past its key, restWidth bytes at recordNumber x
    // restWidth: what orders the entries whose keys are equal.
    std::string rests;
    size_t restWidth = 0;
};

// The one pass over the record file: the marked records only, or every record
// position 1..TopRecord (deleted ones too), in record-number order. Empty when there
// is nothing to sort.
SortTable CollectSortKeys(int field, bool lastSearchOnly);
// Ascending by the key, then by the rest of the field, then by record number.
void OrderSortTable(SortTable& table);

// The full report's figures of one record: the slot amounts as their texts give them,
// nothing rounded; the tax share of a slot is kept in single precision.
RecordFigures UnroundedFiguresOf(const customers::CustomerRecord& record);

// The entries in their order with their figures and totals, on the screen or also on
// paper.
void SortReport(const SortTable& table, bool hardCopy);

}  // namespace lists
