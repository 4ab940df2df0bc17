/*
 * Turns a batch run into a flat list of texts for storing, and back. RunItems writes five typed
 * items followed by three for each posting; ReadRun accepts only a list of that shape with values
 * in range and some credit left, so the two must be changed together.
 */
#include "receivables/batch_run.h"

#include <numeric>

#include "receivables/ledger_file.h"

namespace receivables {

namespace {

constexpr std::string_view kRunName = "BATCH PAYMENT";
constexpr size_t kTypedItems = 5, kPostingItems = 3;
// Far above any credit, and far below what an int64_t holds.
constexpr int64_t kLargest = 999'999'999'999;

// Digits only, at most 12 of them.
std::optional<int64_t> Whole(std::string_view text, int64_t low, int64_t high) {
    // Twelve digits stay below 10 to the 12th, so the sum cannot overflow.
    if (text.empty() || text.size() > 12) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string> RunItems(const BatchRun& run) {
    std::vector<std::string> items{std::string(kRunName), run.date, run.account,
                                   std::to_string(run.creditCents), run.method};
    for (const BatchPosting& posting : run.paid) {
        items.push_back(std::to_string(posting.record));
        items.push_back(std::to_string(posting.invoice));
        items.push_back(std::to_string(posting.cents));
    }
    return items;
}

std::optional<BatchRun> ReadRun(const std::vector<std::string>& items) {
    // Five items are a run without postings, eight have one; six or seven are refused.
    if (items.size() < kTypedItems || (items.size() - kTypedItems) % kPostingItems != 0 ||
        items[0] != kRunName || !LedgerFileName(items[1]))
        return std::nullopt;
    const std::optional<int64_t> credit = Whole(items[3], 1, kLargest);
    if (!credit) return std::nullopt;
    // The credit is stored before the method, but initialises the struct after it.
    BatchRun run{items[1], items[2], items[4], *credit, {}};
    for (size_t at = kTypedItems; at < items.size(); at += kPostingItems) {
        const auto record = Whole(items[at], 1, 32767), invoice = Whole(items[at + 1], 1, 999999),
                   cents = Whole(items[at + 2], 1, kLargest);
        if (!record || !invoice || !cents) return std::nullopt;
        run.paid.push_back({static_cast<int>(*record), static_cast<int32_t>(*invoice), *cents});
        // A run with nothing left would have been removed, so such a list is refused. Testing
        // after each posting also keeps the difference from growing far below zero.
        if (RemainingCents(run) < 1) return std::nullopt;
    }
    return run;
}

int64_t RemainingCents(const BatchRun& run) {
    return std::accumulate(run.paid.begin(), run.paid.end(), run.creditCents,
                           [](int64_t left, const BatchPosting& p) { return left - p.cents; });
}

}  // namespace receivables
