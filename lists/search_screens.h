// The screens around a field search: the choice of search and criteria, the progress
// and result lines, and the prompts that lead to the report and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lists/field_search.h"

namespace lists {

void ShowSearchScreen();
// False when the user went back to the main menu; cross is set for a cross-search.
bool AskSearchKind(bool& cross);
// The mode (DATE only) and the upper-cased text; false on Esc.
bool AskCriteria(SearchCriteria& criteria);
void ShowWorking(bool cross, const SearchCriteria& criteria);
void ShowNoRecords();
void ShowProgress(const SearchCounts& counts);
void ShowResults(const SearchCounts& counts);
// D or H; false on Esc.
bool AskReport(bool& hardCopy);
void WaitForMainMenu();

bool Monochrome();
// A key, or a click (key::LeftButton or above) with the cell it landed on; the mouse
// pointer shows meanwhile.
int16_t KeyOrClick(int& row, int& column);
bool IsClick(int16_t code);

// The scan has overwritten the working copy: no record and no invoice are current.
void ForgetCurrentRecord();
// A scan of the file's bytes leaves the working copy as reading each record into it
// would: holding the record read last (0: none, the copy stays as it is).
void ReadLastScanned(int recordNumber);

// The field's heading as the search names it.
std::string HeadingOf(int choice);

}  // namespace lists
