/*
 * Feeds raw terminal bytes to InputDecoder and checks the key and mouse events that come out. Most
 * inputs sit in one table, which is run whole, cut in two at each position and byte by byte,
 * because a read from a terminal may end in the middle of a sequence. Feed() takes bytes in,
 * Take() hands out the events ready so far, and Timeout() stands for the passing of the Esc delay,
 * which settles an unfinished end. Events are compared as the strings ShowAll() makes of them. The
 * remaining tests hold one decoder through a series of calls, or give it the keys that a
 * terminal's entry names.
 */
#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "support/event_text.h"

namespace tintora {
namespace {

using namespace std::string_literals;
using testing::Show;
using testing::ShowAll;

// Appends in order of arrival, so events from several feeds form one list. This relies on Take()
// handing out each event once; otherwise earlier events would show up again after every feed.
void Collect(InputDecoder& decoder, std::vector<Event>& into) {
  for (Event& e : decoder.Take()) into.push_back(e);
}

// Feeds the pieces one after the other, then lets the Esc delay pass.
std::vector<std::string> DecodePieces(const std::vector<std::string>& pieces) {
  InputDecoder decoder;
  std::vector<Event> events;
  for (const std::string& piece : pieces) {
    decoder.Feed(piece);
    Collect(decoder, events);
  }
  // Called only after the last piece, so a cut between two pieces counts as a slow read and not as
  // a passed delay. For a complete input it must add nothing; for "\x1b[" it is what brings out
  // Alt+[.
  decoder.Timeout();
  Collect(decoder, events);
  // Once the delay has passed nothing may be left waiting, whatever the input was. EXPECT rather
  // than ASSERT lets the function go on and return its value.
  EXPECT_FALSE(decoder.Pending());
  return ShowAll(events);
}

// The flags of MakeKey run shift, ctrl, alt, while those of MakeChar below run alt, ctrl. A
// swapped pair would still compile, so take care with the order when adding cases.
KeyEvent Mod(Key key, bool shift, bool ctrl, bool alt) { return MakeKey(key, shift, ctrl, alt); }
KeyEvent Ctrl(Key key) { return MakeKey(key, false, true); }
KeyEvent Shift(Key key) { return MakeKey(key, true); }
KeyEvent CtrlChar(char32_t ch) { return MakeChar(ch, false, true); }
KeyEvent AltChar(char32_t ch) { return MakeChar(ch, true); }
// Column and row count from 0, while the reports count from 1: the report "\x1b[<0;10;5m" is
// expected as column 9, row 4.
MouseEvent Mouse(MouseAction action, int col, int row) { return MouseEvent{col, row, action}; }

// Expected once for each byte that can't be decoded, not once for a broken sequence: the surrogate
// \xed\xa0\x80 gives three of them.
constexpr char32_t kBad = U'\uFFFD';
constexpr auto kPress = MouseAction::kPress;
constexpr auto kRelease = MouseAction::kRelease;
constexpr auto kDrag = MouseAction::kDrag;
constexpr auto kMove = MouseAction::kMove;
constexpr auto kWheelUp = MouseAction::kWheelUp;
constexpr auto kWheelDown = MouseAction::kWheelDown;

struct Case {
  // A std::string and not a char pointer, so that an input can hold a zero byte, as the case for
  // Ctrl+Space does.
  std::string bytes;
  // All events of the input, including those that come only with the delay. An empty list means
  // that the bytes are swallowed without any event.
  std::vector<Event> expected;
  // The input ends in something only the Esc delay completes (a lone ESC, a cut sequence).
  bool waits = false;
};

// The table shared by the split test and the no-timeout test, so a new entry is checked by both.
// In cursor and editing sequences the second number less one is a set of bits: 1 for shift, 2 for
// alt, 4 for ctrl. Thus "\x1b[1;6D" has 5 = 4 + 1 and is Left with shift and ctrl, and "\x1b[1;8A"
// has 7 and is Up with all three.
const std::vector<Case>& Cases() {
  // Some inputs are written as adjacent literals because a hex escape takes in every hex digit
  // that follows: "\x1bd" would be one escape, not ESC and a d. In classic mouse reports each
  // value is a byte less 32: in "#((" the first is 35 - 32 = 3, a release, and both coordinates
  // are 40 - 32 = 8, so 7 from 0. The byte \xff gives 255 - 32 - 1 = 222. In the SGR reports 80 is
  // wheel up, 64, plus 16 for a modifier.
  static const std::vector<Case> cases = {
      // Text, UTF-8 and invalid bytes (never Alt, never lost silently).
      {"aZ 7~", {MakeChar('a'), MakeChar('Z'), MakeChar(' '), MakeChar('7'), MakeChar('~')}},
      {"äöüÄÖÜß",
       {MakeChar(U'ä'), MakeChar(U'ö'), MakeChar(U'ü'), MakeChar(U'Ä'), MakeChar(U'Ö'),
        MakeChar(U'Ü'), MakeChar(U'ß')}},
      {"€𝄞", {MakeChar(U'€'), MakeChar(U'𝄞')}},
      {"\x80", {MakeChar(kBad)}},
      {"\xff"
       "a",
       {MakeChar(kBad), MakeChar('a')}},
      {"\xe4"
       "d",
       {MakeChar(kBad), MakeChar('d')}},  // Latin-1 ä is not Alt+d
      {"\xe4", {MakeChar(kBad)}, true},
      {"\xc3(", {MakeChar(kBad), MakeChar('(')}},
      {"\xe2\x82", {MakeChar(kBad), MakeChar(kBad)}, true},
      {"\xc0\xaf", {MakeChar(kBad), MakeChar(kBad)}},                      // overlong
      {"\xed\xa0\x80", {MakeChar(kBad), MakeChar(kBad), MakeChar(kBad)}},  // surrogate
      {"\xc2\x9b"
       "A",
       {MakeChar('A')}},  // C1 control
      {"\xc3\x1b[A", {MakeChar(kBad), MakeKey(Key::kUp)}},
      // Control bytes.
      {"\r\n\t", {MakeKey(Key::kEnter), MakeKey(Key::kEnter), MakeKey(Key::kTab)}},
      {"\x7f\x08", {MakeKey(Key::kBackspace), MakeKey(Key::kBackspace)}},
      {"\x03\x1a\x13\x11\x01",
       {CtrlChar('c'), CtrlChar('z'), CtrlChar('s'), CtrlChar('q'), CtrlChar('a')}},
      {"\x1c\x1f", {CtrlChar('\\'), CtrlChar('_')}},
      {"\0"s, {CtrlChar(' ')}},
      // Esc and Alt.
      {"\x1b", {MakeKey(Key::kEsc)}, true},
      {"\x1b\x1b", {MakeKey(Key::kEsc), MakeKey(Key::kEsc)}, true},
      {"\x1b\x1b[A", {MakeKey(Key::kEsc), MakeKey(Key::kUp)}},
      {"\x1b"
       "d\x1b"
       "D",
       {AltChar('d'), AltChar('D')}},
      {"\x1bä", {AltChar(U'ä')}},
      {"\x1b\x7f\x1b\r",
       {Mod(Key::kBackspace, false, false, true), Mod(Key::kEnter, false, false, true)}},
      {"\x1b\x03", {MakeChar('c', true, true)}},
      {"\x1b\x80", {MakeKey(Key::kEsc), MakeChar(kBad)}},
      {"\x1b[", {AltChar('[')}, true},
      {"\x1bO", {AltChar('O')}, true},
      // Cursor and editing keys.
      {"\x1b[A\x1b[B\x1b[C\x1b[D",
       {MakeKey(Key::kUp), MakeKey(Key::kDown), MakeKey(Key::kRight), MakeKey(Key::kLeft)}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD",
       {MakeKey(Key::kUp), MakeKey(Key::kDown), MakeKey(Key::kRight), MakeKey(Key::kLeft)}},
      {"\x1b[1;5A\x1b[1;2B\x1b[1;3C\x1b[1;6D\x1b[1;8A",
       {Ctrl(Key::kUp), Shift(Key::kDown), Mod(Key::kRight, false, false, true),
        Mod(Key::kLeft, true, true, false), Mod(Key::kUp, true, true, true)}},
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~",
       {MakeKey(Key::kHome), MakeKey(Key::kHome), MakeKey(Key::kHome), MakeKey(Key::kHome)}},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~",
       {MakeKey(Key::kEnd), MakeKey(Key::kEnd), MakeKey(Key::kEnd), MakeKey(Key::kEnd)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {MakeKey(Key::kInsert), MakeKey(Key::kDelete), MakeKey(Key::kPgUp), MakeKey(Key::kPgDn)}},
      {"\x1b[3;5~\x1b[5;2~\x1b[1;5H", {Ctrl(Key::kDelete), Shift(Key::kPgUp), Ctrl(Key::kHome)}},
      {"\x1b[Z", {Shift(Key::kTab)}},
      {"\x1b[a\x1bOb", {Shift(Key::kUp), Ctrl(Key::kDown)}},  // rxvt
      {"\x1bOM", {MakeKey(Key::kEnter)}},
      // Function keys.
      {"\x1bOP\x1bOQ\x1bOR\x1bOS",
       {MakeKey(Key::kF1), MakeKey(Key::kF2), MakeKey(Key::kF3), MakeKey(Key::kF4)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {MakeKey(Key::kF1), MakeKey(Key::kF2), MakeKey(Key::kF3), MakeKey(Key::kF4)}},
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {MakeKey(Key::kF1), MakeKey(Key::kF2), MakeKey(Key::kF3), MakeKey(Key::kF4),
        MakeKey(Key::kF5)}},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {MakeKey(Key::kF5), MakeKey(Key::kF6), MakeKey(Key::kF7), MakeKey(Key::kF8),
        MakeKey(Key::kF9), MakeKey(Key::kF10), MakeKey(Key::kF11), MakeKey(Key::kF12)}},
      {"\x1b[1;5P\x1b[1;5Q\x1b[1;5R\x1b[1;5S",
       {Ctrl(Key::kF1), Ctrl(Key::kF2), Ctrl(Key::kF3), Ctrl(Key::kF4)}},
      {"\x1bO5Q\x1b[12;5~\x1b[12^\x1b[5Q",
       {Ctrl(Key::kF2), Ctrl(Key::kF2), Ctrl(Key::kF2), Ctrl(Key::kF2)}},
      {"\x1b[15;5~\x1b[24;5~\x1b[1;2P\x1bO2R",
       {Ctrl(Key::kF5), Ctrl(Key::kF12), Shift(Key::kF1), Shift(Key::kF3)}},
      {"\x1b[25~\x1b[34~\x1b[23$\x1b[12@",
       {Shift(Key::kF3), Shift(Key::kF10), Shift(Key::kF11), Mod(Key::kF2, true, true, false)}},
      {"\x1bOT\x1bO[", {MakeKey(Key::kF5), MakeKey(Key::kF12)}},
      // SGR mouse reports: only the left button, motion and the wheel (with any modifier).
      {"\x1b[<0;1;1M\x1b[<0;10;5m", {Mouse(kPress, 0, 0), Mouse(kRelease, 9, 4)}},
      {"\x1b[<32;3;4M\x1b[<35;3;4M", {Mouse(kDrag, 2, 3), Mouse(kMove, 2, 3)}},
      {"\x1b[<1;1;1M\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<34;1;1M\x1b[<66;1;1M\x1b[<67;1;1M", {}},
      {"\x1b[<64;5;6M\x1b[<65;1;1M\x1b[<80;2;2M\x1b[<64;1;1m",
       {Mouse(kWheelUp, 4, 5), Mouse(kWheelDown, 0, 0), Mouse(kWheelUp, 1, 1)}},
      {"\x1b[<16;2;2M\x1b[<4;2;2m", {Mouse(kPress, 1, 1), Mouse(kRelease, 1, 1)}},
      {"\x1b[<0;300;120M", {Mouse(kPress, 299, 119)}},
      {"\x1b[<0;0;1M\x1b[<0;1M", {}},
      // Classic mouse reports: raw bytes, offset by 32, coordinates from 1.
      {"\x1b[M !!\x1b[M#((", {Mouse(kPress, 0, 0), Mouse(kRelease, 7, 7)}},
      {"\x1b[M@\"#\x1b[MC$%", {Mouse(kDrag, 1, 2), Mouse(kMove, 3, 4)}},
      {"\x1b[M \xff\xff", {Mouse(kPress, 222, 222)}},
      {"\x1b[M!!!\x1b[Mb!!x", {MakeChar('x')}},
      {"\x1b[M`!!\x1b[Ma#$", {Mouse(kWheelUp, 0, 0), Mouse(kWheelDown, 2, 3)}},
      {"\x1b[M !", {}, true},
      // Unknown, malformed and cut sequences are dropped; decoding goes on after them.
      {"\x1b[99~a\x1b[?1;2cb\x1b[1;5Xc\x1b[Id\x1bOEe",
       {MakeChar('a'), MakeChar('b'), MakeChar('c'), MakeChar('d'), MakeChar('e')}},
      {"\x1b[200~hi\x1b[201~", {MakeChar('h'), MakeChar('i')}},
      {"\x1b[1;\x1b[A", {MakeKey(Key::kUp)}},
      {"\x1b[12\r\x1bO5\t", {MakeKey(Key::kEnter), MakeKey(Key::kTab)}},
      {"\x1b[[\x7f\x1b[[Z", {MakeKey(Key::kBackspace)}},
      {"\x1b[1;2;3;4;5;6A\x1b[1:2;5A", {Ctrl(Key::kUp)}},
      {"\x1b[" + std::string(30, '1') + "x", {MakeChar('x')}},  // too long: given up
      {"\x1b[1;5", {}, true},
      {"\x1b[<0;1", {}, true},
      {"\x1bO5", {}, true},
      {"\x1b[[", {}, true},
      {"\x1b\xc3", {}, true},
  };
  return cases;
}

