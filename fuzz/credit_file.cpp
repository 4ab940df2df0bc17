// "Credit.act" holding any bytes, and a batch payment typed with any date, account,
// credit and method on an account that no record holds, so that a credit it takes
// goes to the file whole: the old bytes are never read and stay as they were, and
// what follows them is one whole entry of six lines, or nothing.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/change_journal.h"
#include "core/items.h"
#include "customers/record_file.h"
#include "receivables/batch_payment.h"
#include "receivables/credit_file.h"
#include "support.h"
#include "support/headless.h"

namespace {

constexpr std::string_view kLineEnd = "\r\r\n";

// Six lines, the first empty, each ended by CR CR LF and holding no other line end.
bool IsOneEntry(std::string_view added) {
    if (!added.starts_with(kLineEnd)) return false;
    int lines = 0;
    for (size_t at = 0; at < added.size(); ++lines) {
        const size_t end = added.find(kLineEnd, at);
        if (end == std::string_view::npos) return false;
        if (added.substr(at, end - at).find_first_of("\r\n") != std::string_view::npos)
            return false;
        at = end + kLineEnd.size();
    }
    return lines == 6;
}

// The file's bytes, then the typed lines, parted by bytes 0; what follows a fifth part
// is not used.
std::vector<std::string_view> Parts(std::string_view input) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    for (size_t end; parts.size() < 4 && (end = input.find('\0', at)) != std::string_view::npos;
         at = end + 1)
        parts.push_back(input.substr(at, end - at));
    parts.push_back(input.substr(at, input.find('\0', at) - at));
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = Parts(fuzz::Bytes(data, size));
    const std::string_view existing = parts[0];
    headless::Platform platform;
    customers::ResetCustomers(10);
    fuzz::WriteInput(std::string(receivables::kCreditFile), existing);
    std::remove(std::string(core::kChangeJournalFile).c_str());
    platform.Key(' ');
    for (size_t line = 1; line < parts.size(); ++line) {
        platform.Type(parts[line]);
        platform.Key(headless::key::Enter);
    }
    platform.Keys({' ', 'N'});
    try {
        receivables::BatchPaymentByAccount();
    } catch (const headless::ScriptEnded&) {
    }
    const std::string after = core::ReadWholeFile(std::string(receivables::kCreditFile));
    fuzz::Expect(after.starts_with(existing));
    const std::string_view added = std::string_view(after).substr(existing.size());
    fuzz::Expect(added.empty() || IsOneEntry(added));
    return 0;
}
