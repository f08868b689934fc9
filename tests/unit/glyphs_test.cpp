#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string_view>
#include <utility>

namespace tintora {
namespace {

// The letters of the VT100 line-drawing set that curses knows (its ACS_ characters).
constexpr std::string_view kLineDrawingLetters = "+,-.0`afghijklmnopqrstuvwxyz{|}~";

bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7f; }

TEST(GlyphTableTest, EveryRowHasOneCellStandIns) {
  for (const Glyph& glyph : GlyphTable()) {
    SCOPED_TRACE(static_cast<unsigned>(glyph.ch));
    EXPECT_GE(glyph.ch, 0x80u) << "ASCII needs no stand-in";
    EXPECT_TRUE(IsPrintableAscii(glyph.ascii));
    EXPECT_NE(glyph.ascii, '?') << "'?' is the answer for unknown characters";
    if (glyph.line_drawing != 0) {
      EXPECT_NE(kLineDrawingLetters.find(glyph.line_drawing), std::string_view::npos);
    }
  }
}

TEST(GlyphTableTest, EachCharacterHasOneRow) {
  std::set<char32_t> seen;
  for (const Glyph& glyph : GlyphTable()) {
    EXPECT_TRUE(seen.insert(glyph.ch).second) << static_cast<unsigned>(glyph.ch);
    EXPECT_EQ(FindGlyph(glyph.ch), &glyph);
  }
}

// The line and block characters the screen uses, each with its line-drawing letter and ASCII.
TEST(GlyphTableTest, LineAndBlockCharactersUseTheLineDrawingSet) {
  const Glyph cases[] = {
      {U'┌', 'l', '+'}, {U'┐', 'k', '+'}, {U'└', 'm', '+'}, {U'┘', 'j', '+'}, {U'─', 'q', '-'},
      {U'│', 'x', '|'}, {U'┬', 'w', '+'}, {U'┴', 'v', '+'}, {U'├', 't', '+'}, {U'┤', 'u', '+'},
      {U'┼', 'n', '+'}, {U'═', 'q', '='}, {U'║', 'x', '|'}, {U'╔', 'l', '+'}, {U'╗', 'k', '+'},
      {U'╚', 'm', '+'}, {U'╝', 'j', '+'}, {U'■', '0', '#'}, {U'█', '0', '#'}, {U'▒', 'a', '#'},
      {U'░', 'h', ':'}, {U'◄', ',', '<'}, {U'►', '+', '>'}, {U'▲', '-', '^'}, {U'▼', '.', 'v'},
      {U'←', ',', '<'},
  };
  for (const Glyph& expected : cases) {
    SCOPED_TRACE(static_cast<unsigned>(expected.ch));
    const Glyph* glyph = FindGlyph(expected.ch);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->line_drawing, expected.line_drawing);
    EXPECT_EQ(glyph->ascii, expected.ascii);
    EXPECT_EQ(AsciiFallback(expected.ch), expected.ascii);
  }
}

TEST(GlyphTableTest, LettersBecomeTheirAsciiLetter) {
  const std::pair<char32_t, char> cases[] = {
      {U'ä', 'a'}, {U'ö', 'o'}, {U'ü', 'u'}, {U'ß', 's'}, {U'Ä', 'A'}, {U'Ö', 'O'},
      {U'Ü', 'U'}, {U'é', 'e'}, {U'è', 'e'}, {U'ç', 'c'}, {U'ñ', 'n'}, {U'Å', 'A'},
  };
  for (const auto& [ch, ascii] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(ch));
    EXPECT_EQ(AsciiFallback(ch), ascii);
    const Glyph* glyph = FindGlyph(ch);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->line_drawing, 0) << "a letter must not turn into a line";
  }
}

TEST(GlyphTableTest, LatinLettersInTheTableStayLetters) {
  for (const Glyph& glyph : GlyphTable()) {
    const bool latin_letter =
        glyph.ch >= U'À' && glyph.ch <= U'ÿ' && glyph.ch != U'×' && glyph.ch != U'÷';
    if (!latin_letter) continue;
    SCOPED_TRACE(static_cast<unsigned>(glyph.ch));
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(glyph.ascii)));
    EXPECT_EQ(glyph.line_drawing, 0);
  }
}

TEST(GlyphTableTest, AsciiStaysAsItIs) {
  for (char32_t ch = 0x20; ch < 0x7f; ++ch) {
    EXPECT_EQ(AsciiFallback(ch), static_cast<char>(ch));
    EXPECT_EQ(FindGlyph(ch), nullptr);
  }
}

TEST(GlyphTableTest, UnknownCharactersBecomeAQuestionMark) {
  const char32_t cases[] = {0x01, 0x1b, 0x7f, 0x85, 0xa0, U'中', U'€', 0xfffd, 0x1f600, 0x10ffff};
  for (char32_t ch : cases) {
    SCOPED_TRACE(static_cast<unsigned>(ch));
    EXPECT_EQ(FindGlyph(ch), nullptr);
    EXPECT_EQ(AsciiFallback(ch), '?');
  }
}

}  // namespace
}  // namespace tintora
