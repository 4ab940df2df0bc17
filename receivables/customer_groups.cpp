/*
 * Sorts the shared customer index so that one customer's records become neighbours, and answers
 * questions about the sorted positions. The sort reads the exact accounts from the record file
 * into a CustomerOrder, and the later calls look them up there by the record number of an index
 * entry. They therefore need the order returned by the sort together with the index as the sort
 * left it.
 */
#include "receivables/customer_groups.h"

#include <algorithm>
#include <cstddef>

#include "console/console.h"
#include "console/prompts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"

namespace receivables {

namespace {

using customers::IndexEntry;

// The exact ACCOUNT # of records 1..TopRecord, read in the order of the file.
std::vector<core::ExactNumber> ReadAccounts() {
    const int top = customers::Records().topRecord;
    // One element more than there are records, so that a record number is its own subscript;
    // element 0 stays unused.
    std::vector<core::ExactNumber> accounts(top + 1);
    customers::OpenRecordFile();
    for (int r = 1; r <= top; ++r)
        accounts[r] = core::ExactValue(customers::ReadIndexFields(r).account);
    customers::CloseRecordFile();
    return accounts;
}

// The two characters of the key as a text sorts them: by their unsigned codes.
int KeyCode(const IndexEntry& entry) {
    // The first character weighs 256 times the second: "AB" gives 65 * 256 + 66 = 16706. Without
    // the casts, characters above 127 could count as negative and sort before the letters.
    return static_cast<unsigned char>(entry.key[0]) << 8 | static_cast<unsigned char>(entry.key[1]);
}

bool ReadBySort(const CustomerOrder& order, int recordNumber) {
    return recordNumber >= 1 && recordNumber < static_cast<int>(order.accounts.size());
}

const core::ExactNumber& AccountOf(const CustomerOrder& order, int recordNumber) {
    // Static, so that the reference returned for an unread record stays valid after the call.
    static const core::ExactNumber kNone;
    return ReadBySort(order, recordNumber) ? order.accounts[recordNumber] : kNone;
}

}  // namespace

CustomerOrder SortIndexByKey() {
    console::ShowCentred(" Sorting... Please Wait...", 15, 9);
    CustomerOrder order;
    std::vector<IndexEntry>& entries = customers::Index().entries;
    const int top = customers::Records().topRecord;
    // The order returned here holds no accounts, so ContinuesGroup is false at whatever position
    // it is asked.
    if (top < 1 || static_cast<int>(entries.size()) <= top) return order;
    order.accounts = ReadAccounts();
    std::stable_sort(&entries[1], &entries[1] + top,
                     [&order](const IndexEntry& a, const IndexEntry& b) {
                         if (KeyCode(a) != KeyCode(b)) return KeyCode(a) < KeyCode(b);
                         const auto accounts =
                             AccountOf(order, a.recordNumber) <=> AccountOf(order, b.recordNumber);
                         return accounts != 0 ? accounts < 0 : a.recordNumber < b.recordNumber;
                     });
    // The entries have moved, so positions noted before the sort no longer fit.
    customers::RenewPositions();
    return order;
}

const core::ExactNumber& AccountAt(const CustomerOrder& order, int position) {
    return AccountOf(order, customers::Index().entries[position].recordNumber);
}

Customer CustomerAt(const CustomerOrder& order, int position) {
    const IndexEntry& entry = customers::Index().entries[position];
    return {{entry.key[0], entry.key[1]}, AccountAt(order, position)};
}

bool ContinuesGroup(const CustomerOrder& order, int position) {
    const std::vector<IndexEntry>& entries = customers::Index().entries;
    // The last position has no successor to compare; this also keeps position + 1 within the
    // sorted range.
    if (position < 1 || position >= customers::Records().topRecord) return false;
    const IndexEntry& entry = entries[position];
    const IndexEntry& next = entries[position + 1];
    return next.key[0] != customers::kFreeMark && ReadBySort(order, next.recordNumber) &&
           next.key[0] == entry.key[0] && next.key[1] == entry.key[1] &&
           AccountAt(order, position + 1) == AccountAt(order, position);
}

}  // namespace receivables
