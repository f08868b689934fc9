// The screen update encoder: what it sends, read back by a small model of an ANSI terminal,
// must give the screen, and a small change must cost few bytes.
#include "terminal/update_encoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "base/utf8.h"
#include "support/harness.h"
#include "terminal/terminal_colors.h"

namespace tintora {
namespace {

// Just the sequences the encoder may send: CUP, CUF, SGR colors, EL, ED, and text with xterm's
// pending wrap at the right margin. Like some terminals whose entries promise it, it has no REP.
class Model {
 public:
  struct Shown {
    char32_t ch = U'?';
    int fore = -9, back = -9;  // ANSI numbers, direct colors mapped back through the PC palette
    bool bold = false;
  };
  explicit Model(bool bce) : bce_(bce) {}

  void Feed(const std::string& bytes) {
    std::u32string text = Utf8ToU32(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != U'\x1b') {
        Put(text[i]);
        continue;
      }
      ASSERT_LT(i + 1, text.size());
      ASSERT_EQ(text[i + 1], U'[');
      size_t end = i + 2;
      std::vector<int> params{0};
      while (end < text.size() && (std::isdigit(static_cast<int>(text[end])) || text[end] == ';')) {
        if (text[end] == U';') {
          params.push_back(0);
        } else {
          params.back() = params.back() * 10 + static_cast<int>(text[end] - U'0');
        }
        ++end;
      }
      ASSERT_LT(end, text.size());
      Csi(static_cast<char>(text[end]), params);
      i = end;
    }
  }
  const Shown& At(int col, int row) const { return cells_[row][col]; }

 private:
  void Put(char32_t ch) {
    if (col_ >= Screen::kCols) {  // the pending wrap
      col_ = 0;
      ++row_;
    }
    ASSERT_LT(row_, Screen::kRows);
    cells_[row_][col_] = Shown{ch, fore_, back_, bold_};
    ++col_;
  }
  void Csi(char final, const std::vector<int>& p) {
    switch (final) {
      case 'H':
        row_ = std::max(p[0], 1) - 1;
        col_ = (p.size() > 1 ? std::max(p[1], 1) : 1) - 1;
        break;
      case 'C':
        col_ = std::min(col_ + std::max(p[0], 1), Screen::kCols - 1);
        break;
      case 'K':
        for (int c = std::min(col_, Screen::kCols - 1); c < Screen::kCols; ++c) {
          cells_[row_][c] = Shown{U' ', fore_, bce_ ? back_ : -7};
        }
        break;
      case 'J':
        for (auto& row : cells_) {
          for (auto& cell : row) cell = Shown{U' ', fore_, bce_ ? back_ : -7};
        }
        break;
      case 'm':
        for (size_t i = 0; i < p.size(); ++i) {
          const int code = p[i];
          if (code == 0) bold_ = false, fore_ = back_ = -9;
          if (code == 1) bold_ = true;
          if (code == 22) bold_ = false;
          if (code >= 30 && code <= 37) fore_ = code - 30;
          if (code >= 90 && code <= 97) fore_ = code - 90 + 8;
          if (code >= 40 && code <= 47) back_ = code - 40;
          if (code >= 100 && code <= 107) back_ = code - 100 + 8;
          if ((code == 38 || code == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            int ansi = -8;  // a color not in the PC palette
            for (int pc = 0; pc < 16; ++pc) {
              const Rgb rgb = PcPalette(pc);
              if (rgb.r == p[i + 2] && rgb.g == p[i + 3] && rgb.b == p[i + 4]) ansi = PcToAnsi(pc);
            }
            (code == 38 ? fore_ : back_) = ansi;
            i += 4;
          }
        }
        break;
      default:
        FAIL() << "unexpected sequence " << final;
    }
  }
  bool bce_;
  Shown cells_[Screen::kRows][Screen::kCols];
  int col_ = 0, row_ = 0, fore_ = -9, back_ = -9;
  bool bold_ = false;
};

// With 8 colors a bright foreground is the dark color in bold, shades and blocks included.
void ExpectShows(const Model& model, const Screen& screen, const std::string& context,
                 ColorMode colors = ColorMode::kSixteen) {
  const bool eight = colors == ColorMode::kEight;
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.At(col, row);
      const Model::Shown& shown = model.At(col, row);
      bool blank = cell.ch == U' ' || cell.fore == cell.back;
      ASSERT_EQ(shown.ch, blank ? U' ' : cell.ch) << context << " at " << col << "," << row;
      ASSERT_EQ(shown.back, PcToAnsi(cell.back) & (eight ? 7 : 15))
          << context << " at " << col << "," << row;
      if (!blank) {
        const int fore = PcToAnsi(cell.fore);
        ASSERT_EQ(shown.fore, eight ? fore & 7 : fore) << context << " at " << col << "," << row;
        ASSERT_EQ(shown.bold, eight && fore >= 8) << context << " bold at " << col << "," << row;
      }
    }
  }
}

void RandomEdit(std::mt19937& random, Screen& screen, int edits) {
  const char32_t kChars[] = {U' ', U'a', U'─', U'█', U'ä', U'x', U'■', U'▒'};
  for (int i = 0; i < edits; ++i) {
    int col = static_cast<int>(random() % Screen::kCols);
    int row = static_cast<int>(random() % Screen::kRows);
    int length = 1 + static_cast<int>(random() % 30);
    Cell cell{kChars[random() % std::size(kChars)], static_cast<std::uint8_t>(random() % 16),
              static_cast<std::uint8_t>(random() % 8)};
    screen.Fill(col, row, length, 1, cell.ch, cell.fore, cell.back);
  }
}

