// The stand-ins for characters a terminal cannot show: the table's rules, and screens as a terminal
// without UTF-8 shows them.
#include "base/glyphs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/layout.h"
#include "forms/menu.h"
#include "forms/option_button.h"
#include "support/desk.h"
#include "support/file_dialog_desk.h"
#include "support/golden.h"

namespace tintora {
namespace {

// The letters of the VT100 line-drawing set that terminfo's acsc names.
constexpr std::string_view kLineDrawingLetters = "+,-.0`afghijklmnopqrstuvwxyz{|}~";

// A plain range check does not depend on the locale. A byte from 0x80 up fails whether char is
// signed, when it is negative, or not.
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

// Bold marks a double line only where its letter would otherwise pass for a single line.
TEST(GlyphTableTest, BoldLinesShareTheirLetterWithAPlainOne) {
  for (const Glyph& glyph : GlyphTable()) {
    if (!glyph.bold_line) continue;
    SCOPED_TRACE(static_cast<unsigned>(glyph.ch));
    // Without this stop, a row with no letter would compare zeros below and be satisfied by any
    // plain row that has none either.
    ASSERT_NE(glyph.line_drawing, 0);
    bool shared = false;
    for (const Glyph& other : GlyphTable()) {
      // Bold rows are passed over, so a row cannot vouch for itself, and two double lines with the
      // same letter do not count as a shared one.
      shared = shared || (!other.bold_line && other.line_drawing == glyph.line_drawing);
    }
    EXPECT_TRUE(shared);
  }
}

TEST(GlyphTableTest, EachCharacterHasOneRow) {
  std::set<char32_t> seen;
  for (const Glyph& glyph : GlyphTable()) {
    EXPECT_TRUE(seen.insert(glyph.ch).second) << static_cast<unsigned>(glyph.ch);
    // Addresses are compared: FindGlyph has to return the row of the table itself, not a copy, and
    // GlyphTable has to give the same storage on each call.
    EXPECT_EQ(FindGlyph(glyph.ch), &glyph);
  }
}

// What a terminal without UTF-8 shows of a screen: with the line-drawing set, a character that
// has a letter in it as that letter (drawn as a line there); without it, or for characters the set
// lacks, the ASCII look-alike.
enum class CharacterSet { kAscii, kLineDrawing };

std::string AsShown(const Screen& screen, CharacterSet set, int col = 0, int row = 0,
                    int width = Screen::kCols, int height = Screen::kRows) {
  // Each cell adds one char, so a column of the text is a column of the screen, even for ü, which
  // takes two bytes in UTF-8. Colors and bold are lost, so with the line-drawing set a double line
  // can read like a single one.
  std::string shown;
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c) {
      const char32_t ch = screen.At(c, r).ch;
      const Glyph* glyph = FindGlyph(ch);
      // The null test comes before the row is read: FindGlyph returns null for ASCII as well as
      // for unknown characters, and both then go to AsciiFallback.
      const bool line = set == CharacterSet::kLineDrawing && glyph && glyph->line_drawing != 0;
      shown += line ? glyph->line_drawing : AsciiFallback(ch);
    }
    shown += '\n';
  }
  return shown;
}

// A form with its menu open and the arrow pointer on its bar: frames, tees, blocks, arrows, the
// option mark and "ü" as an ASCII and a line-drawing terminal show them.
class GlyphScreens : public testing::InTempDir {};

// A row names its parent first; the empty parent makes mn_dat a title in the bar. mn_datstr1 has
// no caption and comes out as the line across the menu.
constexpr MenuRow kMenus[] = {
    {"", "mn_dat", "&Datei"},
    {"mn_dat", "mn_datlad", "&Laden", "Strg+F2", Key::kF2, true},
    {"mn_dat", "mn_datstr1"},
    {"mn_dat", "mn_datend", "&Ende", "F4", Key::kF4},
};

// Left and top count from the form even for the options inside ra_a, and the menu bar takes the
// first screen row. So the frame at 22, 1 shows at column 22, row 2, and op_a at column 24, row 3.
constexpr ControlRow kGlyphControls[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption, bar values
    {ControlKind::kFrame, "ra_a", 22, 1, 16, 4, kOwnColor, kOwnColor, 0, "Gruppe"},
    {ControlKind::kOptionButton,
     "op_a",
     24,
     2,
     12,
     1,
     kOwnColor,
     kOwnColor,
     0,
     "Grün",
     {},
     false,
     "ra_a"},
    {ControlKind::kOptionButton,
     "op_b",
     24,
     3,
     12,
     1,
     kOwnColor,
     kOwnColor,
     0,
     "Blau",
     {},
     false,
     "ra_a"},
    {ControlKind::kScrollBar, "hb_a", 1, 6, 12, 1, kOwnColor, kOwnColor, 1, "", {0, 15, 1, 1, 5}},
};

