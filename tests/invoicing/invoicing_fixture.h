// A fresh data folder with two customers, a headless screen, a cleared current
// invoice, and group files written by hand as the shop's files hold them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "customers/record_file.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_screens.h"
#include "shop/field_headings.h"
#include "support/data_folder.h"
#include "support/headless.h"

namespace invoicing {

using Items = std::vector<std::string>;

// One line of quoted items back to back.
inline std::string HandLine(const Items& items) {
    std::string line;
    for (const std::string& item : items) line += "\"" + item + "\"";
    return line + "\r\n";
}

// An invoice block line by line: the start marker, DATE and NAME, 17 empty form lines,
// the totals line (record 1 unless named), then the items and the entries with their
// counts, the end marker.
inline std::string HandBlock(const std::string& number, const std::string& name,
                             const std::vector<Items>& items = {},
                             const std::vector<Items>& entries = {},
                             const std::string& record = "1") {
    std::string block = HandLine({"\xff" + number}) + HandLine({"07-01-26"}) + HandLine({name});
    for (int line = 3; line <= 19; ++line) block += HandLine({""});
    block += HandLine({record, "10", ".6", "10.60", "0"});
    block += HandLine({std::to_string(items.size())});
    for (const Items& item : items) block += HandLine(item);
    block += HandLine({std::to_string(entries.size())});
    for (const Items& entry : entries) block += HandLine(entry);
    return block + HandLine({"\xff"});
}

// The items of blocks as a store writes the rest of a group: back to back, one line.
inline std::string OnOneLine(std::string blocks) {
    std::erase(blocks, '\r');
    std::erase(blocks, '\n');
    return blocks;
}

class InvoicingTest : public ::testing::Test {
  protected:
    static constexpr int kCapacity = 100;

    void SetUp() override {
        headless::PrepareDataFolder(folder, {headless::Customer("33001", "ADAMS,ANN", "ALPHA CO"),
                                             headless::RecordImage({{1, "07-01-26"},
                                                                    {2, "33002"},
                                                                    {3, "BAKER,BOB"},
                                                                    {4, "BETA CO"},
                                                                    {5, "2 ELM ST"},
                                                                    {6, "SPRINGFIELD IL 62701 USA"},
                                                                    {20, "0.25"}})});
        customers::ResetCustomers(kCapacity);
        customers::LoadCounters();
        customers::LoadFieldHeadings();
        customers::Records().currentRecord = 2;
        customers::ReadRecord();
        CurrentInvoice() = Invoice{};
        BatchMode() = true;
    }
    void TearDown() override { BatchMode() = false; }

    void SetTaxRate(const std::string& rate) { customers::Records().record.fields[20] = rate; }

    headless::WorkFolder folder;
    headless::Platform platform;
};

}  // namespace invoicing
