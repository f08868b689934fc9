// The screen update encoder: what it sends, read back by the terminal model without REP, must
// give the screen in every color mode, and a small change must cost few bytes.
#include "terminal/update_encoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <span>
#include <string>

#include "base/glyphs.h"
#include "forms/layout.h"
#include "support/desk.h"
#include "support/screen_model.h"
#include "support/terminals.h"

namespace tintora {
namespace {

using testing::kBold;
using testing::kReverse;
using testing::kRgb;
using testing::ScreenModel;
using testing::XtermLineDrawing;
using testing::XtermSetting;

// The ANSI color numbers of the PC color numbers (red and blue trade places), and the PC
// text-mode palette that direct colors draw, as the terminal must show them.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A terminal like some whose entries promise REP: it has none.
ScreenModel NoRepeat() { return ScreenModel(Screen::kCols, Screen::kRows, {.repeat = false}); }

// The 256-color palette's colors nearest to the PC palette's, as picked by hand: the cube's
// levels 0, 95, 135, 175, 215, 255 and the greys 8, 18, ... 238.
constexpr int kPalette[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};

// What a terminal in the color mode shows for a PC color number.
int Shown(int pc, ColorMode colors) {
  switch (colors) {
    case ColorMode::kEight:
      return kAnsi[pc] & 7;
    case ColorMode::kPalette:
      return kPalette[pc];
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

// Light backgrounds, shown in reverse video without colors.
constexpr bool kLight[16] = {false, false, true, true, false, false, true, true,
                             false, true,  true, true, true,  true,  true, true};

// The single line a double line is drawn by in the line-drawing set, bold.
char32_t SingleLine(char32_t ch) {
  switch (ch) {
    case U'═':
      return U'─';
    case U'║':
      return U'│';
    default:
      return ch;
  }
}

// Every cell as the terminal shows it. With 8 colors a bright foreground is the dark color in
// bold, shades and blocks included; without colors a light background is reverse video and a
// bright foreground on a dark one bold, but for shades and blocks; a blank shows only its
// background. Double lines drawn by the line-drawing set are its single ones, bold; where the
// cell is bold anyway, their ASCII look.
void ExpectShows(const ScreenModel& model, const Screen& screen, const std::string& context,
                 ColorMode colors = ColorMode::kSixteen, bool line_drawing = false) {
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.At(col, row);
      const testing::Cell& shown = model.At(col, row);
      const std::string at = context + " at " + std::to_string(col) + "," + std::to_string(row);
      const bool blank = cell.ch == U' ' || cell.fore == cell.back;
      const bool none = colors == ColorMode::kNone;
      ASSERT_EQ((shown.pen.attrs & kReverse) != 0, none && kLight[cell.back]) << at;
      ASSERT_EQ(Text(shown.pen.bg), Text(Shown(cell.back, colors))) << at;
      if (blank) {
        ASSERT_EQ(shown.ch, U' ') << at;
        continue;
      }
      ASSERT_EQ(Text(shown.pen.fg), Text(Shown(cell.fore, colors))) << at;
      bool bold = (colors == ColorMode::kEight && cell.fore >= 8) ||
                  (none && !kLight[cell.back] && cell.fore >= 8 && !IsShadeOrBlock(cell.ch));
      char32_t ch = cell.ch;
      if (line_drawing && SingleLine(ch) != ch) {
        ch = bold ? static_cast<char32_t>(FindGlyph(ch)->ascii) : SingleLine(ch);
        bold = true;
      }
      ASSERT_EQ(shown.ch, ch) << at;
      ASSERT_EQ((shown.pen.attrs & kBold) != 0, bold) << at << " bold";
    }
  }
}

// The characters edits write: letters, lines, shades and blocks.
constexpr char32_t kUtf8Chars[] = {U' ', U'a', U'─', U'█', U'ä', U'x', U'■', U'▒', U'═'};
// Those the line-drawing set of an xterm draws, in a locale without them (which has no "█").
constexpr char32_t kLineDrawingChars[] = {U' ', U'a', U'─', U'│', U'x', U'▒', U'═', U'║'};

void RandomEdit(std::mt19937& random, Screen& screen, int edits,
                std::span<const char32_t> chars = kUtf8Chars) {
  for (int i = 0; i < edits; ++i) {
    int col = static_cast<int>(random() % Screen::kCols);
    int row = static_cast<int>(random() % Screen::kRows);
    int length = 1 + static_cast<int>(random() % 30);
    Cell cell{chars[random() % chars.size()], static_cast<std::uint8_t>(random() % 16),
              static_cast<std::uint8_t>(random() % 16)};
    screen.Fill(col, row, length, 1, cell.ch, cell.fore, cell.back);
  }
}

TEST(UpdateEncoder, WhatItSendsGivesTheScreen) {
  for (bool bce : {false, true}) {
    std::mt19937 random(bce + 7);
    UpdateEncoder encoder(XtermSetting(ColorMode::kSixteen, bce));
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

// The same in the other color modes: 8 colors with bold, the PC palette from the 256 colors,
// direct colors of the PC palette and none; and with the line-drawing set. A terminal that
// proves 16 colors gets them from the next full frame on.
TEST(UpdateEncoder, EveryColorModeGivesTheScreen) {
  struct Case {
    const char* name;
    EncoderSetting setting;
    bool bce;
  };
  EncoderSetting monochrome = XtermLineDrawing(ColorMode::kNone);
  monochrome.bold_off.clear();  // as a VT220's entry: sgr0 ends bold
  monochrome.erase_with_background = false;
  monochrome.cuf.clear();  // and moves by cup alone
  const Case cases[] = {
      {"eight", XtermSetting(ColorMode::kEight), true},
      {"palette", XtermSetting(ColorMode::kPalette), true},
      {"direct", XtermSetting(ColorMode::kDirect), true},
      {"line drawing, sixteen", XtermLineDrawing(ColorMode::kSixteen), true},
      {"line drawing, eight", XtermLineDrawing(ColorMode::kEight), true},
      {"line drawing, monochrome", monochrome, false},
  };
  int seed = 11;
  for (const Case& c : cases) {
    const std::string name = c.name;
    const ColorMode colors = c.setting.colors;
    const bool lines = !c.setting.utf8;
    const std::span<const char32_t> chars = lines ? std::span<const char32_t>(kLineDrawingChars)
                                                  : std::span<const char32_t>(kUtf8Chars);
    std::mt19937 random(seed++);
    UpdateEncoder encoder(c.setting);
    ScreenModel model(Screen::kCols, Screen::kRows, {.repeat = false, .back_color_erase = c.bce});
    Screen screen;
    screen.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 3, 7);
    RandomEdit(random, screen, 40, chars);
    model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
    ExpectShows(model, screen, name + " first frame", colors, lines);
    for (int step = 0; step < 200; ++step) {
      Screen next = screen;
      RandomEdit(random, next, 1 + step % 5, chars);
      model.Feed(encoder.Encode(&screen, next, Screen::kRows));
      ExpectShows(model, next, name + " step " + std::to_string(step), colors, lines);
      if (HasFatalFailure()) return;
      // Between updates the terminal is in its own character set.
      ASSERT_FALSE(model.graphics_charset()) << name << " step " << step;
      screen = next;
    }
    if (colors == ColorMode::kEight) {
      Screen bright = screen;  // bold is on when the terminal proves 16 colors
      bright.Fill(0, 0, Screen::kCols, Screen::kRows, U'x', 14, 1);
      model.Feed(encoder.Encode(&screen, bright, Screen::kRows));
      encoder.ShowSixteenColors();
      model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
      ExpectShows(model, screen, name + ": sixteen after eight", ColorMode::kSixteen, lines);
    }
  }
}

// An entry without a clear gets every cell written; one with padding gets what tputs makes of it,
// never the padding's text.
TEST(UpdateEncoder, EntriesWithoutClearOrWithPaddingGiveTheScreen) {
  EncoderSetting without_clear = XtermSetting();
  without_clear.clear.clear();
  EncoderSetting padded = XtermSetting();
  padded.cup += "$<5>";
  padded.el += "$<3>";
  padded.clear += "$<50>";
  for (const EncoderSetting& setting : {without_clear, padded}) {
    SCOPED_TRACE(setting.clear.empty() ? "without clear" : "padded");
    std::mt19937 random(5);
    UpdateEncoder encoder(setting);
    ScreenModel model = NoRepeat();
    model.Feed("\x1b[2;1Hwhat was there \x1b[10;20Hbefore");
    Screen screen;
    screen.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 3, 7);
    RandomEdit(random, screen, 40);
    const std::string bytes = encoder.Encode(nullptr, screen, Screen::kRows);
    EXPECT_EQ(bytes.find("$<"), std::string::npos);
    model.Feed(bytes);
    ExpectShows(model, screen, "first frame");
  }
}

// The PC palette on 256 colors: each PC color's nearest neighbour in the cube and grey ramp.
TEST(UpdateEncoder, ThePcPaletteOn256ColorsIsItsNearestNeighbours) {
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToPalette(pc), kPalette[pc]) << "PC color " << pc;
  UpdateEncoder encoder(XtermSetting(ColorMode::kPalette));
  Screen before;
  before.Fill(0, 0, Screen::kCols, Screen::kRows, U' ', 3, 7);
  encoder.Encode(nullptr, before, Screen::kRows);
  Screen after = before;
  after.At(10, 5) = Cell{U'x', 6, 1};  // brown on blue: one SGR for both
  EXPECT_EQ(encoder.Encode(&before, after, Screen::kRows), "\x1b[6;11H\x1b[38;5;130;48;5;19mx");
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
  UpdateEncoder encoder(XtermSetting());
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
  UpdateEncoder encoder(XtermSetting(ColorMode::kDirect));
  ScreenModel model = NoRepeat();
  model.Feed(encoder.Encode(nullptr, screen, Screen::kRows));
  ExpectShows(model, screen, "palette", ColorMode::kDirect);
}

TEST(UpdateEncoder, SmallChangesCostFewBytes) {
  UpdateEncoder encoder(XtermSetting());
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
