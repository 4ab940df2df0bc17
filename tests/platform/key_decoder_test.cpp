/*
 * Feeds byte strings, as terminals send them, to a KeyDecoder and checks the key and mouse events
 * that come out. The tables are decoded twice, by Decode in one read and by DecodeByteByByte in
 * reads of one byte, so a result that depends on where a read ends shows up as a failure. Both
 * helpers finish with Flush, because the decoder holds back an unfinished sequence until it gets
 * more bytes or is told that none will come. Further tests cover broken sequences, random input
 * with one long-lived decoder, and mouse reports turned into cells of the 25 by 80 screen.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace platform {
namespace {

namespace key = console::key;
using Kind = InputEvent::Kind;

// Each call has a fresh decoder, so nothing pending from one case can leak into the next. The
// Flush after the single Feed is what turns a trailing lone Esc into a key.
std::vector<InputEvent> Decode(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(bytes, events);
    decoder.Flush(events);
    return events;
}

// The same bytes arriving one read() at a time.
std::vector<InputEvent> DecodeByteByByte(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    for (char byte : bytes) decoder.Feed(std::string(1, byte), events);
    decoder.Flush(events);
    return events;
}

// A mouse event becomes 9999, which is in none of the expected lists. It makes the comparison fail
// instead of vanishing from the result.
std::vector<int> Keys(const std::vector<InputEvent>& events) {
    std::vector<int> keys;
    for (const InputEvent& e : events) keys.push_back(e.kind == Kind::Key ? e.key : 9999);
    return keys;
}

// Esc is replaced by a visible \e so that a failure message does not send live escape sequences to
// the terminal it is shown on. Other bytes are copied unchanged.
std::string Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) text += c == 0x1b ? std::string("\\e") : std::string(1, char(c));
    return text;
}

// The terminal field goes into the failure message and has no effect on the decoding. Alt keys
// have negative codes and also set alt; the default lets the other rows leave it out.
struct KeyCase {
    const char* terminal;
    std::string bytes;
    int key;
    bool alt = false;
};

// What xterm, tmux/screen, the Linux console and rxvt send for every key the
// programs know, in one table.
const std::vector<KeyCase> kKeyCases = {
    {"any", "a", 97},
    {"any", "Z", 90},
    {"any", "~", 126},
    {"any", "\r", key::Enter},
    {"any", "\n", key::Enter},
    {"any", "\t", key::Tab},
    {"any", "\x7f", key::Backspace},
    {"any", "\x08", key::Backspace},
    {"any", "\x01", 1},
    {"any", "\x03", 3},
    {"any", "\x1a", 26},
    {"xterm", "\x1b[A", key::Up},
    {"xterm", "\x1b[B", key::Down},
    {"xterm", "\x1b[C", key::Right},
    {"xterm", "\x1b[D", key::Left},
    {"xterm", "\x1bOA", key::Up},
    {"xterm", "\x1bOB", key::Down},
    {"xterm", "\x1bOC", key::Right},
    {"xterm", "\x1bOD", key::Left},
    {"xterm", "\x1b[H", key::Home},
    {"xterm", "\x1b[F", key::End},
    {"xterm", "\x1bOH", key::Home},
    {"xterm", "\x1bOF", key::End},
    {"xterm", "\x1bOP", key::F1},
    {"xterm", "\x1bOQ", key::F2},
    {"xterm", "\x1bOR", key::F3},
    {"xterm", "\x1bOS", key::F4},
    {"xterm", "\x1b[15~", key::F5},
    {"xterm", "\x1b[17~", key::F6},
    {"xterm", "\x1b[18~", key::F7},
    {"xterm", "\x1b[19~", key::F8},
    {"xterm", "\x1b[20~", key::F9},
    {"xterm", "\x1b[21~", key::F10},
    {"xterm", "\x1b[2~", key::Ins},
    {"xterm", "\x1b[3~", key::Del},
    {"xterm", "\x1b[5~", key::PgUp},
    {"xterm", "\x1b[6~", key::PgDn},
    {"xterm", "\x1b[Z", key::ShiftTab},
    {"xterm", "\x1b[1;5D", key::CtrlLeft},
    {"xterm", "\x1b[1;5C", key::CtrlRight},
    {"xterm", "\x1b[1;5F", key::CtrlEnd},
    {"xterm", "\x1b[4;5~", key::CtrlEnd},
    {"xterm", "\x1b[1;5H", key::CtrlHome},  // Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn: the text editor's
    {"xterm", "\x1b[5;5~", key::CtrlPgUp},
    {"xterm", "\x1b[6;5~", key::CtrlPgDn},
    {"xterm", "\x1b[1;2A", key::Up},  // Shift+Up: the plain key
    {"xterm", "\x1b[1;2P", key::F1},
    {"xterm", "\x1bOM", key::Enter},  // keypad Enter
    {"xterm", "\x1bOq", '1'},         // keypad in application mode
    // Alt keys as plain numbers, minus the letter key's scan code: they check the table
    // the codes are computed from.
    {"xterm", "\x1bq", -16, true},
    {"xterm", "\x1bQ", -16, true},
    {"xterm", "\x1bw", -17, true},
    {"xterm",
     "\x1b"
     "a",
     -30, true},
    {"xterm", "\x1bl", -38, true},
    {"xterm", "\x1bz", -44, true},
    {"xterm", "\x1bm", -50, true},
    {"xterm", "\x1bp", -25, true},
    {"xterm",
     "\x1b"
     "1",
     -120, true},
    {"xterm",
     "\x1b"
     "5",
     -124, true},
    {"xterm",
     "\x1b"
     "9",
     -128, true},
    {"xterm",
     "\x1b"
     "0",
     -129, true},
    {"xterm", "\x1b", key::Esc},
    {"xterm", "\x1bO", -24, true},  // Alt+Shift+O alone, not the start of SS3
    {"tmux", "\x1b[1~", key::Home},
    {"tmux", "\x1b[4~", key::End},
    {"tmux", "\x1bOH", key::Home},
    {"tmux", "\x1b[1;5C", key::CtrlRight},
    {"linux", "\x1b[[A", key::F1},
    {"linux", "\x1b[[B", key::F2},
    {"linux", "\x1b[[C", key::F3},
    {"linux", "\x1b[[D", key::F4},
    {"linux", "\x1b[[E", key::F5},
    {"linux", "\x1b[1~", key::Home},
    {"linux", "\x1b[4~", key::End},
    {"linux", "\x1b[17~", key::F6},
    {"linux", "\x1b[21~", key::F10},
    {"rxvt", "\x1b[7~", key::Home},
    {"rxvt", "\x1b[8~", key::End},
    {"rxvt", "\x1b[11~", key::F1},
    {"rxvt", "\x1b[12~", key::F2},
    {"rxvt", "\x1b[13~", key::F3},
    {"rxvt", "\x1b[14~", key::F4},
    {"rxvt", "\x1bOd", key::CtrlLeft},
    {"rxvt", "\x1bOc", key::CtrlRight},
    {"rxvt", "\x1b[8^", key::CtrlEnd},
    {"rxvt", "\x1b[a", key::Up},     // Shift+Up
    {"rxvt", "\x1b[2$", key::Ins},   // Shift+Ins
    {"utf-8", "\xc3\xa9", 130},      // é
    {"utf-8", "\xc2\xa3", 156},      // £
    {"utf-8", "\xc2\xbd", 171},      // ½
    {"utf-8", "\xc3\x87", 128},      // Ç
    {"utf-8", "\xe2\x96\x91", 176},  // ░
    {"utf-8", "\xce\xbc", 230},      // Greek mu, the same letter as µ
};

TEST(KeyDecoder, EveryKeyOfEveryTerminal) {
    for (const KeyCase& c : kKeyCases) {
        // Cutting the input at each byte covers each possible split of a sequence. \x1b[15~
        // arrives as five reads and must still give a single F5.
        for (bool byteByByte : {false, true}) {
            const auto events = byteByByte ? DecodeByteByByte(c.bytes) : Decode(c.bytes);
            const std::string where = std::string(c.terminal) + " " + Printable(c.bytes) +
                                      (byteByByte ? " byte by byte" : "");
            // An ASSERT, not an EXPECT: with no events, reading events[0] below would go outside
            // the vector.
            ASSERT_EQ(events.size(), 1u) << where;
            EXPECT_EQ(events[0].kind, Kind::Key) << where;
            EXPECT_EQ(events[0].key, c.key) << where;
            EXPECT_EQ(events[0].alt, c.alt) << where;
        }
    }
}

TEST(KeyDecoder, CharactersWithoutACodePage437CodeAreDropped) {
    // The euro, a CJK character, a four-byte character, and the smiling face, whose
    // code 1 would arrive as Ctrl+A.
    for (std::string bytes : {"\xe2\x82\xac", "\xe4\xb8\xad", "\xf0\x9d\x84\x9e", "\xe2\x98\xba"}) {
        // The x shows where decoding resumes. For the four-byte character the input is five bytes
        // and the result is 120 alone; a follower byte left over would show up as an extra key,
        // and one byte too many taken would lose the x.
        EXPECT_EQ(Keys(Decode(bytes + "x")), std::vector<int>{'x'}) << Printable(bytes);
    }
}

// Esc is both a key and the first byte of longer sequences, so Feed alone can't decide. It reports
// nothing and leaves Pending true; Flush, called when the wait for more bytes has run out, settles
// it as the key.
TEST(KeyDecoder, LoneEscWaitsForTheTimeoutOnly) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed("\x1b", events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.Pending());
    decoder.Flush(events);
    EXPECT_EQ(Keys(events), std::vector<int>{key::Esc});
    EXPECT_FALSE(decoder.Pending());

    // The start of a sequence kept over a pause in the middle of it.
    events.clear();
    decoder.Feed("\x1b[2", events);
    // No Flush comes between the two reads, so they join to \x1b[21~, which is F10. A decoder that
    // dropped its state at the end of a read would deliver 1 and ~ as typed characters.
    decoder.Feed("1~", events);
    EXPECT_EQ(Keys(events), std::vector<int>{key::F10});
}

TEST(KeyDecoder, MixedReadsKeepTheirOrder) {
    // All in one read. The hard part is \x1b\x1b[B: the second Esc begins a sequence of its own,
    // so the first is delivered as Esc and Down follows. Before the x, in contrast, Esc means Alt.
    EXPECT_EQ(Keys(Decode("ab\x1b[A\x1b[21~\xc3\xa9\x1b\x1b[Bc\x1bx\r")),
              (std::vector<int>{'a', 'b', key::Up, key::F10, 130, key::Esc, key::Down, 'c',
                                key::Alt('x'), key::Enter}));
}

TEST(KeyDecoder, UnknownAndBrokenSequencesLeaveNoJunk) {
    // Each pair holds the bytes and the keys that must survive. The byte that breaks a sequence
    // off is not lost with it: \x1b[ followed by \r still gives Enter, and \xc3 followed by (
    // still gives the bracket. The NUL case passes its length, since a plain literal would end at
    // the NUL and test an empty string.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"\x1b[99~x", {'x'}},    // unknown key number
        {"\x1b[?1;2cx", {'x'}},  // a device attribute report
        {"\x1b[200~pasted\x1b[201~", {'p', 'a', 's', 't', 'e', 'd'}},
        {"\x1b[1;5Xx", {'x'}},  // unknown final
        {"\x1bO5Xx", {'x'}},
        {"\x1b[[Zx", {'x'}},           // unknown Linux console key
        {"\x1b[1;\x1b[A", {key::Up}},  // broken off by the next sequence
        {"\x1b[\rx", {key::Enter, 'x'}},
        {"\x1b[" + std::string(100, '1') + "~x", {'x'}},  // endless parameters
        {"\x1b[<" + std::string(100, '5') + "Mx", {'x'}},
        {"\xffx", {'x'}},  // no UTF-8 lead byte
        {"\xc3(", {'('}},  // lead byte without its follower
        {"\xe2\x82x", {'x'}},
        {"\x1b\x7f", {key::Esc, key::Backspace}},  // Esc, then Backspace
        {"\x1b;x", {'x'}},                         // Alt with a key that has no Alt code
        {std::string("\0x", 2), {'x'}},            // NUL is no key
        {"\x1b[", {}},                             // unfinished at the end
        {"\x1b[<0;5", {}},
        {"\xc3", {}},
    };
    for (const auto& [bytes, keys] : cases) {
        EXPECT_EQ(Keys(Decode(bytes)), keys) << Printable(bytes);
        EXPECT_EQ(Keys(DecodeByteByByte(bytes)), keys) << Printable(bytes) << " byte by byte";
    }
}

// Checks properties instead of exact results: whatever arrives, the held bytes stay bounded, keys
// have known codes, and mouse events lie on the screen.
TEST(KeyDecoder, RandomBytesGiveOnlyValidEvents) {
    // Keys outside the character range 1 to 255 that the run accepts. The loop below adds the Alt
    // codes of letters and digits.
    std::set<int> scanKeys = {key::ShiftTab, key::F1,       key::F2,        key::F3,     key::F4,
                              key::F5,       key::F6,       key::F7,        key::F8,     key::F9,
                              key::F10,      key::Home,     key::Up,        key::PgUp,   key::Left,
                              key::Right,    key::End,      key::Down,      key::PgDn,   key::Ins,
                              key::Del,      key::CtrlLeft, key::CtrlRight, key::CtrlEnd};
    for (char c : std::string_view("QWERTYUIOPASDFGHJKLZXCVBNM1234567890")) {
        scanKeys.insert(key::Alt(c));
    }
    // The fixed seed makes a failure repeatable. The values are taken with % and not through a
    // standard distribution, whose results may differ between library implementations.
    std::mt19937 random(437);
    // Bytes that open, continue and end sequences, plus pieces of UTF-8. Purely random bytes would
    // seldom get past the first byte of a sequence.
    const std::string alphabet = "\x1b[O<;0123456789~ABCDHFMPQRSZmabcd\xc3\xa9\x80 \r";
    // One decoder serves all the rounds, so a sequence left open in one round is continued or
    // broken by the bytes of the next.
    KeyDecoder decoder;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // Counting down to and including 0 gives one to eight bytes: a remainder of 0 makes one, 7
        // makes eight. Three picks in four come from the alphabet, the fourth can be any byte
        // value.
        for (int i = int(random() % 8); i >= 0; --i) {
            bytes += random() % 4 ? alphabet[random() % alphabet.size()] : char(random());
        }
        std::vector<InputEvent> events;
        decoder.Feed(bytes, events);
        // Flushing in every seventh round, starting with round 0, mixes timeouts in while leaving
        // most unfinished sequences to run on.
        if (round % 7 == 0) decoder.Flush(events);
        // Without a limit, parameters that never end would make the buffer grow for as long as
        // digits arrive.
        ASSERT_LE(decoder.pending.size(), 40u);
        for (const InputEvent& e : events) {
            if (e.kind == Kind::Key) {
                ASSERT_TRUE((e.key >= 1 && e.key <= 255) || scanKeys.count(e.key)) << e.key;
            } else {
                // Rows and columns count from 1. Reports with 0 or with numbers beyond the screen
                // can occur here and must have been brought into range.
                ASSERT_TRUE(e.row >= 1 && e.row <= 25 && e.column >= 1 && e.column <= 80);
                ASSERT_TRUE(e.button == 1 || e.button == 2 || e.button == 4) << e.button;
            }
        }
    }
}

struct MouseCase {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
};

// Takes the row first, while the reports carry the column first: \x1b[<0;10;5M is row 5, column
// 10. The 0 and false are the key and alt fields, which a mouse event doesn't use.
InputEvent Mouse(Kind kind, int button, int row, int column) {
    return {kind, 0, false, button, row, column};
}

// The older report form sends each number as one byte with 32 added, which keeps it clear of the
// control codes. X10(0, 10, 5) ends in the bytes 32, 42 and 37.
std::string X10(int report, int column, int row) {
    return std::string("\x1b[M") + char(32 + report) + char(32 + column) + char(32 + row);
}

TEST(KeyDecoder, MouseReports) {
    // In SGR reports the final M is a press and m a release; 32 added to the button means motion,
    // 16 means Ctrl and is ignored, and 64 and 65 are the wheel, which gives no event. An X10
    // release is report 3 and doesn't say which button, so the decoder must remember the press: 2
    // followed by 3 releases button 2. Positions past the edge are pulled in, 120;40 to column 80,
    // row 25.
    const std::vector<MouseCase> cases = {
        {"SGR click",
         "\x1b[<0;10;5M\x1b[<0;10;5m",
         {Mouse(Kind::MousePress, 1, 5, 10), Mouse(Kind::MouseRelease, 1, 5, 10)}},
        {"SGR drag",
         "\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;12;6m",
         {Mouse(Kind::MousePress, 1, 5, 10), Mouse(Kind::MouseMotion, 1, 6, 11),
          Mouse(Kind::MouseRelease, 1, 6, 12)}},
        {"SGR right", "\x1b[<2;80;25M", {Mouse(Kind::MousePress, 2, 25, 80)}},
        {"SGR middle", "\x1b[<1;1;1M", {Mouse(Kind::MousePress, 4, 1, 1)}},
        {"SGR with Ctrl", "\x1b[<16;3;4M", {Mouse(Kind::MousePress, 1, 4, 3)}},
        {"SGR wheel", "\x1b[<64;10;5M\x1b[<65;10;5M", {}},
        {"SGR beyond the screen", "\x1b[<0;120;40M", {Mouse(Kind::MousePress, 1, 25, 80)}},
        {"X10 click",
         X10(0, 10, 5) + X10(3, 10, 5),
         {Mouse(Kind::MousePress, 1, 5, 10), Mouse(Kind::MouseRelease, 1, 5, 10)}},
        {"X10 drag",
         X10(0, 10, 5) + X10(32, 11, 5),
         {Mouse(Kind::MousePress, 1, 5, 10), Mouse(Kind::MouseMotion, 1, 5, 11)}},
        {"X10 right",
         X10(2, 3, 4) + X10(3, 3, 4),
         {Mouse(Kind::MousePress, 2, 4, 3), Mouse(Kind::MouseRelease, 2, 4, 3)}},
        {"X10 wheel", X10(64, 10, 5) + X10(65, 10, 5), {}},
    };
    auto same = [](const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
        // Must come first: the loop runs to the size of a and indexes b with the same number.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].kind != b[i].kind || a[i].button != b[i].button || a[i].row != b[i].row ||
                a[i].column != b[i].column) {
                return false;
            }
        }
        return true;
    };
    for (const MouseCase& c : cases) {
        EXPECT_TRUE(same(Decode(c.bytes), c.events)) << c.what;
        EXPECT_TRUE(same(DecodeByteByByte(c.bytes), c.events)) << c.what << " byte by byte";
    }
}

// A window larger than the screen shows it centred: the reports count from the
// window's corner, the program's cells from the screen's.
TEST(KeyDecoder, MouseReportsOfACentredScreen) {
    // With 7 rows above and 10 columns to the left, 11;8 becomes column 1, row 1, and 90;32
    // becomes column 80, row 25. The offset comes off before the limits apply: 3;2 gives column
    // -7, row -5, and both are raised to 1. Column 100 travels as byte 132, which must be read as
    // a coordinate and not as part of a UTF-8 character.
    const std::vector<MouseCase> cases = {
        {"first cell", "\x1b[<0;11;8M", {Mouse(Kind::MousePress, 1, 1, 1)}},
        {"last cell", "\x1b[<0;90;32M", {Mouse(Kind::MousePress, 1, 25, 80)}},
        {"above and left of the screen", "\x1b[<0;3;2M", {Mouse(Kind::MousePress, 1, 1, 1)}},
        {"below and right of the screen", X10(0, 100, 40), {Mouse(Kind::MousePress, 1, 25, 80)}},
    };
    for (const MouseCase& c : cases) {
        KeyDecoder decoder;
        // Set before Feed, because positions are worked out while the bytes are decoded.
        decoder.top = 7;
        decoder.left = 10;
        std::vector<InputEvent> events;
        decoder.Feed(c.bytes, events);
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].row, c.events[0].row) << c.what;
        EXPECT_EQ(events[0].column, c.events[0].column) << c.what;
    }
}

}  // namespace
}  // namespace platform
