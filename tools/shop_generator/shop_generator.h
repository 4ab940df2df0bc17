// The generated shop: the sample shop that shows every screen at work, and the large
// folders of the benchmarks. Every file is written through the programs' own writers
// (WriteRecord, SaveIndex, the settings' Save functions, StoreInvoice, WriteStockRecord,
// AppendLedgerEntry, the tips table's Insert), never copied as bytes. Dates are taken
// back from the platform clock, so the same clock gives the same files byte for byte.
//
// Each Make function writes into folder (made when missing; the working directory is
// the same afterwards) and returns false when a write failed. The programs' working
// state (records, index, stock, current invoice) is left as the writes left it.
#pragma once

#include <array>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "customers/record_file.h"
#include "inventory/stock_file.h"
#include "repairtips/tips_table.h"

namespace shop_generator {

constexpr int kSampleCustomers = 200, kSampleStockItems = 60, kSampleTips = 150;
constexpr int kLargeCustomers = customers::kMaxRecordCapacity, kLargeStockItems = 30000,
              kLargeTips = 100000;

// The customer of the sample shop over two records whose open invoices fall in all
// five age classes: 10, 45, 75 and 105 days old in the first record, 150 in the
// second. Nobody else has the initials Q and X.
constexpr std::string_view kAgingCustomerName = "QUILLER,MARGARET";
constexpr std::string_view kAgingCustomerCompany = "XENON AUDIO VIDEO";
constexpr int kAgingCustomerRecord = 151;  // and 152
constexpr std::array<int, 5> kAgingCustomerDays = {10, 45, 75, 105, 150};
// The sample shop's deleted record, and its deleted stock item.
constexpr int kDeletedCustomerRecord = 97;
constexpr int kDeletedStockItem = 40;

// The company header, screen colour, tax rate 0.06, closing remark, page size and the
// default field headings; no security code file, so that the default code applies.
bool MakeSettings(const std::string& folder);

// What a benchmark needs of the records beyond what the generator makes: called with
// each record's working copy before it is written.
using CustomerShape = std::function<void(int recordNumber, customers::CustomerRecord&)>;
// Records 1..count, each its own customer with ACCOUNT # 32000 + its number and no
// invoices; the index saved to "nameindx.dat".
bool MakeCustomers(const std::string& folder, int count, const CustomerShape& shape = {});

// Item n of a generated stock file: a part with its code, price and stock; every 64th
// from the first is a service code, every sixth (from the fourth) at or below its
// reorder point.
inventory::StockRecord StockItem(int n);
// Items 1..count as records 1..count of "STOCK.DAT", every deletedEvery-th of them a
// deleted record (0: none).
bool MakeStock(const std::string& folder, int count, int deletedEvery = 0);

// Repair tips, the same sequence every time: a piece of equipment, its make, model
// and numbers, and one of the faults known for that kind of equipment with its cure.
class TipMaker {
  public:
    repairtips::TipRecord Next();

  private:
    std::mt19937 random_{1987};
};
// The first count tips of TipMaker in "Remdb.dat", its eight indexes made first so
// that they grow by the inserts, as a shop's do.
bool MakeTips(const std::string& folder, int count);

// The sample shop: the settings, 200 customers (three customers and the aging
// customer over two records each, one record deleted), invoices for about half of
// them with payments and debits, 60 stock items, ledger files of the last twelve
// months and 150 repair tips.
bool MakeSampleShop(const std::string& folder);
// The benchmarks' sizes: the settings, 31,999 customers with invoices, payments,
// debits and ledger files of the last twelve months as the sample's customers have
// them, 30,000 stock items (every twentieth deleted) and 100,000 tips.
bool MakeLargeShop(const std::string& folder);

}  // namespace shop_generator
