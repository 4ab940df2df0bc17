// "record.dta" of any length: every record read one by one, then again through the
// kept-open channel, in order and by jumps across its blocks; both reads must agree,
// and a record beyond the end of the file reads as blanks. The exact accounts that
// group the customers order as the numbers of their texts do.
#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "customers/record_file.h"
#include "support.h"

namespace {

using customers::CustomerRecord;
using customers::Records;

// Past the end and across more than one block of the kept channel.
constexpr int kRecordCapacity = 400;

CustomerRecord Read(int recordNumber) {
    Records().currentRecord = recordNumber;
    customers::ReadRecord();
    return Records().record;
}

bool IsBlank(const CustomerRecord& record) {
    for (int i = 1; i <= customers::kFieldCount; ++i) {
        if (record.fields[i] != std::string(customers::kFieldWidths[i], ' ') ||
            record.summary[i] != std::string(customers::kSummaryWidths[i], ' ')) {
            return false;
        }
    }
    return true;
}

// Fields upper-cased and every text exactly its width long.
bool WellFormed(const CustomerRecord& record) {
    for (int i = 1; i <= customers::kFieldCount; ++i) {
        const std::string& field = record.fields[i];
        if (field.size() != static_cast<size_t>(customers::kFieldWidths[i]) ||
            record.summary[i].size() != static_cast<size_t>(customers::kSummaryWidths[i]) ||
            std::any_of(field.begin(), field.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            return false;
        }
    }
    return true;
}

// One form per value (no sign on zero, no leading or trailing zero digit), and an
// order the doubles of the texts never contradict.
void ExpectExactAccounts(const CustomerRecord& a, const CustomerRecord& b) {
    const std::string& first = a.fields[customers::kAccount];
    const std::string& second = b.fields[customers::kAccount];
    const core::ExactNumber x = core::ExactValue(first), y = core::ExactValue(second);
    fuzz::Expect(x.digits.empty() ? !x.negative && x.exponent == 0
                                  : x.digits.front() != '0' && x.digits.back() != '0');
    if (x == y) fuzz::Expect(core::TextToNumber(first) == core::TextToNumber(second));
    if (x < y) fuzz::Expect(core::TextToNumber(first) <= core::TextToNumber(second));
    if (x > y) fuzz::Expect(core::TextToNumber(first) >= core::TextToNumber(second));
}

bool SameRecord(const CustomerRecord& a, const CustomerRecord& b) {
    return a.fields == b.fields && a.summary == b.summary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    customers::ResetCustomers(kRecordCapacity);
    fuzz::WriteInput(std::string(customers::kRecordFile), fuzz::Bytes(data, size));
    const int count = customers::RecordFileCount();
    fuzz::Expect(static_cast<size_t>(count) == size / customers::kRecordLength);

    // Whole records, the part record at the end, and the first one past it.
    const int last = std::min(count + 2, kRecordCapacity);
    std::vector<CustomerRecord> single(last + 1);
    for (int r = 1; r <= last; ++r) {
        single[r] = Read(r);
        fuzz::Expect(WellFormed(single[r]));
    }
    for (int r = count + 2; r <= last; ++r) fuzz::Expect(IsBlank(single[r]));
    for (int r = 1; r < last; ++r) ExpectExactAccounts(single[r], single[r + 1]);

    customers::OpenRecordFile();
    for (int r = 1; r <= last; ++r) fuzz::Expect(SameRecord(Read(r), single[r]));
    if (count < kRecordCapacity) fuzz::Expect(IsBlank(Read(kRecordCapacity)));
    fuzz::Expect(SameRecord(Read(1), single[1]));
    fuzz::Expect(IsBlank(Read(kRecordCapacity + 1)));
    customers::CloseRecordFile();
    return 0;
}
