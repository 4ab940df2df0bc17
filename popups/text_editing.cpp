/*
 * Turns one key at a time into a change of the text or a move of the cursor held in the
 * EditRecord. DispatchKey sends characters to typing, control codes to the line edits and longer
 * keys to ExtendedKey. The edits work on e.text in place and report through ChangedLine or
 * ChangedLines, from which the window code learns how much to redraw. With a wrap column set, many
 * of them finish by wrapping text down or pulling words up from the lines below. Lines and columns
 * count from 1, so column c is s[c - 1].
 */
#include "popups/text_editing.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_text.h"
#include "core/texts.h"
#include "platform/key_codes.h"

namespace popups::editing {

namespace {

// Below kFirstPrintable, so as a key it is taken as text only right after Ctrl+P.
constexpr char kHardBreak = 20;
constexpr int kDeletedLineColour = 112;

namespace key = console::key;

constexpr std::string_view kWordDelimiters = " ^*()[]-=+,.<>/\\";

int Length(std::string_view s) {
    return static_cast<int>(s.size());
}
std::string Blanks(int count) {
    return std::string(std::max(count, 0), ' ');
}
std::string& CurrentLine(Editor& e) {
    return e.text[e.r.cursorLine];
}
bool IsDelimiter(char c) {
    return kWordDelimiters.find(c) != std::string_view::npos;
}

void PadTo(std::string& s, int length) {
    if (Length(s) < length) s.append(length - Length(s), ' ');
}

// Blanks put between two pieces of text joined behind this one.
int SentenceGap(std::string_view s) {
    // No gap behind an empty text: a leading blank would turn the joined text into an indented
    // line, which starts a paragraph.
    if (s.empty()) return 0;
    switch (s.back()) {
        case '.':
        case '!':
        case '?':
            return 2;
        case ' ':
            return 0;
        default:
            return 1;
    }
}

// An empty line, an indented line and a line led by the hard break mark each start
// a paragraph of their own. The mark stays at the start of the line a break began,
// so that later reflows keep the break.
bool StartsParagraph(std::string_view s) {
    return s.empty() || s.front() == ' ' || s.front() == kHardBreak;
}

}  // namespace

// --- Changes ---

void RecountLines(Editor& e) {
    // Element 0 holds no text and is left out of the search.
    e.r.linesInUse = static_cast<int16_t>(console::LastFilledElement(std::span(e.text).subspan(1)));
}

namespace {

// Every change passes here, so linesInUse is up to date before the next step; PullUpParagraph and
// ReformatAll use it as their loop bound while they change the text.
void Changed(Editor& e) {
    e.r.changed = -1;
    e.textChanged = true;
    RecountLines(e);
}

// For a change within one line, which can be redrawn alone. A second, different line changed by
// the same key asks for a full redraw, as changedLine holds just one number. lastEditedLine lets
// the window code trim the line's trailing blanks once the cursor has left it.
void ChangedLine(Editor& e, int line) {
    Changed(e);
    state.lastEditedLine = line;
    if (e.changedLine != 0 && e.changedLine != line) e.redraw = true;
    e.changedLine = line;
}

// For changes that shift or touch several lines, where redrawing one line would not do.
void ChangedLines(Editor& e) {
    Changed(e);
    e.redraw = true;
}

// The caller makes sure the last element is empty: it drops out.
void InsertLine(Editor& e, int at, std::string line) {
    console::InsertElement(std::span(e.text).subspan(at), line);
    ChangedLines(e);
}

void DeleteLine(Editor& e, int at) {
    console::RemoveElement(std::span(e.text).subspan(at));
    e.text[e.last].clear();
    ChangedLines(e);
}

// --- Wrapping and pulling up ---

struct Break {
    size_t kept;   // characters before the break (trimmed afterwards)
    size_t moved;  // where the text moved to the next line starts
};

// Where a line too long for the wrap column breaks; nothing when it is not too long.
std::optional<Break> FindBreak(const std::string& s, int wrap) {
    const size_t mark = s.find(kHardBreak, 1);  // a leading mark has broken its line already
    if (Length(s) <= wrap && mark == std::string::npos) return std::nullopt;
    // The mark belongs to the moved text and so leads the next line. In "abc", mark, "def" it has
    // index 3: three characters stay, and the search from index 1 does not find the mark again on
    // the new line.
    if (mark != std::string::npos && static_cast<int>(mark) <= wrap) return Break{mark, mark};
    // Blanks of the indent are no break points: the line would lose its indent.
    const int blank = console::FindLastBefore(wrap + 1, s, " ");
    if (blank > console::CountLeadingBlanks(s)) {
        // The whole run of blanks at the break is skipped, or the moved text would start with a
        // blank and count as a new paragraph. With nothing but blanks left, moved is the line's
        // length.
        const size_t moved = s.find_first_not_of(' ', blank);
        return Break{static_cast<size_t>(blank), moved == std::string::npos ? s.size() : moved};
    }
    // No usable blank: the word is cut at the wrap column. At wrap 10, a word of 14 letters leaves
    // 10 and moves 4.
    return Break{static_cast<size_t>(wrap), static_cast<size_t>(wrap)};
}

// Takes the cursor along when it stands in or behind the moved text. With moved = 11, column 14
// becomes column 3 of the next line; columns up to 11 stay where they are.
void FollowMovedText(Editor& e, int line, size_t moved) {
    if (e.r.cursorLine != line || e.r.cursorColumn < static_cast<int>(moved) + 1) return;
    e.r.cursorLine = static_cast<int16_t>(line + 1);
    e.r.cursorColumn = static_cast<int16_t>(e.r.cursorColumn - moved);
}

// Wraps the lines from this one on while they are too long; gives the last one handled.
int WrapLines(Editor& e, int line) {
    const int wrap = e.r.wrapColumn;
    for (;; ++line) {
        const std::optional<Break> at = FindBreak(e.text[line], wrap);
        if (!at) return line;
        std::string kept(core::TrimmedRight(std::string_view(e.text[line]).substr(0, at->kept)));
        // Only blanks lie behind the break: the line is trimmed, nothing moves down, and the loop
        // goes on with the next line.
        if (e.text[line].find_first_not_of(' ', at->moved) == std::string::npos) {
            e.text[line] = std::move(kept);
            ChangedLine(e, line);
            if (line == e.last) return line;
            continue;
        }
        // Text that has no line left to go to stays; inserting a line must not push
        // the last element's text out of the array.
        const bool newLine = line < e.last && StartsParagraph(e.text[line + 1]);
        if (line == e.last || (newLine && !e.text[e.last].empty())) {
            e.r.warning = kWarningArrayFull;
            return line;
        }
        std::string moved = e.text[line].substr(at->moved);
        e.text[line] = std::move(kept);
        if (newLine) {
            InsertLine(e, line + 1, std::move(moved));
        } else {
            std::string& next = e.text[line + 1];
            // The moved words go in front of the paragraph's next line, which may now be too long
            // itself; the next round of the loop checks it.
            next = moved + Blanks(SentenceGap(moved)) + next;
            ChangedLines(e);
        }
        FollowMovedText(e, line, at->moved);
    }
}

// How much of next goes up into a line with room characters left: the whole line
// when it fits, else up to a blank at the room or to the last blank before it.
size_t FittingCut(std::string_view next, int room) {
    if (room <= 0) return 0;
    if (Length(next) < room) return next.size();
    if (next[room - 1] == ' ') return room - 1;
    // Without this, room - 2 would be -1, which find_last_of takes as "search the whole text".
    if (room == 1) return 0;
    const size_t blank = next.find_last_of(' ', room - 2);
    return blank == std::string_view::npos ? 0 : blank;
}

// The room passed on is one more than the characters that fit, so that FittingCut can look at the
// character just behind them. A line of 20 ending in a letter, at wrap 30, gives 30 - 20 - 1 + 1 =
// 10: nine characters fit after the gap.
size_t CutForWrap(const std::string& line, std::string_view next, int wrap) {
    return FittingCut(next, wrap - Length(line) - SentenceGap(line) + 1);
}

// Pulls the words of the following lines up into the paragraph from start on;
// gives the last line reached.
int PullUpParagraph(Editor& e, int start) {
    const int wrap = e.r.wrapColumn;
    // After a widened margin a line counts as short by the margin it was wrapped at.
    const int testWrap = state.wrapAtReformat > 0 ? std::min(wrap, state.wrapAtReformat) : wrap;
    int line = start;
    while (line < e.r.linesInUse && !console::IsBlankText(e.text[line])) {
        std::string& next = e.text[line + 1];
        if (StartsParagraph(next)) return line;
        std::string& current = e.text[line];
        // A line with room for more than one word already ended its paragraph.
        if (line == start) {
            // With room 10 and "and then more" below, the cut is 8 and "and then" would fit. That
            // is two words, so the line is taken as ended on purpose and nothing is pulled up.
            // Only the first line is tested; the lines after it were left short by the pulling
            // itself.
            const size_t cut = CutForWrap(current, next, testWrap);
            if (core::TrimmedRight(std::string_view(next).substr(0, cut)).find(' ') !=
                std::string_view::npos)
                return line;
        }
        const size_t cut = CutForWrap(current, next, wrap);
        const std::string_view part = core::TrimmedRight(std::string_view(next).substr(0, cut));
        // Not even one word fits here, but the next line may still have room for words from the
        // one below it.
        if (part.empty()) {
            ++line;
            continue;
        }
        // part is a view into next, so it must be appended before next is cut down.
        current += Blanks(SentenceGap(current));
        current += part;
        next = std::string(core::TrimmedLeft(std::string_view(next).substr(cut)));
        ChangedLines(e);
        if (next.empty())
            DeleteLine(e, line + 1);  // the line goes on pulling from the one after
        else
            ++line;
    }
    return line;
}

}  // namespace

// Wrapping comes first: the pull-up then starts from the lines as wrapped.
int ReflowFrom(Editor& e, int line) {
    const int wrapped = WrapLines(e, line);
    // Either pass may get further down; the larger line number lets ReformatAll go on behind
    // everything already handled.
    return std::max(wrapped, PullUpParagraph(e, line));
}

void ReformatAll(Editor& e) {
    if (Wrapping(e)) {
        // ReflowFrom returns the last line it reached, so the loop skips to the line after it.
        // linesInUse is read anew each round because reflowing adds and removes lines.
        for (int line = 1; line <= e.r.linesInUse; ++line)
            if (!e.text[line].empty()) line = ReflowFrom(e, line);
    }
    // Set only after the reflow, which still needs the old margin. Going from 40 to 60, lines
    // filled to 40 would look short against 60 and their paragraphs would not be joined.
    state.wrapAtReformat = e.r.wrapColumn;
}

namespace {

void PullUpIfWrapping(Editor& e, int line) {
    if (Wrapping(e)) PullUpParagraph(e, line);
}

// --- Keys that change the text ---

void TypeCharacter(Editor& e, char c) {
    const int line = e.r.cursorLine;
    const int column = e.r.cursorColumn;
    const int wrap = e.r.wrapColumn;
    std::string& s = e.text[line];
    // A full line takes no character in overwrite mode either.
    if (Length(s) >= kMaxLineLength || column > kMaxLineLength) return;
    // Text wrapped off the last line would have no line to go to.
    if (line == e.last && Inserting(e) && Wrapping(e) && Length(s) >= wrap) return;
    // Typing beyond the end fills the space between with blanks: in "ab" at column 5 the line is
    // padded to four characters and the new one becomes the fifth. After this the column is at
    // most one past the end, so the last branch below can simply append.
    PadTo(s, column - 1);
    const bool inside = column <= Length(s);
    if (inside && Inserting(e))
        s.insert(s.begin() + (column - 1), c);
    else if (inside)
        s[column - 1] = c;
    else
        s += c;
    ++e.r.cursorColumn;
    ChangedLine(e, line);
    // Typing at the end within the wrap column cannot make the line too long, so wrapping is tried
    // only when text was pushed right or the column was passed. ++cursorColumn comes first so that
    // the cursor follows its character if that moves down.
    if (Wrapping(e) && ((inside && Inserting(e)) || column > wrap)) WrapLines(e, line);
}

void SplitLine(Editor& e) {
    const int line = e.r.cursorLine;
    if (line == e.last) return;
    std::string& s = e.text[line];
    const int indent = console::CountLeadingBlanks(s);
    const int column = e.r.cursorColumn;
    // In overwrite mode, or with the last line in use, Enter only moves the cursor. The check on
    // linesInUse also ensures the empty last element that InsertLine needs.
    if (Inserting(e) && e.r.linesInUse < e.last) {
        const size_t at = std::min<size_t>(column - 1, s.size());
        std::string rest(core::TrimmedRight(std::string_view(s).substr(at)));
        // The new line gets the indent of the old one. With the cursor inside the indent the rest
        // still has some of its blanks: for indent 4 and column 3 it keeps two and gets min(4, 2)
        // = 2 more, four again.
        if (!rest.empty()) rest.insert(0, Blanks(std::min(indent, column - 1)));
        s = std::string(core::TrimmedRight(std::string_view(s).substr(0, at)));
        ChangedLine(e, line);
        InsertLine(e, line + 1, std::move(rest));
    }
    // A line left empty and without indent keeps the cursor's column.
    if (!e.text[line].empty() || indent > 0) e.r.cursorColumn = static_cast<int16_t>(indent + 1);
    e.r.cursorLine = static_cast<int16_t>(line + 1);
}

// While wrapping, a join may exceed the limit for a moment because WrapLines breaks it again;
// without wrapping nothing would shorten it, so the join is refused.
bool TooLongWithoutWrap(const Editor& e, size_t length) {
    return !Wrapping(e) && length > static_cast<size_t>(kMaxLineLength);
}

void JoinToPrevious(Editor& e) {
    const int line = e.r.cursorLine;
    std::string& previous = e.text[line - 1];
    const int gap = SentenceGap(previous);
    if (TooLongWithoutWrap(e, previous.size() + gap + e.text[line].size())) return;
    e.r.cursorLine = static_cast<int16_t>(line - 1);
    // Must be worked out before previous grows. Behind "End." (length 4, gap 2) the cursor goes to
    // column 7, the first joined character. It is set before WrapLines so that it can follow the
    // text down.
    e.r.cursorColumn = static_cast<int16_t>(Length(previous) + gap + 1);
    previous += Blanks(gap) + e.text[line];
    DeleteLine(e, line);
    ChangedLine(e, line - 1);
    if (Wrapping(e)) WrapLines(e, line - 1);
}

void DeleteBack(Editor& e) {
    const int line = e.r.cursorLine;
    if (e.r.cursorColumn == 1) {
        if (line > 1) JoinToPrevious(e);
        return;
    }
    // The cursor steps left first, so column is that of the character to delete. Beyond the line's
    // end the step is all that happens.
    const int column = --e.r.cursorColumn;
    std::string& s = e.text[line];
    if (column > Length(s)) return;
    if (Inserting(e)) {
        s.erase(column - 1, 1);
        ChangedLine(e, line);
        PullUpIfWrapping(e, line);
    } else {
        // Overwrite mode keeps the characters behind in their columns by leaving a blank; the last
        // character is removed instead, so that no trailing blank is left.
        if (column == Length(s))
            s.pop_back();
        else
            s[column - 1] = ' ';
        ChangedLine(e, line);
    }
}

void DeleteAtCursor(Editor& e) {
    const int line = e.r.cursorLine;
    const int column = e.r.cursorColumn;
    std::string& s = e.text[line];
    if (column <= Length(s)) {
        s.erase(column - 1, 1);
        ChangedLine(e, line);
        PullUpIfWrapping(e, line);
        return;
    }
    if (line == e.last) return;
    // Joins the line below at the cursor's column, without its indent and without a sentence gap.
    // next is a view into that line and must be appended before DeleteLine shifts the array.
    const std::string_view next = core::TrimmedLeft(e.text[line + 1]);
    if (TooLongWithoutWrap(e, column - 1 + next.size())) return;
    PadTo(s, column - 1);
    s += next;
    DeleteLine(e, line + 1);
    ChangedLine(e, line);
    if (Wrapping(e)) {
        WrapLines(e, line);
        PullUpParagraph(e, line);
    }
}

void TabForward(Editor& e) {
    const int width = e.r.tabWidth;
    const int column = e.r.cursorColumn;
    // Stops lie at 1, 1 + width, 1 + 2 * width and so on: for width 8, columns 1 to 8 go to 9 and
    // column 9 goes to 17. The division relies on Normalise keeping tabWidth at 1 or more. Near
    // the line limit the cap falls at or before the cursor and the key does nothing.
    const int stop = std::min((column + width - 1) / width * width + 1, kMaxLineLength - width);
    if (stop <= column || (Wrapping(e) && stop > e.r.wrapColumn)) return;
    const int line = e.r.cursorLine;
    std::string& s = e.text[line];
    // Only inserting inside the text adds blanks; otherwise the tab just moves the cursor.
    if (!Inserting(e) || column > Length(s)) {
        e.r.cursorColumn = static_cast<int16_t>(stop);
        return;
    }
    if (Length(s) + stop - column > kMaxLineLength) return;
    s.insert(column - 1, Blanks(stop - column));
    e.r.cursorColumn = static_cast<int16_t>(stop);
    ChangedLine(e, line);
    if (Wrapping(e)) WrapLines(e, line);
}

void TabBack(Editor& e) {
    const int column = e.r.cursorColumn;
    // The nearest stop left of the cursor: for width 8, column 10 goes to 9 and column 9 to 1.
    // Column 1 is handled apart, as width 1 would give 0.
    const int stop = column <= 1 ? 1 : (column - 2) / e.r.tabWidth * e.r.tabWidth + 1;
    const int line = e.r.cursorLine;
    std::string& s = e.text[line];
    e.r.cursorColumn = static_cast<int16_t>(stop);
    if (!Inserting(e) || column > Length(s) || stop == column) return;
    // Removes whatever stands between the stop and the cursor, not only blanks: at width 8 and
    // column 12, the three characters from column 9 on.
    s.erase(stop - 1, column - stop);
    ChangedLine(e, line);
    PullUpIfWrapping(e, line);
}

// A full array takes no new line: its last line would be lost.
void InsertEmptyLine(Editor& e) {
    if (e.text[e.last].empty()) InsertLine(e, e.r.cursorLine, std::string());
}

void DeleteCursorLine(Editor& e) {
    const int line = e.r.cursorLine;
    if (line > e.r.linesInUse) return;
    // The line shows in another colour for one tick before it goes; DeleteLine then asks for the
    // redraw that replaces it. The mouse pointer is hidden while the cells are written.
    console::MouseHide();
    DrawLines(e, line, 1, kDeletedLineColour);
    console::MouseShow();
    console::WaitTicks(1);
    DeleteLine(e, line);
}

// --- Keys that move the cursor ---

// Takes a second press of the same key out of the buffer when it is waiting already.
bool AnotherWaiting(int16_t code) {
    if (console::PeekKey() != code) return false;
    console::ReadRawKeyNoWait();
    return true;
}

void MoveLeft(Editor& e) {
    if (e.r.cursorColumn > 1) {
        --e.r.cursorColumn;
    } else if (Wrapping(e) && e.r.cursorLine > 1) {
        --e.r.cursorLine;
        // Goes to the wrap column even when the line above is shorter; typing there pads the line.
        e.r.cursorColumn = e.r.wrapColumn;
    }
}

void MoveRight(Editor& e) {
    if (!Wrapping(e) || e.r.cursorColumn < e.r.wrapColumn) {
        e.r.cursorColumn = static_cast<int16_t>(std::min(e.r.cursorColumn + 1, kMaxLineLength));
    } else if (e.r.cursorLine < e.last) {
        ++e.r.cursorLine;
        e.r.cursorColumn = 1;
    }
}

void MoveLines(Editor& e, int lines) {
    e.r.cursorLine = static_cast<int16_t>(std::clamp(e.r.cursorLine + lines, 1, e.last));
}

// Switches between the first character of the text and column 1: with an indent of 4, column 20
// goes to 5, then 1, then 5 again.
void MoveHome(Editor& e) {
    const int first = console::CountLeadingBlanks(CurrentLine(e)) + 1;
    e.r.cursorColumn = static_cast<int16_t>(e.r.cursorColumn == first ? 1 : first);
}

// Leaves the gap a following word needs: after "End." the cursor goes to column 7, otherwise one
// blank behind the last word.
void MoveEnd(Editor& e) {
    const std::string& s = CurrentLine(e);
    e.r.cursorColumn = static_cast<int16_t>(std::min(Length(s) + SentenceGap(s) + 1, kCursorLimit));
}

// The character just left of a column; blank beyond the line's end.
char CharBefore(const std::string& s, int column) {
    // Needs column 2 or more; both loops of WordLeft check that first.
    return column - 1 <= Length(s) ? s[column - 2] : ' ';
}

void WordLeft(Editor& e) {
    if (e.r.cursorColumn == 1) {
        if (e.r.cursorLine == 1) return;
        --e.r.cursorLine;
        e.r.cursorColumn = static_cast<int16_t>(std::min(Length(CurrentLine(e)) + 1, kCursorLimit));
    }
    // Taken only now, since the cursor may just have gone to the line above, whose last word is
    // then the target. In "two words", column 10 goes back to 5.
    const std::string& s = CurrentLine(e);
    int column = e.r.cursorColumn;
    while (column > 1 && IsDelimiter(CharBefore(s, column))) --column;
    while (column > 1 && !IsDelimiter(CharBefore(s, column))) --column;
    e.r.cursorColumn = static_cast<int16_t>(column);
}

void WordRight(Editor& e) {
    const std::string& s = CurrentLine(e);
    const int end = Length(s);
    int column = e.r.cursorColumn;
    while (column <= end && !IsDelimiter(s[column - 1])) ++column;
    while (column <= end && IsDelimiter(s[column - 1])) ++column;
    // No further word on this line: on to the start of the next one, but not past the last line in
    // use.
    if (column > end && e.r.cursorLine < e.r.linesInUse) {
        ++e.r.cursorLine;
        column = 1;
    }
    e.r.cursorColumn = static_cast<int16_t>(std::min(column, kMaxLineLength));
}

void PageUp(Editor& e) {
    if (e.r.firstLineShown <= 1) return;
    const int lines = std::min<int>(e.r.rows, e.r.firstLineShown - 1);
    e.r.firstLineShown = static_cast<int16_t>(e.r.firstLineShown - lines);
    MoveLines(e, -lines);
}

void PageDown(Editor& e) {
    int first = e.r.firstLineShown + e.r.rows;
    // Stops at the last full window: with 200 lines and 20 rows, any first line above 160 leads to
    // 181. The lower limit of 1 covers a window taller than the text.
    if (e.r.firstLineShown > e.last - 2 * e.r.rows) first = std::max(1, e.last - e.r.rows + 1);
    MoveLines(e, first - e.r.firstLineShown);
    e.r.firstLineShown = static_cast<int16_t>(first);
}

void ToLastLineInUse(Editor& e) {
    // Does nothing once the window shows the end of the array.
    if (e.r.firstLineShown > e.last - e.r.rows) return;
    e.r.cursorLine = static_cast<int16_t>(std::max<int>(e.r.linesInUse, 1));
    e.r.cursorColumn = static_cast<int16_t>(std::min(Length(CurrentLine(e)) + 1, kCursorLimit));
}

void ToggleInsert(Editor& e) {
    // Only 1 means overwrite; any other value counts as inserting.
    e.r.insertMode = Inserting(e) ? 1 : -1;
    console::BlockCursor(Inserting(e));
}

void ExtendedKey(Editor& e, int16_t code) {
    EditRecord& r = e.r;
    switch (code) {
        case key::ShiftTab:
            TabBack(e);
            break;
        case key::Left:
            // A repeat already waiting is taken as a second step, so that both share one redraw.
            // The other arrow keys do the same.
            MoveLeft(e);
            if (AnotherWaiting(key::Left)) MoveLeft(e);
            break;
        case key::Right:
            MoveRight(e);
            if (AnotherWaiting(key::Right)) MoveRight(e);
            break;
        case key::Up:
            MoveLines(e, AnotherWaiting(key::Up) ? -2 : -1);
            break;
        case key::Down:
            MoveLines(e, AnotherWaiting(key::Down) ? 2 : 1);
            break;
        case key::Home:
            MoveHome(e);
            break;
        case key::End:
            MoveEnd(e);
            break;
        case key::CtrlLeft:
            WordLeft(e);
            break;
        case key::CtrlRight:
            WordRight(e);
            break;
        case key::PgUp:
            PageUp(e);
            break;
        case key::PgDn:
            PageDown(e);
            break;
        case key::CtrlHome:
            r.cursorLine = r.firstLineShown;
            break;
        case key::CtrlEnd:
            r.cursorLine = static_cast<int16_t>(std::min(r.firstLineShown + r.rows - 1, e.last));
            break;
        case key::CtrlPgUp:
            r.cursorLine = r.cursorColumn = r.firstLineShown = r.firstColumnShown = 1;
            break;
        case key::CtrlPgDn:
            ToLastLineInUse(e);
            break;
        case key::Ins:
            ToggleInsert(e);
            break;
        case key::Del:
            DeleteAtCursor(e);
            break;
        default:
            r.keyNotUsed = -1;
            break;
    }
}

}  // namespace

void DispatchKey(Editor& e, const std::string& key) {
    if (key.empty()) return;
    e.r.keyNotUsed = 0;
    // The threshold is reset before the key is handled, so Ctrl+P counts for exactly one key,
    // whatever that key is. An empty key returned earlier and leaves it pending.
    const int threshold = state.controlThreshold;
    state.controlThreshold = kFirstPrintable;
    if (key.size() > 1) return ExtendedKey(e, console::KeyCode(key));
    // As unsigned, since codes above 127 could be negative as char and would be taken for control
    // codes.
    const auto code = static_cast<unsigned char>(key[0]);
    if (code >= threshold) return TypeCharacter(e, key[0]);
    switch (code) {
        case key::Enter:
            SplitLine(e);
            break;
        case key::Backspace:
            DeleteBack(e);
            break;
        case key::Tab:
            TabForward(e);
            break;
        case key::CtrlN:
            InsertEmptyLine(e);
            break;
        case key::CtrlY:
            DeleteCursorLine(e);
            break;
        case key::CtrlP:
            // At threshold 0 the next single code is typed as text, even Enter or the hard break.
            // RunModal checks the same value so that Esc does not close the editor then.
            state.controlThreshold = 0;
            break;
        default:
            e.r.keyNotUsed = -1;
            break;  // Esc and the other control codes
    }
}

}  // namespace popups::editing
