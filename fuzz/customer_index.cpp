// "nameindx.dat" of any length loaded over a small "record.dta", then look-ups by
// name, company and account: every match must be a record in range, and a name match
// a record whose NAME or COMPANY begins with the name typed.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/texts.h"
#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "support.h"
#include "support/data_folder.h"

namespace {

using customers::Records;

constexpr int kRecordCapacity = 1000;
constexpr int kMatchesPaged = 16;
const std::string kTyped[] = {"", "S", "SMITH", "acme", "ZENITH TV", "32001", "1001"};

std::string RecordFile() {
    return headless::Customer("32001", "SMITH,JOHN", "ACME REPAIR") +
           headless::Customer("1001", "JONES,MARY") + headless::DeletedRecord() +
           headless::Customer("", "", "ZENITH TV SERVICE") +
           headless::Customer("32002", "SMYTHE,ANN", "SUNRISE CAFE");
}

bool BeginsWith(const std::string& field, const std::string& typed) {
    return field.compare(0, typed.size(), typed) == 0;
}

// The next match, checked; found counts the matches so far.
bool NextMatch(const std::string& typed, int& found) {
    if (!customers::FindNextMatch(typed)) return false;
    // Each match is a position further down: at most one per entry.
    fuzz::Expect(++found <= Records().topRecord);
    const int record = Records().currentRecord;
    fuzz::Expect(record >= 1 && record <= Records().recordCapacity);
    const bool byName = !typed.empty() && !std::isdigit(static_cast<unsigned char>(typed[0]));
    if (byName) {
        const customers::CustomerRecord& copy = Records().record;
        fuzz::Expect(BeginsWith(copy.fields[customers::kName], typed) ||
                     BeginsWith(copy.fields[customers::kCompany], typed));
    }
    return true;
}

// The first matches, as a user pages through them. The first opens the file itself,
// as a key on the look-up screen does; the rest hold it open, or each match would
// read a block of its own.
void LookUp(std::string typed) {
    std::transform(typed.begin(), typed.end(), typed.begin(), core::UpperCase);
    customers::Index().searchStarted = false;
    int found = 0;
    bool more = NextMatch(typed, found);
    customers::OpenRecordFile();
    while (more && found < kMatchesPaged) more = NextMatch(typed, found);
    customers::CloseRecordFile();
    if (!more) fuzz::Expect(Records().currentRecord == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string records = RecordFile();
    fuzz::WriteInput(std::string(customers::kRecordFile), records);
    customers::ResetCustomers(kRecordCapacity);
    // As many entries as the file holds, a part entry at its end counted whole.
    Records().topRecord = static_cast<int>(std::min<size_t>((size + 7) / 8, kRecordCapacity));
    fuzz::WriteInput(std::string(customers::kIndexFile), fuzz::Bytes(data, size));
    customers::LoadIndex();
    for (const std::string& typed : kTyped) LookUp(typed);
    return 0;
}
