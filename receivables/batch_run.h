// The record a batch payment keeps in the change journal while it runs: the typed
// payment and the postings made. Each posting's change writes it anew with the
// posting's files, and the run's last change ends it, so a record that stands names a
// run that stopped and tells what of it is on the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace receivables {

// A posting of the run: its record, its invoice and the amount paid.
struct BatchPosting {
    int record = 0;
    int32_t invoice = 0;
    int64_t cents = 0;
};

struct BatchRun {
    std::string date;
    std::string account;  // as typed
    std::string method;   // as typed, without "/batch pymt."
    int64_t creditCents = 0;
    std::vector<BatchPosting> paid;
};

// The run as the items of its record, and read back. None when the items are no batch
// payment's: another run's, a date that names no ledger file, a number out of its
// range, or postings that leave nothing of the credit (the posting that pays the last
// of it ends the run).
std::vector<std::string> RunItems(const BatchRun& run);
std::optional<BatchRun> ReadRun(const std::vector<std::string>& items);

// What is left of the credit.
int64_t RemainingCents(const BatchRun& run);

}  // namespace receivables