// Makes an input readable in a failure trace: ESC [ A comes out as \x1b[A.
std::string Printable(const std::string& bytes) {
  std::string out;
  // Unsigned, as a plain char may be negative from 0x80 up; widened for %02x it would then print
  // as ffffff80 instead of 80.
  for (unsigned char c : bytes) {
    char hex[8];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// The events must not depend on how the bytes were divided among reads, so every way of feeding is
// held against the same expected list.
TEST(InputDecoderTest, TableWholeAndSplitAtEveryByte) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Printable(c.bytes));
    std::vector<std::string> expected = ShowAll(c.expected);
    EXPECT_EQ(DecodePieces({c.bytes}), expected);
    // Runs from 1 to size - 1, so neither piece is empty: "\x1b[A" is cut after one byte and after
    // two. An input of a single byte has no cut and skips the loop.
    for (size_t at = 1; at < c.bytes.size(); ++at) {
      SCOPED_TRACE("split at " + std::to_string(at));
      EXPECT_EQ(DecodePieces({c.bytes.substr(0, at), c.bytes.substr(at)}), expected);
    }
    std::vector<std::string> bytes;
    // The count and character constructor keeps a zero byte as a piece of length one; a C string
    // would end before it.
    for (char b : c.bytes) bytes.push_back(std::string(1, b));
    EXPECT_EQ(DecodePieces(bytes), expected) << "one byte at a time";
  }
}

