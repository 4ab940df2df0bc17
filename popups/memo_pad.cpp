#include "popups/memo_pad.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/prompts.h"
#include "console/screen_text.h"
#include "core/change_journal.h"
#include "core/durable_files.h"
#include "core/items.h"
#include "core/texts.h"
#include "platform/key_codes.h"
#include "platform/text_display.h"
#include "popups/file_picker.h"
#include "popups/text_editor.h"

namespace popups {

namespace {

constexpr int kScreenRows = platform::TextDisplay::kRows;
constexpr int kScreenColumns = platform::TextDisplay::kColumns;
constexpr int kPlainColour = 15;  // white on black
constexpr int kNameColour = 112;
constexpr int kRefusalTune = 1;
constexpr int kNameLength = 8;
constexpr int kPromptRow = 25, kNameColumn = 48;
constexpr std::string_view kExtension = ".pad";
constexpr std::string_view kDefaultName = "Memopad";
constexpr char kPattern = '\xfe';

using Note = std::vector<std::string>;  // elements 1..200; element 0 is not used

// What the pad changes besides the screen cells, put back when it closes.
struct Surroundings {
    int row = 1, column = 1;
    bool cursorVisible = false, blockCursor = false;
    int colour = 7;
    int escFlag = 0;
};

Surroundings Capture() {
    const platform::TextDisplay& display = platform::Display();
    return {console::CursorRow(), console::CursorColumn(),  display.cursorVisible,
            display.blockCursor,  console::CurrentColour(), console::EscFlag()};
}

void PutBack(const Surroundings& s) {
    console::Locate(s.row, s.column);
    console::ShowCursor(s.cursorVisible);
    console::BlockCursor(s.blockCursor);
    console::SetColour((s.colour & 15) + (s.colour & 128 ? 16 : 0), (s.colour >> 4) & 7);
    console::EscFlag() = s.escFlag;
}

// Up to the first "." and at most eight characters.
std::string ShortName(std::string_view name) {
    return std::string(name.substr(0, std::min<size_t>(name.find('.'), kNameLength)));
}

// The note's file name for what was typed at the save prompt. Notes live in the
// working folder, so a folder typed in front of the name is dropped. Names differing
// only in case are one file, as the file picker's matching has it.
std::string NoteFileName(std::string_view typed) {
    typed.remove_prefix(std::min(typed.find_last_of('/') + 1, typed.size()));
    std::string name(core::Trimmed(ShortName(typed)));
    if (name.empty() || name == "*") name = kDefaultName;
    name += kExtension;
    if (core::FileExists(name) || name.find_first_of("*?") != std::string::npos) return name;
    std::vector<std::string> found{name, std::string(kListedNameWidth, ' ')};
    console::ReadMatchingNames(found);
    const std::string existing(core::Trimmed(found[1]));
    return existing.empty() ? name : existing;
}

// Tells why the pad closes at once instead of opening the note.
void Refuse(std::string_view message) {
    console::ClearScreen();
    console::ShowCentred(message, console::CurrentColour(), 12);
    console::PlayTune(kRefusalTune);
    console::PressAnyKey();
    console::ClearScreen();
}

void DrawPad() {
    console::ClearScreen();
    for (int row = 1; row <= kScreenRows; ++row)
        console::WriteTextAt(std::string(kScreenColumns, kPattern), row, 1, kPlainColour);
    console::WriteTextAt(" ESC - Quit  ", kPromptRow, 1, kPlainColour);
    console::Locate(5, 5);  // the editor's window starts here
    console::DrawFrame(4, 4, 19, 75, 2, -1);
    int mouse = 0;
    console::MouseReset(mouse);
    console::MousePointerColours(-2, -2);
    console::MouseShow();
}

EditRecord PadEditRecord() {
    EditRecord record;
    record.rows = 14;
    record.columns = 70;
    record.wrapColumn = 60;
    record.tabWidth = 4;
    const int display = console::DetectDisplay();
    const bool blue = display == 3 || display == 5 || display == 7 || display == 9 || display == 10;
    record.colour = blue ? 23 : 7;
    record.notUsed = -1;
    return record;
}

void EditNote(Note& note, EditRecord& record) {
    std::string key;
    int action = kEditOpen;
    EditText(note, key, action, record);
    for (;;) {
        EditText(note, key, action, record);
        if (key.empty() && record.clickCount == 0) key = WaitForEditorInput();
        if (console::KeyCode(key) == console::key::Esc) return;
    }
}

std::string NoteFileText(const Note& note) {
    std::string text;
    for (int line = 1; line <= kNoteLines; ++line) text += note[line] + std::string(core::kLineEnd);
    return text;
}

void ShowSavePrompt() {
    console::WriteTextAt(std::string(kScreenColumns, kPattern), kPromptRow, 1, kPlainColour);
    console::WriteTextAt("Type in fileName to Save or <Esc> to abort.", kPromptRow, 1,
                         kPlainColour);
    console::Locate(kPromptRow, kNameColumn);
}

// Asks for the name until the note is saved or the user gives up with Esc; a file
// that cannot be written is told and the name asked for again.
void SaveNote(const Note& note, std::string_view chosen) {
    std::string name = ShortName(chosen);
    for (;;) {
        ShowSavePrompt();
        int exitCode = 0;
        console::EditField(name, kNameLength, false, false, exitCode, kNameColour);
        if (exitCode == console::kExitEsc) return;
        const std::string file = NoteFileName(name);
        if (core::ReplaceFile(file, NoteFileText(note))) {
            console::WriteTextAt(" SAVED..." + file, kPromptRow, kNameColumn + kNameLength,
                                 kPlainColour);
            console::PauseSeconds(1);
            return;
        }
        console::ClearRect(kPromptRow, 1, kPromptRow, kScreenColumns, kPlainColour);
        console::WriteTextAt(core::FailureLine("COULD NOT SAVE " + file), kPromptRow, 1,
                             kPlainColour);
        console::PlayTune(kRefusalTune);
        console::PressAnyKey();
    }
}

// Opens the chosen note into the pad; false (after telling why) when it is not to
// be edited.
bool OpenNote(const std::string& chosen, Note& note) {
    if (!core::FileExists(chosen)) return true;  // a new note
    console::Print("Please Wait...");
    switch (ReadNoteFile(chosen, note)) {
        case NoteRead::Read:
            return true;
        case NoteRead::Unreadable:
            Refuse("CANNOT READ " + chosen);
            return false;
        case NoteRead::TooLarge:
            Refuse("FILE TOO LARGE FOR MEMO-PAD");
            return false;
    }
    return false;
}

}  // namespace

NoteRead ReadNoteFile(const std::string& file, std::vector<std::string>& note) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return NoteRead::Unreadable;
    core::ItemReader reader{
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    for (size_t line = 1; !reader.AtEnd(); ++line) {
        if (line >= note.size()) return NoteRead::TooLarge;
        note[line] = reader.NextLine();
        if (note[line].size() > kMaxLineLength) return NoteRead::TooLarge;
    }
    return NoteRead::Read;
}

void MemoPad() {
    const Surroundings before = Capture();
    Note note(kNoteLines + 1);
    console::SetColour(15, 0);
    console::Locate(kPromptRow, 5);
    console::ShowCursor(false);
    console::RectBuffer screen;
    console::SaveRect(1, 1, kScreenRows, kScreenColumns, screen);

    std::string chosen = PickFile();
    chosen.erase(chosen.find_last_not_of(' ') + 1);  // the list's padding
    if (OpenNote(chosen, note)) {
        DrawPad();
        EditRecord record = PadEditRecord();
        EditNote(note, record);
        SaveNote(note, chosen);
        std::string key;
        int action = kEditClose;
        EditText(note, key, action, record);
    }

    console::ClearScreen();
    console::MouseHide();
    console::RestoreRect(1, 1, kScreenRows, kScreenColumns, screen);
    console::MouseShow();
    PutBack(before);
}

}  // namespace popups
