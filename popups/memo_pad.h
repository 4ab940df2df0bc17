// The memo pad that F8 opens over any screen: pick or name a ".pad" note in the
// working directory, edit up to 200 lines in a framed window with word wrap, save it
// under a name of at most eight characters. The screen it covers (cells, attributes
// and cursor) is exactly as it was when it closes.
#pragma once

#include <string>
#include <vector>

namespace popups {

void MemoPad();

// A note holds lines 1..200 (element 0 is not used); its file holds them all.
constexpr int kNoteLines = 200;

enum class NoteRead { Read, Unreadable, TooLarge };

// Reads a note file into note[1], note[2], ... (note sized 201 for the pad): lines end
// with CR LF, a lone CR or a lone LF (the last may have none). A file of more lines
// than note holds, or with a line longer than the editor takes, is TooLarge: cut to
// fit, its text would be lost at the next save.
NoteRead ReadNoteFile(const std::string& file, std::vector<std::string>& note);

}  // namespace popups