// Complete input gives all its events at once; only an unfinished end waits for the delay.
TEST(InputDecoderTest, CompleteInputNeedsNoTimeout) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Printable(c.bytes));
    InputDecoder decoder;
    decoder.Feed(c.bytes);
    // Asked before Take() and without any Timeout(), so it shows what the bytes alone leave open.
    // An entry whose `waits` is wrong fails here even if its events are right.
    EXPECT_EQ(decoder.Pending(), c.waits);
    // Only an input that doesn't wait owes its full list now; a lone ESC, for one, gives nothing
    // until Timeout().
    if (!c.waits) {
      EXPECT_EQ(ShowAll(decoder.Take()), ShowAll(c.expected));
    }
  }
}

TEST(InputDecoderTest, LoneEscOnlyAtTimeout) {
  InputDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Take().empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout();
  EXPECT_EQ(ShowAll(decoder.Take()), ShowAll({MakeKey(Key::kEsc)}));
  EXPECT_FALSE(decoder.Pending());
  // A delay that passes with nothing pending must not bring out a second Esc.
  decoder.Timeout();
  EXPECT_TRUE(decoder.Take().empty());
}

// The same two bytes mean different things depending on whether the delay passed between them. One
// decoder goes through both rounds, so the first must leave nothing behind that changes the
// second.
TEST(InputDecoderTest, EscThenLetterIsAltBeforeTimeoutAndPlainAfterIt) {
  InputDecoder decoder;
  decoder.Feed("\x1b");
  decoder.Feed("x");
  EXPECT_EQ(ShowAll(decoder.Take()), ShowAll({AltChar('x')}));
  decoder.Feed("\x1b");
  decoder.Timeout();
  decoder.Feed("x");
  EXPECT_EQ(ShowAll(decoder.Take()), ShowAll({MakeKey(Key::kEsc), MakeChar('x')}));
}

