// The stand-ins for characters a terminal cannot show: the table's rules, and screens as a terminal
// without UTF-8 shows them.
#include "base/glyphs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "support/golden.h"
#include "support/harness.h"

namespace tintora {
namespace {

// The letters of the VT100 line-drawing set that curses knows (its ACS_ characters).
constexpr std::string_view kLineDrawingLetters = "+,-.0`afghijklmnopqrstuvwxyz{|}~";

// Bytes from 0x80 up are refused whether char is signed or not: as negative values they fail the
// first comparison, as positive ones the second. DEL (0x7f) is refused too.
bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7f; }

TEST(GlyphTableTest, EveryRowHasOneCellStandIns) {
  for (const Glyph& glyph : GlyphTable()) {
    SCOPED_TRACE(static_cast<unsigned>(glyph.ch));
    EXPECT_GE(glyph.ch, 0x80u) << "ASCII needs no stand-in";
    EXPECT_TRUE(IsPrintableAscii(glyph.ascii));
    // With '?' in a row, a known character could not be told from one the table lacks, for which
    // AsciiFallback answers '?'.
    EXPECT_NE(glyph.ascii, '?') << "'?' is the answer for unknown characters";
    // 0 means that the line-drawing set has nothing for this character. Such a row is valid and
    // must not reach the search, which would not find a NUL among the letters.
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
    // Has to hold before the search below: with 0 as its letter, a bold row would match any plain
    // row that has no letter either, and the test would pass without showing anything.
    ASSERT_NE(glyph.line_drawing, 0);
    bool shared = false;
    // The whole table is searched, since the plain partner may stand before or after the bold row.
    for (const Glyph& other : GlyphTable()) {
      shared = shared || (!other.bold_line && other.line_drawing == glyph.line_drawing);
    }
    EXPECT_TRUE(shared);
  }
}

TEST(GlyphTableTest, EachCharacterHasOneRow) {
  std::set<char32_t> seen;
  for (const Glyph& glyph : GlyphTable()) {
    // insert gives false in second when the character was already there, so the second of two rows
    // for one character is the one reported.
    EXPECT_TRUE(seen.insert(glyph.ch).second) << static_cast<unsigned>(glyph.ch);
    // Compares addresses, not contents: FindGlyph has to return the row inside the table itself.
    // This also proves that the lookup reaches every row, wherever it stands.
    EXPECT_EQ(FindGlyph(glyph.ch), &glyph);
  }
}

// What a terminal without UTF-8 shows of a screen: with the line-drawing set, a character that
// has a letter in it as that letter (drawn as a line there); without it, or for characters the set
// lacks, the ASCII look-alike.
enum class CharacterSet { kAscii, kLineDrawing };

// The defaults cover the whole screen. The rectangle is not clipped, so a caller that passes col
// or row must pass a width or height that fits as well; otherwise the loops ask for cells past the
// edge.
std::string AsShown(const Screen& screen, CharacterSet set, int col = 0, int row = 0,
                    int width = Screen::kCols, int height = Screen::kRows) {
  std::string shown;
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c) {
      const char32_t ch = screen.At(c, r).ch;
      const Glyph* glyph = FindGlyph(ch);
      // FindGlyph gives null for ASCII and for unknown characters, so the pointer is tested before
      // it is read. Those characters take the AsciiFallback way below, which keeps ASCII as it is
      // and turns the unknown into '?'.
      const bool line = set == CharacterSet::kLineDrawing && glyph && glyph->line_drawing != 0;
      // Only the character is kept. Colors and the bold mark are dropped, so in line drawing a
      // double line reads the same as a single one.
      shown += line ? glyph->line_drawing : AsciiFallback(ch);
    }
    shown += '\n';
  }
  return shown;
}

// The main window with the Datei menu open and the arrow pointer on the foreground bar: frames,
// tees, blocks, arrows, the option mark and "ü" as an ASCII terminal shows them.
class GlyphScreens : public testing::InTempDir {};

