// What every generator shares: the folder it writes into, the writes without syncs,
// the dates counted back from the platform clock and the picks of its random numbers.
#pragma once

#include <random>
#include <string>

#include "core/dates.h"
#include "core/files.h"

namespace shop_generator {

// While it lives: the folder is the working directory, the writes skip their syncs (a
// generated folder is made again, never recovered) and invoices are stored in batch
// mode, waiting for no key. Nested generations over one folder are fine.
class Generation {
  public:
    explicit Generation(const std::string& folder);
    ~Generation();
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;
    // False when the folder could not be made or entered.
    bool Entered() const { return entered_; }

  private:
    class UnsyncedFiles : public core::PosixFileSystem {
      public:
        bool Sync(int) override { return true; }
    };
    UnsyncedFiles files_;
    core::FileSystem* previousFiles_;
    bool previousBatch_;
    std::string previousFolder_;
    bool entered_ = false;
};

// The platform clock's date (the system clock's when none is installed), and the
// dates days before it or before another date (after it for negative days).
core::CivilTime Today();
core::CivilTime DaysAgo(int days);
core::CivilTime DaysBefore(const core::CivilTime& date, int days);
// The same day of the month (at most the 28th) months before today; today for 0.
core::CivilTime MonthsAgo(int months);
// "mm-dd-yy", and the six digits the date input field delivers.
std::string DateText(const core::CivilTime& date);
std::string EntryDate(const core::CivilTime& date);

// Picks of a random engine that give the same numbers on every platform (the
// standard's distributions may not).
inline int Between(std::mt19937& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}
template <typename List>
const auto& Pick(std::mt19937& random, const List& list) {
    return list[random() % std::size(list)];
}
// Count digits, none of them a leading zero.
std::string Digits(std::mt19937& random, int count);

}  // namespace shop_generator