// Unlike "\x1b[" and "\x1bO", which the table reads as Alt and a character, these beginnings go
// further and give no event at all. The last one is ESC and two bytes of a three-byte character:
// without the ESC those two bytes would give two U+FFFD.
TEST(InputDecoderTest, CutSequenceIsDroppedAtTimeoutAndNextKeyDecodes) {
  for (std::string cut :
       {"\x1b[1;5", "\x1b[<0;1;", "\x1b[M!", "\x1bO5", "\x1b[[", "\x1b\xe2\x82"}) {
    SCOPED_TRACE(Printable(cut));
    InputDecoder decoder;
    decoder.Feed(cut);
    decoder.Timeout();
    EXPECT_TRUE(decoder.Take().empty());
    // A whole new sequence on the same decoder: leftovers of the cut one would spoil or join this
    // key.
    decoder.Feed("\x1b[A");
    EXPECT_EQ(ShowAll(decoder.Take()), ShowAll({MakeKey(Key::kUp)}));
  }
}

TEST(InputDecoderTest, LongPasteArrivesAsCharacters) {
  std::string text;
  while (text.size() < 30000) text += "Grüße aus Köln, 12 € je Stück! ";
  InputDecoder decoder;
  std::vector<Event> events;
  // Chunks of an odd size cut some UTF-8 sequences in two.
  for (size_t at = 0; at < text.size(); at += 4093) {
    // substr on the view stops at the end of the text, so the last chunk may be shorter than 4093.
    decoder.Feed(std::string_view(text).substr(at, 4093));
    Collect(decoder, events);
  }
  // No Timeout() was called: the text ends with a complete character, so the decoder must have
  // finished it by itself.
  EXPECT_FALSE(decoder.Pending());
  std::u32string typed;
  for (const Event& e : events) {
    const auto* k = std::get_if<KeyEvent>(&e);
    // ASSERT, because the lines below dereference the pointer; a mouse event in the list would
    // leave it null.
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->key, Key::kChar);
    ASSERT_FALSE(k->alt || k->ctrl || k->shift);
    typed += k->ch;
  }
  // Comparing code points finds a character lost, doubled or broken at a chunk border anywhere in
  // the text.
  EXPECT_EQ(typed, Utf8ToU32(text));
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

