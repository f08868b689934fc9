// The terminal model the tests and the benchmark read output back with: text, moves, wrapping,
// scrolling, colors and attributes, modes and replies, and what counts as the same look.
#include "support/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace tintora::testing {
namespace {

struct RowCase {
  const char* what;
  std::string bytes;
  int row;
  std::string text;  // the start of the row
};

TEST(ScreenModelTest, PlacesText) {
  const RowCase cases[] = {
      {"cursor position", "\x1b[3;5Hab", 2, "    ab"},
      {"home", "xy\x1b[Hz", 0, "zy"},
      {"relative moves", "\x1b[2;2H\x1b[2C\x1b[Db\x1b[A\x1b[Bc", 1, "  bc"},
      {"column and row absolute", "\x1b[4d\x1b[3Gq", 3, "  q"},
      {"carriage return, back space", "abc\rd\bx", 0, "xbc"},
      {"line feed keeps the column", "ab\ncd", 1, "  cd"},
      {"tab stops every eight", "a\tb", 0, "a       b"},
      {"repeat the last character", "x\x1b[4b", 0, "xxxxx"},
      {"erase characters", "abcdef\x1b[1;2H\x1b[2X", 0, "a  def"},
      {"insert characters", "abcd\x1b[1;2H\x1b[2@", 0, "a  bcd"},
      {"delete characters", "abcd\x1b[1;2H\x1b[2P", 0, "ad  "},
      {"insert mode", "abcd\x1b[1;2H\x1b[4hXY\x1b[4lZ", 0, "aXYZcd"},
      {"erase to the end of the line", "abcd\x1b[1;3H\x1b[K", 0, "ab    "},
      {"erase to the start of the line", "abcd\x1b[1;3H\x1b[1K", 0, "   d"},
      {"erase the display", "abcd\x1b[2J", 0, "    "},
      {"UTF-8", "\xc3\xbc\xe2\x94\x80\xe2\x96\x88", 0, "ü─█"},
      {"line drawing set", "\x1b(0qx\x1b(Bq", 0, "─│q"},
      {"shift out to G1", "\x1b)0a\x0eq\x0fq", 0, "a─q"},
      {"strings are skipped",
       "\x1b]0;title\x07"
       "a\x1bPdata\x1b\\b",
       0, "ab"},
      {"save and restore the cursor",
       "\x1b[2;3H\x1b"
       "7\x1b[Hx\x1b"
       "8y",
       1, "  y"},
  };
  for (const RowCase& c : cases) {
    const ScreenModel screen = Fed(c.bytes);
    EXPECT_EQ(screen.RowUtf8(c.row).substr(0, c.text.size()), c.text) << c.what;
  }
}

TEST(ScreenModelTest, WrapsOnlyWithTheNextCharacter) {
  ScreenModel screen = Fed(std::string(10, 'a'), 10, 3);
  EXPECT_EQ(screen.cursor_col(), 9);
  EXPECT_EQ(screen.cursor_row(), 0);
  EXPECT_TRUE(screen.wrap_pending());
  screen.Feed("b");
  EXPECT_EQ(screen.RowUtf8(1), "b         ");
  // The bottom right cell is written without scrolling.
  screen.Feed("\x1b[3;10Hz");
  EXPECT_EQ(screen.RowUtf8(0), "aaaaaaaaaa");
  EXPECT_EQ(screen.At(9, 2).ch, U'z');
  screen.Feed("\x1b[3;10H\r\n");  // a line feed on the last row scrolls
  EXPECT_EQ(screen.RowUtf8(0), "b         ");
  // Without autowrap the last column is overwritten.
  ScreenModel fixed = Fed("\x1b[?7l" + std::string(12, 'a') + "b", 10, 3);
  EXPECT_EQ(fixed.RowUtf8(0), "aaaaaaaaab");
  EXPECT_EQ(fixed.RowUtf8(1), "          ");
}

TEST(ScreenModelTest, ScrollRegionLinesAndIndex) {
  ScreenModel screen = Fed("1\r\n2\r\n3\r\n4", 4, 4);
  screen.Feed("\x1b[2;3r\x1b[3;1H\n");  // scrolls rows 2-3 only
  EXPECT_EQ(screen.RowUtf8(0), "1   ");
  EXPECT_EQ(screen.RowUtf8(1), "3   ");
  EXPECT_EQ(screen.RowUtf8(2), "    ");
  EXPECT_EQ(screen.RowUtf8(3), "4   ");
  screen.Feed("\x1b[2;1H\x1bM");  // reverse index at the top of the region
  EXPECT_EQ(screen.RowUtf8(1), "    ");
  EXPECT_EQ(screen.RowUtf8(2), "3   ");
  screen.Feed("\x1b[r\x1b[1;1H\x1b[L");
  EXPECT_EQ(screen.RowUtf8(1), "1   ");
  screen.Feed("\x1b[M");
  EXPECT_EQ(screen.RowUtf8(0), "1   ");
}

struct PenCase {
  const char* what;
  std::string sgr;
  Pen pen;
};

TEST(ScreenModelTest, ReadsColorsAndAttributes) {
  const PenCase cases[] = {
      {"ANSI colors", "\x1b[31;44m", {1, 4, 0}},
      {"bright colors", "\x1b[91;104m", {9, 12, 0}},
      {"256 colors", "\x1b[38;5;200;48;5;17m", {200, 17, 0}},
      {"256 colors with colons", "\x1b[38:5:201m", {201, kDefault, 0}},
      {"direct colors", "\x1b[38;2;1;2;3m", {kRgb | 0x010203, kDefault, 0}},
      {"direct colors with colons", "\x1b[48:2::4:5:6m", {kDefault, kRgb | 0x040506, 0}},
      {"bold and more", "\x1b[1;4;7m", {kDefault, kDefault, kBold | kUnderline | kReverse}},
      {"reset by 0", "\x1b[31;1m\x1b[0m", {}},
      {"reset by nothing", "\x1b[31;1m\x1b[m", {}},
      {"attributes off", "\x1b[1;2;4;7m\x1b[22;24;27m", {}},
      {"default colors", "\x1b[31;41m\x1b[39;49m", {}},
      {"the sgr0 of xterm", "\x1b[32m\x1b(B\x1b[m", {}},
  };
  for (const PenCase& c : cases) {
    const ScreenModel screen = Fed(c.sgr + "x");
    EXPECT_EQ(screen.At(0, 0).pen, c.pen) << c.what;
  }
}

TEST(ScreenModelTest, ErasesWithTheBackgroundColor) {
  const ScreenModel screen = Fed("\x1b[33;44m\x1b[2J\x1b[42m\x1b[2;1H\x1b[K");
  EXPECT_EQ(screen.At(5, 0).pen.bg, 4);
  EXPECT_EQ(screen.At(5, 1).pen.bg, 2);
  EXPECT_EQ(screen.At(5, 1).pen.attrs, 0);
}

// A terminal without REP ignores it; one without back color erase erases to its defaults.
TEST(ScreenModelTest, WithoutRepeatOrBackColorErase) {
  const ScreenModel screen =
      Fed("x[4b[33;44m[2;1H[K", 80, 25, {.repeat = false, .back_color_erase = false});
  EXPECT_EQ(screen.RowUtf8(0).substr(0, 5), "x    ");
  EXPECT_EQ(screen.At(5, 1).pen, Pen{});
}

TEST(ScreenModelTest, AlternateScreenIsClearedAndLeftAsItWas) {
  ScreenModel screen = Fed("main\x1b[2;2H");
  screen.Feed("\x1b[?1049h\x1b[22;0;0t");
  EXPECT_TRUE(screen.alternate());
  EXPECT_EQ(screen.RowUtf8(0).substr(0, 4), "    ");
  screen.Feed("\x1b[5;5Halt");
  screen.Feed("\x1b[?1049l");
  EXPECT_FALSE(screen.alternate());
  EXPECT_EQ(screen.RowUtf8(0).substr(0, 4), "main");
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(ScreenModelTest, KeepsModesAndAnswersQueries) {
  ScreenModel screen = Fed("\x1b[?1000;1006h\x1b[?1036h\x1b[?25l\x1b[?1006l\x1b[3;7H\x1b[6n\x1b[c");
  EXPECT_TRUE(screen.PrivateMode(1000));
  EXPECT_FALSE(screen.PrivateMode(1006));
  EXPECT_TRUE(screen.PrivateMode(1036));
  EXPECT_FALSE(screen.cursor_visible());
  const std::string replies = screen.TakeReplies();
  EXPECT_EQ(replies.substr(0, 7), "\x1b[3;7R\x1b");
  EXPECT_EQ(replies.back(), 'c');
  EXPECT_EQ(screen.TakeReplies(), "");
}

TEST(ScreenModelTest, ASequenceSplitAcrossReadsIsOneSequence) {
  ScreenModel screen;
  for (char byte : std::string("\x1b[38;5;100m\xe2\x94\x80")) screen.Feed(std::string(1, byte));
  EXPECT_EQ(screen.At(0, 0).ch, U'─');
  EXPECT_EQ(screen.At(0, 0).pen.fg, 100);
}

TEST(LookTest, SameLookDrawnInTwoWays) {
  // Reverse video with swapped colors, and a blank whatever its foreground.
  EXPECT_EQ(LookOf(Cell{U'a', {1, 4, kReverse}}), LookOf(Cell{U'a', {4, 1, 0}}));
  EXPECT_EQ(LookOf(Cell{U' ', {1, 4, kBold}}), LookOf(Cell{U' ', {7, 4, 0}}));
  EXPECT_EQ(LookOf(Cell{U'x', {1, 4, kInvisible}}), LookOf(Cell{U' ', {2, 4, 0}}));
  EXPECT_NE(LookOf(Cell{U'a', {1, 4, 0}}), LookOf(Cell{U'a', {2, 4, 0}}));
  EXPECT_NE(LookOf(Cell{U' ', {1, 4, kUnderline}}), LookOf(Cell{U' ', {1, 4, 0}}));
  EXPECT_NE(LookOf(Cell{U' ', {kDefault, kDefault, kReverse}}), LookOf(Cell{U' ', {}}));
}

TEST(ScreenModelTest, CountsChangedCells) {
  const ScreenModel a = Fed("\x1b[31mab  cd");
  const ScreenModel b = Fed("\x1b[31mab\x1b[32m  \x1b[31mcX");
  EXPECT_EQ(a.CountChanged(b), 1);
}

// A screen of blanks printed before the frame, as a terminal layer that draws twice would send
// it: every cell printed twice. Erasing prints nothing; REP prints; a reset starts counting anew.
TEST(ScreenModelTest, CountsCellsPrintedTwice) {
  struct Case {
    const char* what;
    std::string bytes;
    int twice;
    int printed;  // cells printed at all
  };
  const Case cases[] = {
      {"each cell once", "ab\r\ncd", 0, 4},
      {"erased, then printed", "ab\x1b[2J\x1b[Hab", 2, 2},
      {"a screen of blanks, then a word over it", std::string(80 * 25, ' ') + "\x1b[Hframe", 5,
       80 * 25},
      {"a repeat over printed cells", "abc\r\x1b[Hx\x1b[2b", 3, 3},
      {"only controls, moves and erasing", "\x1b[H\x1b[2J\x1b[?25l\x1b(B\x1b[m\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    ScreenModel screen = Fed(c.bytes);
    EXPECT_EQ(screen.CellsWrittenTwice(), c.twice) << c.what;
    EXPECT_EQ(screen.CellsWritten(), c.printed) << c.what;
    screen.ResetWrites();
    screen.Feed("z");
    EXPECT_EQ(screen.CellsWrittenTwice(), 0) << c.what;
    EXPECT_EQ(screen.CellsWritten(), 1) << c.what;
  }
}

}  // namespace
}  // namespace tintora::testing
