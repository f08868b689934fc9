// The one UTF-8 decoder and what cells may show of a text.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tintora {
namespace {

// Each row decodes only the character at the front of its bytes. Bytes that more input could still
// complete, such as a lone E2, are incomplete, while E2 41 can never become valid and is invalid.
// Both give U+FFFD and length 1, so a caller can step over one byte and try again.
TEST(Utf8, DecodesOneCharacterAndTellsInvalidFromIncomplete) {
  using S = Utf8Char::Status;
  struct Case {
    const char* what;
    std::string bytes;
    S status;
    char32_t cp;
    // Bytes used by the character, not bytes given: C3 A4 followed by x gives 2. Empty input also
    // reports 1, so a loop that advances by this length must check for the end first.
    size_t length;
  };
  // The rejected rows sit at the limits: F4 90 80 80 would be 0x110000, one past the last code
  // point, and E0 80 AF would be 0x2F, which fits in one byte.
  const Case kCases[] = {
      {"ASCII", "a", S::kValid, U'a', 1},
      {"two bytes", "\xC3\xA4x", S::kValid, U'ä', 2},
      {"three bytes", "\xE2\x94\x80", S::kValid, U'─', 3},
      {"four bytes", "\xF0\x9F\x98\x80", S::kValid, U'\U0001F600', 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", S::kValid, U'\U0010FFFF', 4},
      {"a C1 control is a valid character", "\xC2\x9B", S::kValid, 0x9B, 2},
      {"stray continuation byte", "\x80", S::kInvalid, U'\uFFFD', 1},
      {"no lead byte", "\xFF", S::kInvalid, U'\uFFFD', 1},
      {"a lead byte for five bytes", "\xF8\x88\x80\x80\x80", S::kInvalid, U'\uFFFD', 1},
      {"overlong two bytes", "\xC0\x80", S::kInvalid, U'\uFFFD', 1},
      {"overlong three bytes", "\xE0\x80\xAF", S::kInvalid, U'\uFFFD', 1},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", S::kInvalid, U'\uFFFD', 1},
      {"a surrogate", "\xED\xA0\x80", S::kInvalid, U'\uFFFD', 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", S::kInvalid, U'\uFFFD', 1},
      {"a continuation that is none", "\xE2\x41\x42", S::kInvalid, U'\uFFFD', 1},
      {"cut after the lead byte", "\xE2", S::kIncomplete, U'\uFFFD', 1},
      {"cut inside", "\xF0\x9F\x98", S::kIncomplete, U'\uFFFD', 1},
      {"empty", "", S::kIncomplete, U'\uFFFD', 1},
  };
  for (const Case& c : kCases) {
    const Utf8Char got = DecodeUtf8Char(c.bytes);
    EXPECT_EQ(got.status, c.status) << c.what;
    EXPECT_EQ(got.cp, c.cp) << c.what;
    EXPECT_EQ(got.length, c.length) << c.what;
  }
}

TEST(Utf8, TextsDecodeWithOneReplacementPerBadByteAndEncodeBack) {
  struct Case {
    std::string bytes;
    std::u32string text;
  };
  // Decoding resumes one byte after a failure: in E2 94 the E2 is cut short, then 94 is a stray
  // continuation byte, hence two replacements.
  const Case kCases[] = {
      {"Farben laden", U"Farben laden"},
      {"gr\xC3\xBC\xC3\x9F", U"grüß"},
      {"a\xE2\x94", U"a\uFFFD\uFFFD"},          // a cut sequence at the end: each byte
      {"\xC3(", U"\uFFFD("},                    // the byte after a bad lead is read anew
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate: every byte
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8ToU32(c.bytes), c.text) << c.bytes;
  }
  // Encoded lengths of 1, 2, 3, 4 and 4 bytes. Only valid characters can make this round trip,
  // since a replacement no longer tells which byte it stood for.
  const std::u32string all = U"aä─\U0001F600\U0010FFFF";
  EXPECT_EQ(Utf8ToU32(U32ToUtf8(all)), all);
}

TEST(Utf8, ShownTextHasNoControlsAndNoBadBytes) {
  struct Case {
    std::string bytes;
    // An upper limit on characters of the result, replacements included, not on bytes; shorter
    // text is not padded.
    size_t max_chars;
    std::u32string shown;
  };
  // The NUL row passes its length because a plain literal would end at the NUL. The C1 row splits
  // its literal because the hex escape would otherwise take in the digit 1.
  const Case kCases[] = {
      {"f\xC3\xBCr.tnt", 100, U"für.tnt"},
      {"esc\x1B[2J.tnt", 100, U"esc\uFFFD[2J.tnt"},
      {"tab\tnl\ncr\r", 100, U"tab\uFFFDnl\uFFFDcr\uFFFD"},
      {std::string("nul\0.", 5), 100, U"nul\uFFFD."},
      {"del\x7F", 100, U"del\uFFFD"},
      {"csi\xC2\x9B"
       "1m",
       100, U"csi\uFFFD1m"},  // C1 control
      {"bad\xFF.tnt", 100, U"bad\uFFFD.tnt"},
      {"\xC2\xA0nbsp", 100, U"\u00A0nbsp"},  // the first character after C1 stays
      {"abcdef", 3, U"abc"},                 // only what is shown
      {"\xFF\xFF\xFF\xFF", 2, U"\uFFFD\uFFFD"},
      {"", 3, U""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CellText(c.bytes, c.max_chars), c.shown) << c.bytes;
  }
  // Characters held as code points: the same rule, and a surrogate (a kept raw byte) is shown
  // replaced.
  const char32_t kShownAsIs[] = {U' ', U'~', 0xA0, U'ä', U'▒', 0xFFFD, 0x10FFFF};
  for (char32_t ch : kShownAsIs) EXPECT_EQ(CellChar(ch), ch) << static_cast<int>(ch);
  // Both ends of the C1 range, 0x80 and 0x9F, are here; its neighbour 0xA0 is in the list above.
  const char32_t kReplaced[] = {0, 0x1B, 0x1F, 0x7F, 0x80, 0x9F, 0xD800, 0xDCFF, 0x110000};
  for (char32_t ch : kReplaced) EXPECT_EQ(CellChar(ch), U'\uFFFD') << static_cast<int>(ch);
}

// One case table for both ways: the ASCII and Latin-1 letters, each pair both ways, and nothing
// else; a text keeps the bytes that are no UTF-8.
TEST(Utf8, CaseOfAsciiAndLatin1Letters) {
  int pairs = 0;
  for (char32_t ch = 0; ch < 0x250; ++ch) {
    if (LowerCase(ch) != ch) {
      EXPECT_EQ(UpperCase(LowerCase(ch)), ch) << static_cast<int>(ch);
      ++pairs;
    }
    if (UpperCase(ch) != ch) {
      EXPECT_EQ(LowerCase(UpperCase(ch)), ch) << static_cast<int>(ch);
    }
  }
  EXPECT_EQ(pairs, 26 + 30);
  struct Case {
    std::string text, upper;
  };
  const Case kCases[] = {
      {"aäzß\xFF", "AÄZß\xFF"},
      {"þ÷ÿ×µ", "Þ÷ÿ×µ"},  // ÷ and × are no letters; ÿ and µ have no upper case in Latin-1
      {"grüße.tnt", "GRÜßE.TNT"},
      {"\xC3\xC3\xA4", "\xC3\xC3\x84"},  // a bad byte before ä
      {"ende\xC3", "ENDE\xC3"},
  };
  for (const Case& c : kCases) EXPECT_EQ(UpperCase(c.text), c.upper) << c.text;
}

}  // namespace
}  // namespace tintora