using testing::ShowAll;

// Where the terminal's entry names a key by bytes the table reads otherwise or not at all, the
// entry's bytes give the key; where the table reads them as the entry does, nothing changes.
TEST(InputDecoderTest, KeysTheEntryNames) {
  const KeyEvent back_tab = MakeKey(Key::kTab, true);
  // Hides the Case of the table above within this test. Here the delay passes after each piece,
  // not just at the end, so {"\x1b", "\t"} is Esc and then Tab, while "\x1b\t" in one piece is the
  // entry's key.
  struct Case {
    const char* name;
    std::vector<EntryKey> keys;
    std::vector<std::string> pieces;  // each followed by the Esc delay
    std::vector<Event> expected;
  };
  // The rules these cases pin down: if two keys share their bytes, the one the table reads wins,
  // otherwise the first listed. If a key's bytes also begin something longer, the longer one wins
  // when it arrives in full. The shorter key comes out at the delay or at a byte that doesn't fit:
  // \x01 alone is Home, and \x01x is Home and then x.
  const std::vector<Case> cases = {
      {"Linux console Shift+Tab", {{"\x1b\t", back_tab}}, {"\x1b\t"}, {back_tab}},
      {"Esc, then Tab",
       {{"\x1b\t", back_tab}},
       {"\x1b", "\t"},
       {MakeKey(Key::kEsc), MakeKey(Key::kTab)}},
      {"ansi Insert", {{"\x1b[L", MakeKey(Key::kInsert)}}, {"\x1b[L"}, {MakeKey(Key::kInsert)}},
      {"vt52 Up, Alt+B stays",
       {{"\x1b"
         "A",
         MakeKey(Key::kUp)}},
       {"\x1b"
        "A\x1b"
        "B"},
       {MakeKey(Key::kUp), AltChar('B')}},
      {"as the table reads it: modifiers stay",
       {{"\x1bOA", MakeKey(Key::kUp)}},
       {"\x1bOA\x1b[1;5A"},
       {MakeKey(Key::kUp), Ctrl(Key::kUp)}},
      {"two keys, one the table's",
       {{"\x1bOD", MakeKey(Key::kF3)}, {"\x1bOD", MakeKey(Key::kLeft)}},
       {"\x1bOD"},
       {MakeKey(Key::kLeft)}},
      {"two keys, neither the table's",
       {{"\x1b[@", MakeKey(Key::kInsert)}, {"\x1b[@", MakeKey(Key::kF4)}},
       {"\x1b[@"},
       {MakeKey(Key::kInsert)}},
      {"one the beginning of another",
       {{"\x01", MakeKey(Key::kHome)}, {"\x01@\r", MakeKey(Key::kF1)}},
       {"\x01@\r", "\x01", "\x01x"},
       {MakeKey(Key::kF1), MakeKey(Key::kHome), MakeKey(Key::kHome), MakeChar('x')}},
      {"the beginning of a longer key of the table",
       {{"\x1bO", back_tab}},
       {"\x1bOP", "\x1bO"},
       {MakeKey(Key::kF1), back_tab}},
      {"the beginning of a mouse report",
       {{"\x1b[M", MakeKey(Key::kF1)}},
       {"\x1b[M !!", "\x1b[M"},
       {Mouse(kPress, 0, 0), MakeKey(Key::kF1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A decoder of its own for each case, since the entry's keys are handed over at construction
    // and must not reach the next case.
    InputDecoder decoder(c.keys);
    std::vector<Event> events;
    for (const std::string& piece : c.pieces) {
      for (char byte : piece) {  // one byte at a time: the same as the whole
        decoder.Feed(std::string(1, byte));
        Collect(decoder, events);
      }
      // Settles a key that could still grow, such as \x1b[M, which might begin a mouse report,
      // before the next piece starts.
      decoder.Timeout();
      Collect(decoder, events);
    }
    EXPECT_EQ(ShowAll(events), ShowAll(c.expected));
  }
}

}  // namespace
}  // namespace tintora