TEST_F(GlyphScreens, AFormWithItsMenuOpen) {
  testing::ScriptedDesk desk;
  Form form("Form", 0, 0, 40, 9);
  form.mouse_pointer = MousePointer::kArrow;
  auto bar = std::make_unique<MenuBar>();
  AddMenus(*bar, kMenus);
  form.SetMenuBar(std::move(bar));
  AddControls(form, kGlyphControls);
  form.Get<OptionButton>("op_a").SetValue(true);
  desk.facility.Show(form);
  // Cell 8 of a bar that starts at column 1 is column 9; the pointer placed there is the second
  // '<' in the bar's row of the ASCII picture.
  const testing::Pos thumb = testing::ControlCell(form, "hb_a", 8);
  desk.terminal.Mouse(MouseAction::kMove, thumb.col, thumb.row);
  // Alt+D opens the menu whose caption marks the D, &Datei. Drive has to run before the screen is
  // read.
  desk.terminal.Char(U'd', /*alt=*/true);
  desk.Drive();
  testing::ExpectSameLines(AsShown(desk.screen(), CharacterSet::kAscii, 0, 0, 40, 9),
                           testing::Lines({
                               "  Datei                                 ",
                               " +-----------------+                    ",
                               " | Laden   Strg+F2 |  +Gruppe--------+  ",
                               " +-----------------+  | (*) Grun     |  ",
                               " | Ende         F4 |  | ( ) Blau     |  ",
                               " +-----------------+  +--------------+  ",
                               "                                        ",
                               " <#######<##>                           ",
                               "                                        ",
                           }),
                           "ASCII");
  // The letters separate what ASCII merges: the tees t and u from the corners, which are '+' alike
  // above, and the bar's thumb 0 from its track a, both '#' above. The ü has no letter in the set,
  // so Grün is Grun in both pictures.
  testing::ExpectSameLines(AsShown(desk.screen(), CharacterSet::kLineDrawing, 0, 0, 40, 9),
                           testing::Lines({
                               "  Datei                                 ",
                               " lqqqqqqqqqqqqqqqqqk                    ",
                               " x Laden   Strg+F2 x  lGruppeqqqqqqqqk  ",
                               " tqqqqqqqqqqqqqqqqqu  x (*) Grun     x  ",
                               " x Ende         F4 x  x ( ) Blau     x  ",
                               " mqqqqqqqqqqqqqqqqqj  mqqqqqqqqqqqqqqj  ",
                               "                                        ",
                               " ,aaa0aaa,aa+                           ",
                               "                                        ",
                           }),
                           "line drawing");
}

