// A memo-pad note ".pad" of any bytes read into the editor's lines: a note read
// whole fits the pad and keeps every byte but the line ends, and one that does not
// fit is refused rather than cut.
#include <algorithm>
#include <string>
#include <vector>

#include "popups/memo_pad.h"
#include "popups/text_editor.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("NOTE.pad", fuzz::Bytes(data, size));
    std::vector<std::string> note(popups::kNoteLines + 1);
    const popups::NoteRead read = popups::ReadNoteFile("NOTE.pad", note);
    fuzz::Expect(read != popups::NoteRead::Unreadable);
    fuzz::Expect(note.size() == popups::kNoteLines + 1);
    if (read != popups::NoteRead::Read) return 0;
    size_t kept = 0;
    for (const std::string& line : note) {
        fuzz::Expect(line.size() <= popups::kMaxLineLength);
        fuzz::Expect(!fuzz::HasLineEnd(line));
        kept += line.size();
    }
    const std::string_view bytes = fuzz::Bytes(data, size);
    fuzz::Expect(kept == size - std::count(bytes.begin(), bytes.end(), '\r') -
                             std::count(bytes.begin(), bytes.end(), '\n'));
    return 0;
}