// ASCII merges what the line-drawing set keeps apart: the two halves of the Headway bar are both
// '#' here, but "0000" and "aaaa" in the next picture. The second '<' on the Vordergrundfarbe row
// is the mouse pointer, at column 30 of row 20, both counted from 0.
const std::string kMenuInAscii = testing::Lines({
    "  Datei   Hilfe                                                                 ",
    " +------------------------+                                                     ",
    " | Farben laden   Strg+F2 |5432@fidonet # Task: 1        +Elemente------------+ ",
    " | Farben speichern    F2 |----------+ MailSession ----- |                    | ",
    " | Farben benutzen        |6 FEV:   2|Sysop:    Tormelia |(*) Headerline      | ",
    " +------------------------+7 In:   80|System:   Wenzo Ma |( ) Statusline      | ",
    " | Info uber Tintora      |M    31,4M|Using:    Korvan 1 |( ) LogfileFrame    | ",
    " +------------------------+      9,89|Headway:  ######## |( ) LogfileText     | ",
    " | Ende                F4 |----------+------------------ |( ) LogfileTitle    | ",
    " +------------------------+---------++In-Sessions------- |( ) WindowFrame     | ",
    " |Serial: RIN+Outbound-Manager-------------+21 Tuvol Rik |( ) WindowText      | ",
    " |Serial: ATA| Alt-G Help    <+ Read       |47 Beldorf H |( ) WindowTitle     | ",
    " |Serial: CON|                             |58 Wenzo Mai |( ) ZoomWindowFrame | ",
    " |Aka: 2:9876| Zone 2                <DIR> |51 Pindrel B |( ) ZoomWindowText  | ",
    " |Site  Wenzo| Zone 8                <DIR> |56 Unpublish |( ) ZoomwindowTitle | ",
    " |Sysop Torme| Zone 213              <DIR> |11 Gast      |( ) TransWindowFrame| ",
    " |Using Korva+-----------------------------+51 /// TUVOL |( ) TransWindowText | ",
    "  AltP-Poll AltC-Call AltR-Request AltS-Send-Files AltH- |( ) TransWindowTitle| ",
    "                                                         |( ) EditWindowFrame | ",
    "                                                         |( ) EditWindowText  | ",
    "  Vordergrundfarbe  <#########<######>  Weiss            |( ) EditWindowTitle | ",
    "                                                         |( ) SelectedItem    | ",
    "  Hintergrundfarbe  <########>          Schwarz          |                    | ",
    "                                                         +--------------------+ ",
    "                                                                                ",
});

// Letters of the set stand directly beside real text: "RINlOutbound" is the cut text "RIN", the
// corner 'l' and a window title. In the color bars 'a' is the track and '0' the marker. The
// foreground marker is at column 36, the last of 16 places from column 21; the background marker
// is at column 21, the first of 8.
const std::string kMenuInLineDrawing = testing::Lines({
    "  Datei   Hilfe                                                                 ",
    " lqqqqqqqqqqqqqqqqqqqqqqqqk                                                     ",
    " x Farben laden   Strg+F2 x5432@fidonet 0 Task: 1        lElementeqqqqqqqqqqqqk ",
    " x Farben speichern    F2 xqqqqqqqqqqw MailSession qqqqq x                    x ",
    " x Farben benutzen        x6 FEV:   2xSysop:    Tormelia x(*) Headerline      x ",
    " tqqqqqqqqqqqqqqqqqqqqqqqqu7 In:   80xSystem:   Wenzo Ma x( ) Statusline      x ",
    " x Info uber Tintora      xM    31,4MxUsing:    Korvan 1 x( ) LogfileFrame    x ",
    " tqqqqqqqqqqqqqqqqqqqqqqqqu      9,89xHeadway:  0000aaaa x( ) LogfileText     x ",
    " x Ende                F4 xqqqqqqqqqqvqqqqqqqqqqqqqqqqqq x( ) LogfileTitle    x ",
    " mqqqqqqqqqqqqqqqqqqqqqqqqjqqqqqqqqqklIn-Sessionsqqqqqqq x( ) WindowFrame     x ",
    " xSerial: RINlOutbound-Managerqqqqqqqqqqqqqk21 Tuvol Rik x( ) WindowText      x ",
    " xSerial: ATAx Alt-G Help    <j Read       x47 Beldorf H x( ) WindowTitle     x ",
    " xSerial: CONx                             x58 Wenzo Mai x( ) ZoomWindowFrame x ",
    " xAka: 2:9876x Zone 2                <DIR> x51 Pindrel B x( ) ZoomWindowText  x ",
    " xSite  Wenzox Zone 8                <DIR> x56 Unpublish x( ) ZoomwindowTitle x ",
    " xSysop Tormex Zone 213              <DIR> x11 Gast      x( ) TransWindowFramex ",
    " xUsing Korvamqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj51 /// TUVOL x( ) TransWindowText x ",
    "  AltP-Poll AltC-Call AltR-Request AltS-Send-Files AltH- x( ) TransWindowTitlex ",
    "                                                         x( ) EditWindowFrame x ",
    "                                                         x( ) EditWindowText  x ",
    "  Vordergrundfarbe  ,aaaaaaaaa,aaaaa0+  Weiss            x( ) EditWindowTitle x ",
    "                                                         x( ) SelectedItem    x ",
    "  Hintergrundfarbe  ,0aaaaaaa+          Schwarz          x                    x ",
    "                                                         mqqqqqqqqqqqqqqqqqqqqj ",
    "                                                                                ",
});

TEST_F(GlyphScreens, MainWindowWithTheMenuOpen) {
  testing::CommandsProgram program;
  // Column 30 and row 20 lie on the track of the foreground bar, which runs from column 21 to 36.
  // The pointer therefore hides a track cell, not the marker at 36.
  program.terminal.Mouse(MouseAction::kMove, 30, 20);
  // Alt+D opens the Datei menu, which then covers part of the main window in both pictures.
  program.terminal.Char(U'd', /*alt=*/true);
  program.Drive();
  // Both pictures are made from the same screen after Drive has returned, with no input between
  // them, so they can differ only in the character set.
  testing::ExpectSameLines(AsShown(program.screen(), CharacterSet::kAscii), kMenuInAscii, "ASCII");
  testing::ExpectSameLines(AsShown(program.screen(), CharacterSet::kLineDrawing),
                           kMenuInLineDrawing, "line drawing");
}