TEST(UpdateEncoder, WhatItSendsGivesTheScreen) {
  for (bool bce : {false, true}) {
    std::mt19937 random(bce + 7);
    UpdateEncoder encoder({bce});
    Model model(bce);
    Screen screen;
    screen.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 3, 7);
    RandomEdit(random, screen, 40);
    model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
    ExpectShows(model, screen, "first frame");
    for (int step = 0; step < 200; ++step) {
      Screen next = screen;
      RandomEdit(random, next, 1 + step % 5);
      model.Feed(encoder.Encode(&screen, next, Screen::kRows));
      ExpectShows(model, next, "step " + std::to_string(step) + (bce ? " bce" : ""));
      if (HasFatalFailure()) return;
      screen = next;
    }
    // After someone else wrote, a full frame puts everything right.
    model.Feed("\x1b[1;1Hjunk\x1b[31m");
    encoder.Forget();
    model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
    ExpectShows(model, screen, "after Forget");
  }
}

// The same in the other color modes: 8 colors with bold, and direct colors of the PC palette;
// a terminal that proves 16 colors gets them from the next full frame on.
TEST(UpdateEncoder, EveryColorModeGivesTheScreen) {
  for (ColorMode colors : {ColorMode::kEight, ColorMode::kDirect}) {
    const std::string name = colors == ColorMode::kEight ? "eight" : "direct";
    std::mt19937 random(colors == ColorMode::kEight ? 11 : 13);
    UpdateEncoder encoder({true, colors});
    Model model(true);
    Screen screen;
    screen.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 3, 7);
    RandomEdit(random, screen, 40);
    model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
    ExpectShows(model, screen, name + " first frame", colors);
    for (int step = 0; step < 200; ++step) {
      Screen next = screen;
      RandomEdit(random, next, 1 + step % 5);
      model.Feed(encoder.Encode(&screen, next, Screen::kRows));
      ExpectShows(model, next, name + " step " + std::to_string(step), colors);
      if (HasFatalFailure()) return;
      screen = next;
    }
    if (colors == ColorMode::kEight) {
      Screen bright = screen;  // bold is on when the terminal proves 16 colors
      bright.Fill(0, 0, Screen::kCols, Screen::kRows, U'x', 14, 1);
      model.Feed(encoder.Encode(&screen, bright, Screen::kRows));
      encoder.SetColors(ColorMode::kSixteen);
      model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
      ExpectShows(model, screen, "sixteen after eight");
    }
  }
}

// The program's own screens, as a terminal without REP shows them: the main window's first
// frame, then the updates of moving a bar, choosing elements and opening a menu.
TEST(UpdateEncoder, TheMainWindowNeedsNoRepeat) {
  testing::Program program;
  UpdateEncoder encoder({true});
  Model model(true);
  Screen shown = program.screen();
  model.Feed(encoder.Encode(nullptr, shown, Screen::kRows));
  ExpectShows(model, shown, "first frame");
  const std::vector<std::pair<const char*, KeyEvent>> steps = {
      {"bar left", MakeKey(Key::kLeft)},
      {"bar left again", MakeKey(Key::kLeft)},
      {"to the elements", MakeKey(Key::kTab, true)},
      {"next element", MakeKey(Key::kDown)},
      {"next again", MakeKey(Key::kDown)},
      {"menu", MakeChar(U'd', true)},
      {"menu closed", MakeKey(Key::kEsc)},
  };
  for (const auto& [what, key] : steps) {
    program.terminal.Push(key);
    program.Drive();
    model.Feed(encoder.Encode(&shown, program.screen(), Screen::kRows));
    ExpectShows(model, program.screen(), what);
    if (HasFatalFailure()) return;
    shown = program.screen();
  }
}

TEST(UpdateEncoder, SmallChangesCostFewBytes) {
  UpdateEncoder encoder({true});
  Screen before;
  before.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 3, 7);
  encoder.Encode(nullptr, before, Screen::kRows);
  Screen after = before;
  after.At(10, 5) = Cell{U'x', 3, 7};
  std::string one = encoder.Encode(&before, after, Screen::kRows);
  EXPECT_EQ(one, "\x1b[6;11H\x1b[36mx");  // a move, one SGR, the character
  Screen run = after;
  run.Fill(0, 6, 60, 1, U'─', 3, 7);
  std::string line;
  for (int i = 0; i < 60; ++i) line += "─";
  EXPECT_EQ(encoder.Encode(&after, run, Screen::kRows), "\x1b[7;1H" + line);
  Screen dots = run;
  dots.Fill(0, 7, 30, 1, U'.', 3, 7);
  EXPECT_EQ(encoder.Encode(&run, dots, Screen::kRows), "\x1b[8;1H" + std::string(30, '.'));
  Screen none = run;
  EXPECT_EQ(encoder.Encode(&run, none, Screen::kRows), "");
  // Rows past the terminal's height are left out.
  Screen last = run;
  last.At(0, 24) = Cell{U'y', 0, 7};
  EXPECT_EQ(encoder.Encode(&run, last, 24), "");
}

}  // namespace
}  // namespace tintora
