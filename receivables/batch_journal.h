// The run journal of a batch payment: the typed payment, then a line before and a line
// after each posting, then the size of "Credit.act" before the overpayment goes to it.
// It stands while the run is under way and is removed when the run is complete, so a
// journal found later names a run that stopped, and tells what of it is on the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace receivables {

inline constexpr std::string_view kJournalFile = "batchpay.jnl";

// A posting: its slot, the account entry it adds and the ledger file's size before it.
struct JournalPosting {
    int record = 0;
    int slot = 0;
    int32_t invoice = 0;
    int entry = 0;
    int64_t cents = 0;
    int64_t ledgerSize = 0;
};

struct BatchJournal {
    std::string date;
    std::string account;  // as typed
    std::string method;   // as typed, without "/batch pymt."
    int64_t creditCents = 0;
    std::vector<JournalPosting> done;
    // Begun and not known done: its writes may have stopped anywhere.
    std::optional<JournalPosting> pending;
    std::optional<int64_t> creditFileSize;
};

struct JournalRead {
    enum class State { None, Open, Damaged };
    State state = State::None;
    BatchJournal run;
};

// A posting begun and followed by another line was not stored (its invoice could not
// be); it is dropped. A last line without its line end was never written whole and
// counts as not written. Anything else that is not a journal line is Damaged, as are
// a date that names no ledger file and postings adding up to more than the credit. No
// bytes: None.
JournalRead ParseJournal(std::string_view bytes);

// The lines, each ended by CR LF.
std::string RunLine(const BatchJournal& run);
std::string PostingLine(const JournalPosting& posting);
std::string DoneLine();
std::string CreditLine(int64_t creditFileSize);

}  // namespace receivables
