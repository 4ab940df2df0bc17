#include "receivables/credit_file.h"

#include "core/durable_files.h"
#include "core/items.h"
#include "core/money.h"

namespace receivables {

namespace {

// A line end typed into a text would start a line of its own.
void AppendLine(std::string& text, std::string_view line) {
    text += core::ItemText(line);
    text += "\r\r\n";
}

}  // namespace

std::string CreditEntryText(const CreditEntry& entry) {
    std::string text;
    AppendLine(text, "");
    AppendLine(text, entry.date);
    AppendLine(text, entry.account);
    AppendLine(text, entry.name);
    AppendLine(text, entry.typedAccount);
    AppendLine(text, core::RoundedText(static_cast<double>(entry.overpaymentCents) / 100, 2));
    return text;
}

bool AppendCreditEntry(const CreditEntry& entry) {
    return core::AppendDurably(std::string(kCreditFile), CreditEntryText(entry));
}

}  // namespace receivables
