#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = InputEvent::Kind;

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

std::vector<int> Keys(const std::vector<InputEvent>& events) {
    std::vector<int> keys;
    for (const InputEvent& e : events) keys.push_back(e.kind == Kind::Key ? e.key : 9999);
    return keys;
}

std::string Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) text += c == 0x1b ? std::string("\\e") : std::string(1, char(c));
    return text;
}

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
    {"any", "\r", 13},
    {"any", "\n", 13},
    {"any", "\t", 9},
    {"any", "\x7f", 8},
    {"any", "\x08", 8},
    {"any", "\x01", 1},
    {"any", "\x03", 3},
    {"any", "\x1a", 26},
    {"xterm", "\x1b[A", -72},
    {"xterm", "\x1b[B", -80},
    {"xterm", "\x1b[C", -77},
    {"xterm", "\x1b[D", -75},
    {"xterm", "\x1bOA", -72},
    {"xterm", "\x1bOB", -80},
    {"xterm", "\x1bOC", -77},
    {"xterm", "\x1bOD", -75},
    {"xterm", "\x1b[H", -71},
    {"xterm", "\x1b[F", -79},
    {"xterm", "\x1bOH", -71},
    {"xterm", "\x1bOF", -79},
    {"xterm", "\x1bOP", -59},
    {"xterm", "\x1bOQ", -60},
    {"xterm", "\x1bOR", -61},
    {"xterm", "\x1bOS", -62},
    {"xterm", "\x1b[15~", -63},
    {"xterm", "\x1b[17~", -64},
    {"xterm", "\x1b[18~", -65},
    {"xterm", "\x1b[19~", -66},
    {"xterm", "\x1b[20~", -67},
    {"xterm", "\x1b[21~", -68},
    {"xterm", "\x1b[2~", -82},
    {"xterm", "\x1b[3~", -83},
    {"xterm", "\x1b[5~", -73},
    {"xterm", "\x1b[6~", -81},
    {"xterm", "\x1b[Z", -15},
    {"xterm", "\x1b[1;5D", -115},
    {"xterm", "\x1b[1;5C", -116},
    {"xterm", "\x1b[1;5F", -117},
    {"xterm", "\x1b[4;5~", -117},
    {"xterm", "\x1b[1;5H", -119},  // Ctrl+Home, Ctrl+PgUp, Ctrl+PgDn: the text editor's
    {"xterm", "\x1b[5;5~", -132},
    {"xterm", "\x1b[6;5~", -118},
    {"xterm", "\x1b[1;2A", -72},  // Shift+Up: the plain key
    {"xterm", "\x1b[1;2P", -59},
    {"xterm", "\x1bOM", 13},   // keypad Enter
    {"xterm", "\x1bOq", '1'},  // keypad in application mode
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
    {"xterm", "\x1b", 27},
    {"xterm", "\x1bO", -24, true},  // Alt+Shift+O alone, not the start of SS3
    {"tmux", "\x1b[1~", -71},
    {"tmux", "\x1b[4~", -79},
    {"tmux", "\x1bOH", -71},
    {"tmux", "\x1b[1;5C", -116},
    {"linux", "\x1b[[A", -59},
    {"linux", "\x1b[[B", -60},
    {"linux", "\x1b[[C", -61},
    {"linux", "\x1b[[D", -62},
    {"linux", "\x1b[[E", -63},
    {"linux", "\x1b[1~", -71},
    {"linux", "\x1b[4~", -79},
    {"linux", "\x1b[17~", -64},
    {"linux", "\x1b[21~", -68},
    {"rxvt", "\x1b[7~", -71},
    {"rxvt", "\x1b[8~", -79},
    {"rxvt", "\x1b[11~", -59},
    {"rxvt", "\x1b[12~", -60},
    {"rxvt", "\x1b[13~", -61},
    {"rxvt", "\x1b[14~", -62},
    {"rxvt", "\x1bOd", -115},
    {"rxvt", "\x1bOc", -116},
    {"rxvt", "\x1b[8^", -117},
    {"rxvt", "\x1b[a", -72},         // Shift+Up
    {"rxvt", "\x1b[2$", -82},        // Shift+Ins
    {"utf-8", "\xc3\xa9", 130},      // é
    {"utf-8", "\xc2\xa3", 156},      // £
    {"utf-8", "\xc2\xbd", 171},      // ½
    {"utf-8", "\xc3\x87", 128},      // Ç
    {"utf-8", "\xe2\x96\x91", 176},  // ░
    {"utf-8", "\xce\xbc", 230},      // Greek mu, the same letter as µ
};

