// The generated stock: parts of a TV and electronics repair bench, and the bench
// labour as a service code.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "generation.h"
#include "inventory/stock_file.h"
#include "shop_generator.h"

namespace shop_generator {

namespace {

using inventory::StockRecord;

// One row of the catalogue that StockItem draws from. The prefix starts the item number, and
// dollars is the middle from which the random selling price is drawn, so it must stay positive for
// that price range to keep its order.
struct Part {
    std::string_view prefix;  // of the item number
    std::string_view description;
    std::string_view location;
    int dollars;  // a typical price
};
// StockItem picks a row by the record number modulo the table's length, so adding, removing or
// moving a row changes which part nearly every number gets. With these 20 rows, record 2 is
// STK-1002 and record 21 is HOT-1021.
constexpr Part kParts[] = {{"FB", "FLYBACK TRANSFORMER", "BIN A1", 65},
                           {"HOT", "HORIZ OUTPUT TRANSISTOR", "DRAWER 3", 9},
                           {"STK", "AUDIO OUTPUT IC", "DRAWER 5", 18},
                           {"BLT", "VCR BELT KIT", "BIN C2", 12},
                           {"IDL", "IDLER TIRE ASSEMBLY", "BIN C3", 14},
                           {"FUS", "FUSE 2A SLO-BLO (5)", "DRAWER 1", 3},
                           {"CAP", "ELECTROLYTIC 470UF 35V", "DRAWER 2", 1},
                           {"DIO", "RECTIFIER DIODE 1N4007", "DRAWER 2", 1},
                           {"LSR", "CD LASER PICKUP", "BIN D1", 48},
                           {"MAG", "MAGNETRON 900W", "SHELF 4", 89},
                           {"RMT", "UNIVERSAL REMOTE", "COUNTER", 25},
                           {"VIC", "VERTICAL OUTPUT IC", "DRAWER 5", 11},
                           {"HD", "VIDEO HEAD DRUM", "BIN D2", 120},
                           {"CRT", "CRT SOCKET", "DRAWER 4", 7},
                           {"ANT", "ROOFTOP ANTENNA", "BACK ROOM", 45},
                           {"CBL", "RF CABLE 6FT", "COUNTER", 4},
                           {"SPK", "SPEAKER 6X9 PAIR", "SHELF 2", 39},
                           {"LMP", "DIAL LAMP 8V", "DRAWER 1", 2},
                           {"TUN", "TUNER CONTROL MODULE", "SHELF 3", 55},
                           {"CLN", "HEAD CLEANING KIT", "COUNTER", 8}};

// Records 1, 65, 129 and so on are labour instead of parts. These numbers are all odd while the
// low-stock numbers (4, 10, 16) are all even, so a service code never takes the place of a low
// item.
constexpr int kServiceCodeEvery = 64;
constexpr int kLowStockEvery = 6;

// Only the fields that differ from a default StockRecord are set. The number n in the item number
// keeps several labour codes in one stock file distinct.
StockRecord ServiceCode(int n) {
    StockRecord record;
    record.itemNumber = "LABOR-" + std::to_string(n);
    record.description = "BENCH LABOR PER HOUR";
    record.location = "SERVICE";
    record.notes = "SVC BILLED BY THE HOUR, NOT TAXED";
    record.unitPrice = 45.0f;
    return record;
}

}  // namespace

StockRecord StockItem(int n) {
    if (n % kServiceCodeEvery == 1) return ServiceCode(n);
    // Each record seeds its own generator from n, so its draws don't depend on the count or on
    // which other records are deleted. The multiplication is unsigned, so a large n wraps instead
    // of overflowing. Adding or reordering draws below changes the later fields of the same
    // record.
    std::mt19937 random(static_cast<unsigned>(n) * 40503u + 11u);
    const Part& part = kParts[n % std::size(kParts)];
    StockRecord record;
    record.itemNumber = std::string(part.prefix) + "-" + std::to_string(1000 + n);
    record.description = std::string(part.description);
    record.location = std::string(part.location);
    record.usageDate = DateText(DaysAgo(Between(random, 30, 365)));
    record.usageQuantity = static_cast<float>(Between(random, 0, 40));
    if (random() % 4 == 0) record.notes = "ORDER FROM MCM ELECTRONICS";
    record.reorderPoint = static_cast<int16_t>(Between(random, 1, 6));
    // A low item holds at most its reorder point and any other item at least one more, which is
    // why the reorder point is drawn first.
    const bool low = n % kLowStockEvery == 4;
    record.quantity = static_cast<int16_t>(low ? Between(random, 0, record.reorderPoint)
                                               : record.reorderPoint + Between(random, 1, 24));
    // The price lies between 20 percent below and 40 percent above the typical one. For 65 dollars
    // that is 5200 to 9100 cents.
    const int cents = part.dollars * 100 + Between(random, -part.dollars * 20, part.dollars * 40);
    // The integer division drops the odd cents so that prices end in .95: 5200 cents gives 52.95.
    // A one-dollar part drawn at 80 cents still costs 0.95, never zero.
    record.unitPrice = static_cast<float>(cents / 100) + 0.95f;
    // The cost is 55 percent of the price, rounded to a cent: 52.95 times 55 is 2912.25, which
    // becomes 29.12.
    record.vendorCost = std::round(record.unitPrice * 55.0f) / 100.0f;
    return record;
}

// Writes records 1 to count in the generation's folder, stopping with false at the first failed
// write; the records before it have already been written by then. A count of zero still resets the
// stock and succeeds.
bool MakeStock(const std::string& folder, int count, int deletedEvery) {
    Generation generation(folder);
    if (!generation.Entered()) return false;
    inventory::ResetStock();
    for (int n = 1; n <= count; ++n) {
        // Testing for a positive interval first lets zero mean no deletions and avoids a modulo by
        // zero. A deleted record is still written, so the numbering has no gaps, and deletion wins
        // over a service code: with an interval of 5, record 65 is deleted, not labour.
        const bool deleted = deletedEvery > 0 && n % deletedEvery == 0;
        if (!inventory::WriteStockRecord(n,
                                         deleted ? inventory::DeletedStockRecord() : StockItem(n)))
            return false;
    }
    return true;
}

}  // namespace shop_generator
