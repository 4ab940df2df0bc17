// A fresh working folder, a headless screen and a fresh customer state per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "customers/customer_index.h"
#include "customers/record_file.h"
#include "support/headless.h"

namespace customers {

class CustomersTest : public ::testing::Test {
  protected:
    static constexpr int kCapacity = 100;

    void SetUp() override { ResetCustomers(kCapacity); }

    // Stores a record through the working copy, as record entry does.
    void Store(int recordNumber, std::string_view name, std::string_view company,
               std::string_view account) {
        CustomerRecord& record = Records().record;
        record = CustomerRecord{};
        record.fields[kAccount] = account;
        record.fields[kName] = name;
        record.fields[kCompany] = company;
        Records().currentRecord = recordNumber;
        ASSERT_TRUE(WriteRecord());
    }

    // The pieces of record entry's delete.
    void Delete(int recordNumber) {
        CustomerRecord& record = Records().record;
        record = CustomerRecord{};
        record.fields[kAccount] = "~";
        record.fields[kName] = "~";
        FreeEntry(recordNumber);
        Records().currentRecord = recordNumber;
        ASSERT_TRUE(WriteRecord());
        if (Records().topRecord <= recordNumber) {
            --Records().topRecord;
            SaveCounters();
        }
    }

    headless::WorkFolder folder;
    headless::Platform platform;
};

// A 768-byte record made by hand: each text padded to the width given with it.
inline std::string HandRecord(const std::vector<std::pair<std::string, int>>& fields) {
    std::string bytes;
    for (const auto& [text, width] : fields) bytes += text + std::string(width - text.size(), ' ');
    return bytes + std::string(768 - bytes.size(), ' ');
}

// Only NAME, COMPANY and ACCOUNT # filled.
inline std::string NamedRecord(const std::string& account, const std::string& name,
                               const std::string& company) {
    return HandRecord({{"", 8}, {account, 11}, {name, 19}, {company, 30}});
}

}  // namespace customers
