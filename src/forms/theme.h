// The colors the toolkit draws its own parts in: the numbered screen color settings and the
// fixed colors of its controls. The program gives them to the facility; the toolkit has none.
#pragma once

#include <array>
#include <cstdint>

namespace tintora {

inline constexpr int kScreenColorCount = 18;

// What the numbered screen color settings color.
enum ScreenColorSetting : int {
  kColorDesktop = 0,
  kColorActiveTitleBack = 1,  // active window's frame and title bar without control box
  kColorActiveTitleText = 2,
  kColorInactiveTitleBack = 3,
  kColorInactiveTitleText = 4,
  kColorMenuBack = 9,
  kColorMenuText = 10,
  kColorMenuHighlightBack = 11,
  kColorMenuHighlightText = 12,
  kColorMenuAccessLetter = 13,
  kColorControlBoxTitleBack = 16,  // active window's title bar with a control box
  kColorControlBoxTitleText = 17,
};

struct ColorPair {
  std::uint8_t fore, back;
};

struct Theme {
  // The screen color settings by number, as they stand at start; the program may change them
  // while it runs (Facility::SetScreenColor).
  std::array<std::uint8_t, kScreenColorCount> screen_colors;
  ColorPair option_focus;          // the focused option button's caption
  std::uint8_t button_focus_text;  // the focused command button's caption, on its BackColor
  ColorPair bar_track;             // a scroll bar's track
  ColorPair bar_arrow;             // its two arrows
  ColorPair bar_arrow_focus;       // ... while it has the focus
  ColorPair bar_thumb;             // its thumb
  ColorPair bar_thumb_focus;       // ... while it has the focus
  ColorPair message_box;           // a message box, its text and its buttons
};

}  // namespace tintora