TEST(KeyDecoder, EveryKeyOfEveryTerminal) {
    for (const KeyCase& c : kKeyCases) {
        for (bool byteByByte : {false, true}) {
            const auto events = byteByByte ? DecodeByteByByte(c.bytes) : Decode(c.bytes);
            const std::string where = std::string(c.terminal) + " " + Printable(c.bytes) +
                                      (byteByByte ? " byte by byte" : "");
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
        EXPECT_EQ(Keys(Decode(bytes + "x")), std::vector<int>{'x'}) << Printable(bytes);
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeoutOnly) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed("\x1b", events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.Pending());
    decoder.Flush(events);
    EXPECT_EQ(Keys(events), std::vector<int>{27});
    EXPECT_FALSE(decoder.Pending());

    // The start of a sequence kept over a pause in the middle of it.
    events.clear();
    decoder.Feed("\x1b[2", events);
    decoder.Feed("1~", events);
    EXPECT_EQ(Keys(events), std::vector<int>{-68});
}

TEST(KeyDecoder, MixedReadsKeepTheirOrder) {
    EXPECT_EQ(Keys(Decode("ab\x1b[A\x1b[21~\xc3\xa9\x1b\x1b[Bc\x1bx\r")),
              (std::vector<int>{'a', 'b', -72, -68, 130, 27, -80, 'c', -45, 13}));
}

TEST(KeyDecoder, UnknownAndBrokenSequencesLeaveNoJunk) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"\x1b[99~x", {'x'}},    // unknown key number
        {"\x1b[?1;2cx", {'x'}},  // a device attribute report
        {"\x1b[200~pasted\x1b[201~", {'p', 'a', 's', 't', 'e', 'd'}},
        {"\x1b[1;5Xx", {'x'}},  // unknown final
        {"\x1bO5Xx", {'x'}},
        {"\x1b[[Zx", {'x'}},       // unknown Linux console key
        {"\x1b[1;\x1b[A", {-72}},  // broken off by the next sequence
        {"\x1b[\rx", {13, 'x'}},
        {"\x1b[" + std::string(100, '1') + "~x", {'x'}},  // endless parameters
        {"\x1b[<" + std::string(100, '5') + "Mx", {'x'}},
        {"\xffx", {'x'}},  // no UTF-8 lead byte
        {"\xc3(", {'('}},  // lead byte without its follower
        {"\xe2\x82x", {'x'}},
        {"\x1b\x7f", {27, 8}},           // Esc, then Backspace
        {"\x1b;x", {'x'}},               // Alt with a key that has no Alt code
        {std::string("\0x", 2), {'x'}},  // NUL is no key
        {"\x1b[", {}},                   // unfinished at the end
        {"\x1b[<0;5", {}},
        {"\xc3", {}},
    };
    for (const auto& [bytes, keys] : cases) {
        EXPECT_EQ(Keys(Decode(bytes)), keys) << Printable(bytes);
        EXPECT_EQ(Keys(DecodeByteByByte(bytes)), keys) << Printable(bytes) << " byte by byte";
    }
}

TEST(KeyDecoder, RandomBytesGiveOnlyValidEvents) {
    const std::set<int> scanKeys = {
        -15, -16, -17,  -18,  -19,  -20,  -21,  -22,  -23,  -24,  -25,  -30,  -31,  -32,  -33,
        -34, -35, -36,  -37,  -38,  -44,  -45,  -46,  -47,  -48,  -49,  -50,  -59,  -60,  -61,
        -62, -63, -64,  -65,  -66,  -67,  -68,  -71,  -72,  -73,  -75,  -77,  -79,  -80,  -81,
        -82, -83, -115, -116, -117, -120, -121, -122, -123, -124, -125, -126, -127, -128, -129};
    std::mt19937 random(437);
    const std::string alphabet = "\x1b[O<;0123456789~ABCDHFMPQRSZmabcd\xc3\xa9\x80 \r";
    KeyDecoder decoder;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (int i = int(random() % 8); i >= 0; --i) {
            bytes += random() % 4 ? alphabet[random() % alphabet.size()] : char(random());
        }
        std::vector<InputEvent> events;
        decoder.Feed(bytes, events);
        if (round % 7 == 0) decoder.Flush(events);
        ASSERT_LE(decoder.pending.size(), 40u);
        for (const InputEvent& e : events) {
            if (e.kind == Kind::Key) {
                ASSERT_TRUE((e.key >= 1 && e.key <= 255) || scanKeys.count(e.key)) << e.key;
            } else {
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

InputEvent Mouse(Kind kind, int button, int row, int column) {
    return {kind, 0, false, button, row, column};
}

std::string X10(int report, int column, int row) {
    return std::string("\x1b[M") + char(32 + report) + char(32 + column) + char(32 + row);
}

TEST(KeyDecoder, MouseReports) {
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

}  // namespace
}  // namespace platform
