// The bytes of the color set file and of the include file.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "files/color_set_format.h"
#include "files/include_file_format.h"
#include "model/scheme.h"

namespace tintora {
namespace {

using Pairs = std::array<std::string, kElementCount>;

Pairs Defaults() {
  Pairs pairs;
  for (int i = 0; i < kElementCount; ++i) pairs[i] = std::string(kElements[i].default_pair);
  return pairs;
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return lines;
}

constexpr char kDefaultsColorSet[] =
    "14 0410 0215 0311 0314 0315 0111 0114 0115 0311 0314 0315 0513 0514 0515 0709 0714 0714 01";
constexpr char kDefaultsColorLine[] =
    "Color  14 04  10 02  15 03  11 03  14 03  15 01  11 01  14 01  15 03  11 03  14 03  15 05  "
    "13 05  14 05  15 07  09 07  14 07  14 01";

TEST(IncludeFileTest, DefaultsGiveTheSixLines) {
  const std::string bytes = EncodeIncludeFile(Defaults());
  const std::vector<std::string> lines = SplitCrLf(bytes);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "; TINTORA.CFG - Includedatei zur Farbeinstellung von Korvan");
  EXPECT_EQ(lines[1], ";");
  EXPECT_EQ(lines[2].rfind("; Tintora", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], ";");
  EXPECT_EQ(lines[4], ";");
  EXPECT_EQ(lines[5], kDefaultsColorLine);
  EXPECT_EQ(lines[5].size(), 131u);
  EXPECT_EQ(bytes.size(), 205 + lines[2].size());
  for (unsigned char c : bytes) EXPECT_TRUE(c < 0x80 && c != 26) << "byte " << int{c};
}

TEST(IncludeFileTest, PairsStandUnchangedAtTheirPlaces) {
  struct Case {
    const char* what;
    int element;
    std::string pair;
  };
  const Case cases[] = {
      {"an edit of the first", 0, "09 07"},
      {"an edit of the last", 17, "00 00"},
      {"blanks for the leading zeros", 5, " 9  7"},
      {"code page byte 0x81 and a tab", 9,
       "\x81"
       "1\t 2"},
      {"invalid UTF-8", 12, "\xff\xfe\xc3\x28\xa0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pairs pairs = Defaults();
    pairs[c.element] = c.pair;
    const std::string bytes = EncodeIncludeFile(pairs);
    std::string expected = EncodeIncludeFile(Defaults());
    // Pair n starts at character 8 + 7 (n - 1) of line 6 (counting from 1).
    const size_t line6 = expected.size() - 133;
    expected.replace(line6 + 7 + 7 * c.element, 5, c.pair);
    EXPECT_EQ(bytes, expected);
  }
}

// A string holding a byte that would split the Color line or end it early for the mailer is
// written as its two numbers, composed as an edit composes them; the color set keeps it raw.
TEST(IncludeFileTest, AStringThatWouldBreakTheLineIsWrittenAsItsNumbers) {
  const struct {
    int element;
    std::string pair, written;
  } kCases[] = {
      {0, "15\r\n0", "15 00"},                  // CR LF: the line would end after "Color  15"
      {9, "1\n 02", "01 02"},                   // LF alone
      {5, "14 0\r", "14 00"},                   // CR just before the line's own CR LF
      {12, std::string("12 0\0", 5), "12 00"},  // NUL
      {17,
       "\x1a"
       "4 01",
       "00 01"},                // the end-of-file mark
      {3, "99\r\n9", "15 07"},  // numbers outside the bars' ranges are limited
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.element);
    Pairs pairs = Defaults();
    pairs[c.element] = c.pair;
    std::string expected = EncodeIncludeFile(Defaults());
    expected.replace(expected.size() - 133 + 7 + 7 * c.element, 5, c.written);
    const std::string bytes = EncodeIncludeFile(pairs);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(SplitCrLf(bytes).size(), 6u);
    EXPECT_EQ(EncodeColorSet(pairs).substr(5 * c.element, 5), c.pair);
  }
}

// An include file reads back to the strings it was written from, odd ones included, and so does
// one whose strings hold line ends; a file without its "Color" line laid out as written is no
// include file.
TEST(IncludeFileTest, DecodeReadsTheColorLineBack) {
  Pairs odd = Defaults();
  odd[0] = " 9  7";
  odd[5] =
      "\x81"
      "1\t 2";
  Pairs breaking = Defaults();
  breaking[9] = "1\n 02";   // a line end inside a string
  breaking[17] = "14 0\r";  // a CR as the last byte of the line, before the CR LF
  std::string with_line_ends = EncodeIncludeFile(Defaults());
  for (int i : {9, 17})
    with_line_ends.replace(with_line_ends.size() - 133 + 7 + 7 * i, 5, breaking[i]);
  std::string lf_only = EncodeIncludeFile(Defaults());
  for (size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) lf_only.erase(at, 1);
  const std::string line = kDefaultsColorLine;
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<Pairs> expected;
  };
  const Case cases[] = {
      {"as written", EncodeIncludeFile(Defaults()), Defaults()},
      {"odd strings as written", EncodeIncludeFile(odd), odd},
      {"line ends inside strings", with_line_ends, breaking},
      {"lines ended by LF alone", lf_only, Defaults()},
      {"the Color line alone", line + "\r\n", Defaults()},
      {"more lines after it", "; x\r\n" + line + "\r\nColor  x\r\n", Defaults()},
      {"without a line end", line, std::nullopt},
      {"one blank after the keyword", "Color " + line.substr(7) + " \r\n", std::nullopt},
      {"one blank between two strings", line.substr(0, 12) + " " + line.substr(14) + "x\r\n",
       std::nullopt},
      {"17 strings", line.substr(0, 124) + "\r\n", std::nullopt},
      {"a blank before the keyword", " " + line + "\r\n", std::nullopt},
      {"the color set", EncodeColorSet(Defaults()), std::nullopt},
      {"a color set beginning with the keyword", "Color  " + EncodeColorSet(Defaults()).substr(7),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeIncludeFile(c.bytes), c.expected);
  }
}

