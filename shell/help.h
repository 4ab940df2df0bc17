// F1: the full-screen help page of the menu column in use, shown over whatever
// screen is showing. The screen goes to the file "screen" first and comes back from
// it afterwards, cells, attributes and cursor exactly as they were.
#pragma once

#include <string>

namespace shell {

// The screen-save file, in the working directory.
inline constexpr char kScreenSaveFile[] = "screen";

// "help" + the number + ".hlp": help0.hlp .. help10.hlp.
std::string HelpPageName(int helpNumber);

// Draws an image file that covers the whole screen (a help page, the saved screen);
// any other file draws nothing and gives false.
bool LoadWholeScreenImage(const std::string& path);

// helpNumber 0..10: the start page and the ten main-menu columns. A page that is
// missing or damaged shows a one-line notice instead; a screen that cannot be saved
// to the file is kept in memory, and the page says so.
void ShowHelp(int helpNumber);

}  // namespace shell
