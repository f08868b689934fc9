// The screen update encoder: what it sends, read back by the terminal model without REP, must
// give the screen in every color mode, and a small change must cost few bytes.
#include "terminal/update_encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "forms/layout.h"
#include "support/desk.h"
#include "support/screen_model.h"

namespace tintora {
namespace {

using testing::kBold;
using testing::kRgb;
using testing::ScreenModel;

// The ANSI color numbers of the PC color numbers (red and blue trade places), and the PC
// text-mode palette that direct colors draw, as the terminal must show them.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A terminal like some whose entries promise REP: it has none.
ScreenModel NoRepeat() { return ScreenModel(Screen::kCols, Screen::kRows, {.repeat = false}); }

// What a terminal in the color mode shows for a PC color number.
int Shown(int pc, ColorMode colors) {
  switch (colors) {
    case ColorMode::kEight:
      return kAnsi[pc] & 7;
    case ColorMode::kDirect:
      return kRgb | kPcRgb[pc];
    case ColorMode::kNone:  // no colors: the terminal's own
      return testing::kDefault;
    case ColorMode::kSixteen:
      break;
  }
  return kAnsi[pc];
}

// A color of the model as text, so that a failure reads "#AA5500" or "ansi 3".
std::string Text(int color) {
  if (color == testing::kDefault) return "default";
  if ((color & kRgb) == 0) return "ansi " + std::to_string(color);
  char rgb[8];
  std::snprintf(rgb, sizeof rgb, "#%06X", color & 0xFFFFFF);
  return rgb;
}

// Every cell as the terminal shows it. With 8 colors a bright foreground is the dark color in
// bold, shades and blocks included; a blank shows only its background.
void ExpectShows(const ScreenModel& model, const Screen& screen, const std::string& context,
                 ColorMode colors = ColorMode::kSixteen) {
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.At(col, row);
      const testing::Cell& shown = model.At(col, row);
      const bool blank = cell.ch == U' ' || cell.fore == cell.back;
      ASSERT_EQ(shown.ch, blank ? U' ' : cell.ch) << context << " at " << col << "," << row;
      ASSERT_EQ(Text(shown.pen.bg), Text(Shown(cell.back, colors)))
          << context << " at " << col << "," << row;
      if (blank) continue;
      ASSERT_EQ(Text(shown.pen.fg), Text(Shown(cell.fore, colors)))
          << context << " at " << col << "," << row;
      const bool bold = colors == ColorMode::kEight && cell.fore >= 8;
      ASSERT_EQ((shown.pen.attrs & kBold) != 0, bold)
          << context << " bold at " << col << "," << row;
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
    ScreenModel model(Screen::kCols, Screen::kRows, {.repeat = false, .back_color_erase = bce});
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
    ScreenModel model = NoRepeat();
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

// A form's screens, as a terminal without REP shows them: the first frame with its long runs of
// frame lines and track, then the updates of moving a bar and choosing options.
constexpr ControlRow kRunsForm[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption, bar values
    {ControlKind::kFrame, "ra_group", 1, 1, 60, 8, kOwnColor, kOwnColor, 0, "Gruppe"},
    {ControlKind::kOptionButton,
     "op_a",
     3,
     3,
     20,
     1,
     kOwnColor,
     kOwnColor,
     0,
     "Eins",
     {},
     false,
     "ra_group"},
    {ControlKind::kOptionButton,
     "op_b",
     3,
     4,
     20,
     1,
     kOwnColor,
     kOwnColor,
     0,
     "Zwei",
     {},
     false,
     "ra_group"},
    {ControlKind::kScrollBar, "hb_a", 1, 12, 70, 1, kOwnColor, kOwnColor, 1, "", {0, 15, 1, 1, 0}},
    {ControlKind::kCommandButton, "bu_a", 1, 15, 20, 3, 3, kOwnColor, 2, "OK"},
};

TEST(UpdateEncoder, AFormNeedsNoRepeat) {
  testing::ScriptedDesk desk;
  Form form("Form", 2, 1, 76, 22);
  form.title_bar = true;
  form.title = "Titel";
  AddControls(form, kRunsForm);
  desk.facility.Show(form);
  form.SetFocus(form.Find("hb_a"));
  desk.Drive();
  UpdateEncoder encoder({true});
  ScreenModel model = NoRepeat();
  Screen shown = desk.screen();
  model.Feed(encoder.Encode(nullptr, shown, Screen::kRows));
  ExpectShows(model, shown, "first frame");
  const std::vector<std::pair<const char*, KeyEvent>> steps = {
      {"bar right", MakeKey(Key::kRight)},   {"bar to its end", MakeKey(Key::kEnd)},
      {"to the button", MakeKey(Key::kTab)}, {"to the options", MakeKey(Key::kTab)},
      {"next option", MakeKey(Key::kDown)},
  };
  for (const auto& [what, key] : steps) {
    desk.terminal.Push(key);
    desk.Drive();
    model.Feed(encoder.Encode(&shown, desk.screen(), Screen::kRows));
    ExpectShows(model, desk.screen(), what);
    if (HasFatalFailure()) return;
    shown = desk.screen();
  }
}

// Direct colors draw the PC text-mode palette: each of the 16 colors on each of the 16.
TEST(UpdateEncoder, DirectColorsAreThePcPalette) {
  Screen screen;
  for (int fore = 0; fore < 16; ++fore) {
    for (int back = 0; back < 16; ++back) {
      screen.At(fore, back) =
          Cell{U'x', static_cast<std::uint8_t>(fore), static_cast<std::uint8_t>(back)};
    }
  }
  UpdateEncoder encoder({true, ColorMode::kDirect});
  ScreenModel model = NoRepeat();
  model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
  ExpectShows(model, screen, "palette", ColorMode::kDirect);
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
