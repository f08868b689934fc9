// How captions show in labels: line breaks, word wrap, cut words and the label's height.
#include "forms/caption_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "base/screen.h"
#include "base/utf8.h"
#include "forms/label.h"
#include "support/desk.h"

namespace tintora {
namespace {

struct LayoutCase {
  const char* caption;
  int width, height;
  std::vector<const char*> lines;
};

TEST(CaptionLayout, Cases) {
  const LayoutCase kCases[] = {
      {"Log", 3, 1, {"Log"}},
      {"a\r\nb\r\nc", 1, 3, {"a", "b", "c"}},
      {"a\nb", 1, 2, {"a", "b"}},                             // a lone LF breaks too
      {"┌│\r\n│\r\n└", 1, 3, {"┌", "│", "└"}},                // a word cut at the right edge
      {"│\r\n│\r\n│\r\n│\r\n│", 1, 4, {"│", "│", "│", "│"}},  // lines past the height
      {"─────-", 4, 1, {"────"}},                             // the rest of the word dropped
      {"one two three", 7, 3, {"one two", "three"}},          // wrap at a blank
      {"one two three", 8, 3, {"one two", "three"}},
      {"one\ttwo", 4, 2, {"one", "two"}},     // a tab may end a line
      {"a\tb", 3, 1, {"a b"}},                // and shows as a blank
      {"a\rb\r", 2, 1, {"ab"}},               // a CR shows nothing, also outside CR LF
      {"abcdefgh ij", 4, 3, {"abcd", "ij"}},  // cut, then the next word
      {"abcdefgh ij", 4, 1, {"abcd"}},
      {"11 Gast     ", 12, 1, {"11 Gast     "}},  // trailing blanks that fit stay
      {"a\r\n\r\nb", 1, 3, {"a", "", "b"}},       // an empty line keeps its row
      {"", 5, 1, {""}},
      {"abc", 0, 1, {}},
  };
  for (const LayoutCase& test : kCases) {
    std::vector<std::u32string> expected;
    for (const char* line : test.lines) expected.push_back(Utf8ToU32(line));
    const std::u32string text = CaptionText(test.caption);
    std::vector<std::u32string> shown;
    for (const CaptionLine& line : LayoutCaption(text, test.width, test.height)) {
      shown.push_back(text.substr(line.start, line.size));
    }
    EXPECT_EQ(shown, expected) << "caption \"" << test.caption << "\" in " << test.width << " x "
                               << test.height;
  }
}

// The compiler decodes a fixed caption as CaptionText decodes any other: CRs, tabs, a byte that
// is no UTF-8.
TEST(CaptionLayout, AFixedCaptionIsDecodedAsAnyOther) {
  static constexpr FixedCaption kFixed("┌─\r\nLog\tx\xFF\r");
  EXPECT_EQ(kFixed.caption(), "┌─\r\nLog\tx\xFF\r");
  EXPECT_EQ(kFixed.text(), CaptionText(kFixed.caption()));
  EXPECT_EQ(kFixed.text(), U"┌─\nLog x\uFFFD");
}

// A fixed caption laid out by the compiler shows as the same caption set at run time: in a label
// of the size it was laid out for, in one of another size, and with an access letter set after.
TEST(CaptionLayout, AFixedCaptionShowsAsTheSameCaptionSetAtRunTime) {
  static constexpr FixedCaption kFixed = [] {
    FixedCaption caption("Serial: RIN\r\n&Site  Wenzo\r\nlong words wrapped");
    caption.LayOut(8, 3);
    return caption;
  }();
  struct Case {
    const char* name;
    int width, height;
    bool access_letter;
  };
  const Case kCases[] = {
      {"its size", 8, 3, false}, {"another size", 12, 2, false}, {"an access letter", 8, 3, true}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    Label fixed("fixed", 0, 0, test.width, test.height);
    Label plain("plain", 0, 0, test.width, test.height);
    fixed.SetCaption(kFixed);
    plain.SetCaption(std::string(kFixed.caption()));
    if (test.access_letter) {
      fixed.SetAccessLetterColor(4);
      plain.SetAccessLetterColor(4);
    }
    EXPECT_EQ(fixed.Caption(), plain.Caption());
    Screen shown, expected;
    fixed.Paint(shown, testing::kDeskTheme, 0, 0, false);
    plain.Paint(expected, testing::kDeskTheme, 0, 0, false);
    EXPECT_EQ(shown.TextDump(), expected.TextDump());
    EXPECT_EQ(shown.ColorDump(), expected.ColorDump());
  }
}

}  // namespace
}  // namespace tintora