// Names with umlauts, accents and line characters in the file list of the load dialog, the
// list's scroll arrows, and the double lines of the focused list.
TEST_F(GlyphScreens, FileNamesInTheLoadDialog) {
  // There are 14 names for a list that shows 10, so it must scroll. The pictures show the order
  // too: "Bär" follows "b" regardless of case, while names that begin with an accented letter come
  // after "süß".
  for (const char* name :
       {"Äpfel.tnt", "café.tnt", "çà.tnt", "ñandú.tnt", "Bär.tnt", "höhe.tnt", "Åsa.tnt", "Öl.tnt",
        "Über.tnt", "süß.tnt", "è.tnt", "┼░.tnt", "b.tnt", "c.tnt"}) {
    testing::WriteFile(name, "x");
  }
  // Made after the files, so that they are already in the directory when the dialog reads it.
  testing::CommandsProgram program;
  std::vector<std::string> shown;
  // Queues a picture of the list at this point of the input. Nothing is stored yet when this
  // returns; shown fills up while Drive plays the input.
  auto list = [&](CharacterSet set) {
    // set is captured by value because the callback runs after this call has ended, when the
    // parameter no longer exists. shown and program live until the end of the test, so references
    // to them are fine. The area is columns 8 to 30 and rows 8 to 19: the frame around 21 columns
    // and 10 names.
    program.terminal.Then(
        [&, set] { shown.push_back(AsShown(program.terminal.screen(), set, 8, 8, 23, 12)); });
  };
  // Ctrl+F2 is the key the Datei menu gives for "Farben laden". The first two pictures are taken
  // before the list has the focus, so its frame is still single.
  program.terminal.Key(Key::kF2, false, /*ctrl=*/true);
  list(CharacterSet::kAscii);
  list(CharacterSet::kLineDrawing);
  program.terminal.Key(Key::kTab);  // to the file list
  // Goes to the last name. With 14 names and 10 rows the first 4 scroll off, so the list then
  // begins with "höhe".
  program.terminal.Key(Key::kEnd);
  list(CharacterSet::kAscii);
  list(CharacterSet::kLineDrawing);
  // Closes the dialog once the last picture has been taken.
  program.terminal.Key(Key::kEsc);
  program.Drive();
  // ASSERT, because the comparisons index shown up to 3 and would read past its end if a picture
  // were missing.
  ASSERT_EQ(shown.size(), 4u);
  // The 'v' on the right edge is the arrow for the 4 names further down, drawn over the frame.
  // "süß" becomes "sus" with one letter for each character, so the names keep their width.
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
  // The names are the same as in ASCII, as accented letters have no letter in the set. The '.' on
  // the right edge is the set's down arrow, not a full stop.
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
  // With the focus the frame is double, and ASCII shows that as '=' above and below while the
  // sides stay '|'. The arrow now points up, and the name "┼░" comes out as "+:".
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
  // The double frame has the same letters as the single one at the opening, which is the case the
  // bold mark is for. The name "┼░" turns into 'n' and 'h', its letters in the set.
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
    const bool latin_letter =
        glyph.ch >= U'À' && glyph.ch <= U'ÿ' && glyph.ch != U'×' && glyph.ch != U'÷';
    if (!latin_letter) continue;
    SCOPED_TRACE(static_cast<unsigned>(glyph.ch));
    // isalpha is undefined for negative values other than EOF, hence the cast to unsigned char.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(glyph.ascii)));
    // A letter from the set would turn part of a word into a line. With 0 here, "Info über" reads
    // "Info uber" in both pictures.
    EXPECT_EQ(glyph.line_drawing, 0);
  }
}

TEST(GlyphTableTest, AsciiStaysAsItIs) {
  // Covers space to '~', the printable ASCII characters. They have no row, so a 'q' or 'x' in a
  // text is shown as itself and isn't taken for a line.
  for (char32_t ch = 0x20; ch < 0x7f; ++ch) {
    EXPECT_EQ(AsciiFallback(ch), static_cast<char>(ch));
    EXPECT_EQ(FindGlyph(ch), nullptr);
  }
}

TEST(GlyphTableTest, UnknownCharactersBecomeAQuestionMark) {
  // Takes samples from the different kinds: control characters below and above ASCII, the no-break
  // space, printable characters without a row, one beyond 16 bits, and 0x10ffff, the last code
  // point of Unicode.
  const char32_t cases[] = {0x01, 0x1b, 0x7f, 0x85, 0xa0, U'中', U'€', 0xfffd, 0x1f600, 0x10ffff};
  for (char32_t ch : cases) {
    SCOPED_TRACE(static_cast<unsigned>(ch));
    EXPECT_EQ(FindGlyph(ch), nullptr);
    // Even control characters come back as '?', so an ESC in a text can't reach the terminal
    // through the fallback.
    EXPECT_EQ(AsciiFallback(ch), '?');
  }
}

}  // namespace
}  // namespace tintora
