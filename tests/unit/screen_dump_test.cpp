// The whole-screen dump that golden screen tests compare: text rows, and a letter per cell for
// its color pair.
#include <gtest/gtest.h>

#include <string>

#include "base/screen.h"

namespace tintora {
namespace {

std::string Spaces(int count) { return std::string(count, ' '); }

TEST(ScreenDump, TextRowsAndColorLettersCellByCell) {
  Screen screen;
  screen.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 7, 1);
  screen.Write(2, 0, U"Größe", 14, 4);
  screen.Box(0, 23, 3, 2, /*double_line=*/true, 15, 3);
  screen.At(79, 24) = Cell{U'x', 14, 4};

  std::string text = "  Größe" + Spaces(73) + "\n";
  for (int row = 1; row < 23; ++row) text += Spaces(80) + "\n";
  text += "╔═╗" + Spaces(77) + "\n";
  text += "╚═╝" + Spaces(76) + "x\n";
  EXPECT_EQ(screen.TextDump(), text);

  std::string colors = "a=7/1 b=14/4 c=15/3\n";
  colors += "aabbbbb" + std::string(73, 'a') + "\n";
  for (int row = 1; row < 23; ++row) colors += std::string(80, 'a') + "\n";
  colors += "ccc" + std::string(77, 'a') + "\n";
  colors += "ccc" + std::string(76, 'a') + "b\n";
  EXPECT_EQ(screen.ColorDump(), colors);
}

// Letters run out after 62 pairs; the cells beyond show '?', and the legend stays readable.
TEST(ScreenDump, MorePairsThanLettersShowAsQuestionMarks) {
  Screen screen;
  for (int i = 0; i < 64; ++i)
    screen.At(i, 0) = Cell{U' ', std::uint8_t(i % 16), std::uint8_t(i / 16)};
  std::string dump = screen.ColorDump();
  std::string legend = dump.substr(0, dump.find('\n'));
  EXPECT_EQ(legend.substr(0, 12), "a=0/0 b=1/0 ");
  EXPECT_NE(legend.find(" 9=13/3"), std::string::npos) << legend;
  std::string first = dump.substr(legend.size() + 1, 80);
  EXPECT_EQ(first.substr(60, 4), "89??");
  EXPECT_EQ(first.substr(64), std::string(16, 'h'));  // the blank cells, 7/0
}

}  // namespace
}  // namespace tintora

namespace tintora {
namespace {

// A part of the screen, clipped at its edges, with a legend of its own.
TEST(ScreenDump, APartClippedAtTheEdges) {
  Screen screen;
  screen.Write(77, 24, U"abc", 14, 4);
  EXPECT_EQ(screen.TextDump({76, 23, 10, 10}), "    \n abc\n");
  EXPECT_EQ(screen.ColorDump({76, 23, 10, 10}), "a=7/0 b=14/4\naaaa\nabbb\n");
  EXPECT_EQ(screen.TextDump({-3, -3, 2, 2}), "");
  EXPECT_EQ(screen.ColorDump({-3, -3, 2, 2}), "\n");
}

}  // namespace
}  // namespace tintora
