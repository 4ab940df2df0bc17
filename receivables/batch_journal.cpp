/*
 * Writes the steps of a batch payment as quoted lines and reads them back into a BatchJournal. The
 * reader takes the run line first, then postings with their done marks, and last the credit file
 * size. Numbers are checked against ranges and lines against their place, and the first line that
 * fails ends the reading as Damaged. The line functions and the reader must keep the same item
 * order and count.
 */
#include "receivables/batch_journal.h"

#include <numeric>

#include "core/items.h"
#include "receivables/ledger_file.h"

namespace receivables {

namespace {

constexpr std::string_view kRun = "RUN", kPost = "POST", kDone = "DONE", kCredit = "CREDIT";
// Far above any credit or file size, and far below what an int64_t holds.
constexpr int64_t kLargest = 999'999'999'999;

// Digits only, at most 12 of them.
std::optional<int64_t> Whole(std::string_view text, int64_t low, int64_t high) {
    // Twelve digits stay below 10^12, so the value built in the loop cannot overflow an int64_t.
    if (text.empty() || text.size() > 12) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// None when an item holds what the journal never writes (a control character, a
// double quote, 255): such a line is no journal line.
std::vector<std::string> Items(std::string_view line) {
    core::ItemReader reader{std::string(line)};
    std::vector<std::string> items;
    while (!reader.AtEnd()) {
        items.push_back(reader.NextItem());
        // The line functions pass typed texts through ItemText, so what they wrote comes back
        // unchanged here. The empty list given otherwise is refused by both ReadRun and ReadStep.
        if (items.back() != core::ItemText(items.back())) return {};
    }
    return items;
}

std::optional<JournalPosting> PostingOf(const std::vector<std::string>& items) {
    if (items.size() != 7) return std::nullopt;
    // The ledger size may be 0, for a ledger file that did not exist yet; the other numbers start
    // at 1.
    const auto record = Whole(items[1], 1, 32767), slot = Whole(items[2], 1, 4),
               invoice = Whole(items[3], 1, 999999), entry = Whole(items[4], 1, 25),
               cents = Whole(items[5], 1, kLargest), size = Whole(items[6], 0, kLargest);
    if (!record || !slot || !invoice || !entry || !cents || !size) return std::nullopt;
    return JournalPosting{static_cast<int>(*record),
                          static_cast<int>(*slot),
                          static_cast<int32_t>(*invoice),
                          static_cast<int>(*entry),
                          *cents,
                          *size};
}

bool ReadRun(const std::vector<std::string>& items, BatchJournal& run) {
    if (items.size() != 5 || items[0] != kRun) return false;
    const auto credit = Whole(items[3], 1, kLargest);
    if (!credit || !LedgerFileName(items[1])) return false;
    run.date = items[1];
    run.account = items[2];
    run.creditCents = *credit;
    run.method = items[4];
    return true;
}

// One line after the first; false when it is no journal line or out of its place.
bool ReadStep(const std::vector<std::string>& items, BatchJournal& run) {
    // The CREDIT line closes the journal: once its size is set, a further line is out of place.
    if (items.empty() || run.creditFileSize) return false;
    if (items[0] == kPost) {
        // This replaces a posting still pending. POST for invoice 1001, POST for 1002, then DONE
        // leaves just 1002 in done.
        run.pending = PostingOf(items);
        return run.pending.has_value();
    }
    if (items[0] == kDone && items.size() == 1 && run.pending) {
        run.done.push_back(*run.pending);
        run.pending.reset();
        return true;
    }
    if (items[0] == kCredit && items.size() == 2) {
        run.creditFileSize = Whole(items[1], 0, kLargest);
        run.pending.reset();
        return run.creditFileSize.has_value();
    }
    return false;
}

int64_t PaidCents(const BatchJournal& run) {
    return std::accumulate(run.done.begin(), run.done.end(), int64_t{0},
                           [](int64_t sum, const JournalPosting& p) { return sum + p.cents; });
}

}  // namespace

JournalRead ParseJournal(std::string_view bytes) {
    JournalRead read;
    if (bytes.empty()) return read;
    // Set ahead of the loop so that an early return reports damage. Open replaces it after the
    // loop if at least one line with its line end was read; bytes without any line end stay
    // Damaged.
    read.state = JournalRead::State::Damaged;
    size_t at = 0;
    bool first = true;
    for (size_t end; (end = bytes.find(core::kLineEnd, at)) != std::string_view::npos;
         at = end + core::kLineEnd.size()) {
        const std::vector<std::string> items = Items(bytes.substr(at, end - at));
        if (!(first ? ReadRun(items, read.run) : ReadStep(items, read.run))) return read;
        // Checked after each line: with a credit of 10000 cents, postings of 6000 and 5000 done
        // make 11000, and the journal is refused. ResumePayment can therefore subtract them
        // without going below zero.
        if (PaidCents(read.run) > read.run.creditCents) return read;
        first = false;
    }
    if (!first) read.state = JournalRead::State::Open;
    return read;
}

std::string RunLine(const BatchJournal& run) {
    return core::QuotedLine({std::string(kRun), core::ItemText(run.date),
                             core::ItemText(run.account), std::to_string(run.creditCents),
                             core::ItemText(run.method)});
}

std::string PostingLine(const JournalPosting& posting) {
    return core::QuotedLine({std::string(kPost), std::to_string(posting.record),
                             std::to_string(posting.slot), std::to_string(posting.invoice),
                             std::to_string(posting.entry), std::to_string(posting.cents),
                             std::to_string(posting.ledgerSize)});
}

std::string DoneLine() {
    return core::QuotedLine({std::string(kDone)});
}

std::string CreditLine(int64_t creditFileSize) {
    return core::QuotedLine({std::string(kCredit), std::to_string(creditFileSize)});
}

}  // namespace receivables
