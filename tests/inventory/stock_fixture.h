// Stock records made by hand, byte by byte as they lie in "STOCK.DAT", and a fresh
// working folder, headless screen and stock state for every test.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "inventory/stock_file.h"
#include "support/headless.h"

namespace inventory {

inline std::string Padded(const std::string& text, size_t width) {
    std::string padded = text.substr(0, width);
    padded.resize(width, ' ');
    return padded;
}

inline std::string LittleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string Single(float value) {
    return LittleEndian(std::bit_cast<uint32_t>(value), 4);
}

inline std::string Int16(int16_t value) {
    return LittleEndian(static_cast<uint16_t>(value), 2);
}

struct HandItem {
    std::string itemNumber = "";
    std::string description = "";
    float unitPrice = 0;
    int16_t quantity = 0;
    std::string notes = "";
    int16_t reorderPoint = 2;
};

// A 111-byte record: the texts padded to 14, 25, 10, 8 and 38, usage 0, the vendor
// cost half the price.
inline std::string HandRecord(const HandItem& item) {
    return Padded(item.itemNumber, 14) + Padded(item.description, 25) + Padded("SHELF 1", 10) +
           Padded("01-02-26", 8) + Single(0) + Padded(item.notes, 38) + Int16(item.reorderPoint) +
           Single(item.unitPrice) + Single(item.unitPrice / 2) + Int16(item.quantity);
}

inline std::string HandFile(const std::vector<HandItem>& items) {
    std::string file;
    for (const HandItem& item : items) file += HandRecord(item);
    return file;
}

class StockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        console::ResetConsole();
        ResetStock();
    }

    // The file written, indexed and sorted as start-up does.
    void Load(const std::string& file) {
        folder.Write(std::string(kStockFile), file);
        IndexStock();
        SortStockIndex();
    }

    std::string StockFile() const { return folder.Read(std::string(kStockFile)); }

    std::string KeyAt(int position) const {
        return std::string(TrimmedKey(Stock().index[position]));
    }

    headless::WorkFolder folder;
    headless::Platform platform;
};

}  // namespace inventory