TEST(ColorSetTest, DefaultsEncodeAsTheDefaultSetFile) {
  const std::string bytes = EncodeColorSet(Defaults());
  EXPECT_EQ(bytes, std::string(kDefaultsColorSet) + "\r\n");
  EXPECT_EQ(bytes.size(), 92u);
}

TEST(ColorSetTest, RawBytesPassUnchanged) {
  Pairs pairs = Defaults();
  pairs[0] = "\x81\r\n\xff ";
  pairs[17] = " 9  7";
  const std::string bytes = EncodeColorSet(pairs);
  ASSERT_EQ(bytes.size(), 92u);
  EXPECT_EQ(bytes.substr(0, 5), pairs[0]);
  EXPECT_EQ(bytes.substr(85, 7), " 9  7\r\n");
  EXPECT_EQ(DecodeColorSet(bytes), pairs);
}

TEST(ColorSetTest, DecodeTakesFieldsByPosition) {
  struct Case {
    const char* what;
    std::string text;
    Pairs expected;
  };
  Pairs shifted = Defaults();
  // One blank after the first field shifts every field after it by one byte.
  const std::string with_blank = std::string("14 04 ") + (kDefaultsColorSet + 5);
  for (int i = 1; i < kElementCount; ++i) shifted[i] = with_blank.substr(5 * i, 5);
  const Case cases[] = {
      {"the defaults", kDefaultsColorSet, Defaults()},
      {"CR LF and more after the 90th byte", std::string(kDefaultsColorSet) + "\r\nrest",
       Defaults()},
      {"a blank separator", with_blank, shifted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeColorSet(c.text), c.expected);
  }
  EXPECT_EQ(shifted[1], " 10 0");
  EXPECT_EQ(shifted[17], "714 0");  // the last byte of the text is pushed past the 90th

  // Line ends between the fields become part of them.
  std::string lines;
  for (int i = 0; i < 18; ++i) lines += std::string(kElements[i].default_pair) + "\r\n";
  const Pairs decoded = DecodeColorSet(lines);
  EXPECT_EQ(decoded[0], "14 04");
  EXPECT_EQ(decoded[1], "\r\n10 ");
  EXPECT_EQ(decoded[2], "02\r\n1");
}

TEST(ColorSetTest, DecodeOfTooFewBytesIsInputPastEnd) {
  try {
    DecodeColorSet(std::string(kDefaultsColorSet).substr(0, 89));
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), kErrInputPastEnd);
  }
}

TEST(ColorSetTest, RoundTrip) {
  Pairs pairs;
  for (int i = 0; i < kElementCount; ++i) pairs[i] = ComposePair(15 - i % 16, i % 8);
  pairs[3] = std::string("ab\0cd", 5);
  EXPECT_EQ(DecodeColorSet(EncodeColorSet(pairs)), pairs);
  EXPECT_EQ(EncodeColorSet(DecodeColorSet(kDefaultsColorSet)),
            std::string(kDefaultsColorSet) + "\r\n");
}

}  // namespace
}  // namespace tintora