// Names with umlauts, accents and line characters in the file list of the load dialog, the
// list's scroll arrows, and the double lines of the focused list.
TEST_F(GlyphScreens, FileNamesInTheLoadDialog) {
  // Fourteen names overfill the ten rows of the list. That brings up the scroll arrows and makes
  // the pictures after the End key differ from the first ones.
  for (const char* name :
       {"Äpfel.tnt", "café.tnt", "çà.tnt", "ñandú.tnt", "Bär.tnt", "höhe.tnt", "Åsa.tnt", "Öl.tnt",
        "Über.tnt", "süß.tnt", "è.tnt", "┼░.tnt", "b.tnt", "c.tnt"}) {
    testing::WriteFile(name, "x");
  }
  testing::FileDialogDesk desk;
  // The pictures come in pairs, ASCII before line drawing: 0 and 1 before the keys, 2 and 3 after
  // them. Steps and keys are lined up ahead of Open and take effect while it shows the dialog, so
  // what the lambdas refer to must live until it returns.
  std::vector<std::string> shown;
  auto lists = [&] {
    desk.Do([&] {
      for (CharacterSet set : {CharacterSet::kAscii, CharacterSet::kLineDrawing}) {
        shown.push_back(AsShown(desk.shown(), set, 8, 8, 23, 12));
      }
    });
  };
  lists();
  desk.Press(Key::kTab);  // to the file list
  desk.Press(Key::kEnd);
  lists();
  // This key ends the dialog and has to be the last one, after the second pair of pictures.
  desk.Press(Key::kEsc);
  desk.Open({"", std::filesystem::current_path().string()}, "*.TNT");
  ASSERT_EQ(shown.size(), 4u);
  testing::ExpectSameLines(shown[0],
                           testing::Lines({
                               "+---------------------+",
                               "|b.tnt                |",
                               "|Bar.tnt              |",
                               "|c.tnt                |",
                               "|cafe.tnt             |",
                               "|hohe.tnt             |",
                               "|sus.tnt              |",
                               "|Apfel.tnt            |",
                               "|Asa.tnt              |",
                               "|ca.tnt               |",
                               "|e.tnt                v",
                               "+---------------------+",
                           }),
                           "at the opening");
  testing::ExpectSameLines(shown[1],
                           testing::Lines({
                               "lqqqqqqqqqqqqqqqqqqqqqk",
                               "xb.tnt                x",
                               "xBar.tnt              x",
                               "xc.tnt                x",
                               "xcafe.tnt             x",
                               "xhohe.tnt             x",
                               "xsus.tnt              x",
                               "xApfel.tnt            x",
                               "xAsa.tnt              x",
                               "xca.tnt               x",
                               "xe.tnt                .",
                               "mqqqqqqqqqqqqqqqqqqqqqj",
                           }),
                           "at the opening, line drawing");
  // The last ten of the fourteen names are in view, from the fifth on, and the up arrow has
  // replaced the down arrow. In ASCII the double line of the focus shows in the horizontal edges
  // alone, as '='; the sides stay '|'.
  testing::ExpectSameLines(shown[2],
                           testing::Lines({
                               "+=====================+",
                               "|hohe.tnt             ^",
                               "|sus.tnt              |",
                               "|Apfel.tnt            |",
                               "|Asa.tnt              |",
                               "|ca.tnt               |",
                               "|e.tnt                |",
                               "|nandu.tnt            |",
                               "|Ol.tnt               |",
                               "|Uber.tnt             |",
                               "|+:.tnt               |",
                               "+=====================+",
                           }),
                           "at the end of the list");
  // Here the focused frame looks like the plain one, since its double lines share their letters
  // with single ones and AsShown leaves bold out. The name ┼░ becomes nh, the set's letters for a
  // cross and a board pattern.
  testing::ExpectSameLines(shown[3],
                           testing::Lines({
                               "lqqqqqqqqqqqqqqqqqqqqqk",
                               "xhohe.tnt             -",
                               "xsus.tnt              x",
                               "xApfel.tnt            x",
                               "xAsa.tnt              x",
                               "xca.tnt               x",
                               "xe.tnt                x",
                               "xnandu.tnt            x",
                               "xOl.tnt               x",
                               "xUber.tnt             x",
                               "xnh.tnt               x",
                               "mqqqqqqqqqqqqqqqqqqqqqj",
                           }),
                           "at the end, line drawing");
}

TEST(GlyphTableTest, LatinLettersInTheTableStayLetters) {
  for (const Glyph& glyph : GlyphTable()) {
    // The range from À to ÿ also holds × and ÷, which are signs and need not become letters.
    const bool latin_letter =
        glyph.ch >= U'À' && glyph.ch <= U'ÿ' && glyph.ch != U'×' && glyph.ch != U'÷';
    if (!latin_letter) continue;
    SCOPED_TRACE(static_cast<unsigned>(glyph.ch));
    // isalpha is undefined for negative values other than EOF, hence the cast.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(glyph.ascii)));
    EXPECT_EQ(glyph.line_drawing, 0);
  }
}

TEST(GlyphTableTest, AsciiStaysAsItIs) {
  for (char32_t ch = 0x20; ch < 0x7f; ++ch) {
    EXPECT_EQ(AsciiFallback(ch), static_cast<char>(ch));
    // ASCII has no row, so AsciiFallback must pass it through by itself and not by way of the
    // table.
    EXPECT_EQ(FindGlyph(ch), nullptr);
  }
}

TEST(GlyphTableTest, UnknownCharactersBecomeAQuestionMark) {
  // The control characters matter here: ESC (0x1b) comes out as '?', so one that stands in a cell
  // cannot start a sequence on the terminal. 0x7f is the first code after the range that stays as
  // it is.
  const char32_t cases[] = {0x01, 0x1b, 0x7f, 0x85, 0xa0, U'中', U'€', 0xfffd, 0x1f600, 0x10ffff};
  for (char32_t ch : cases) {
    SCOPED_TRACE(static_cast<unsigned>(ch));
    EXPECT_EQ(FindGlyph(ch), nullptr);
    EXPECT_EQ(AsciiFallback(ch), '?');
  }
}

}  // namespace
}  // namespace tintora
