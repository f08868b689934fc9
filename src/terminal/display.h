// How screens reach the terminal: through the update encoder, which keeps the one record of what
// the terminal shows and sends only what differs from it, in the terminal's own sequences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"
#include "terminal/update_encoder.h"

namespace tintora {

// The size the display works in: no more than is drawn, plus one column and row, so that
// nothing is ever written at a margin that is no margin of the real terminal. Its buffers stay
// small however large the terminal says it is.
inline int DrawnSize(int size, int drawn) { return size < drawn + 1 ? size : drawn + 1; }

// Whether the screen's caret is to be shown: it is on, and in the first `rows` rows that are drawn.
inline bool CaretShown(const Screen& screen, int rows) {
  return screen.caret_visible && screen.caret_row >= 0 && screen.caret_row < rows &&
         screen.caret_col >= 0 && screen.caret_col < Screen::kCols;
}

// The terminal's own strings for what the encoder does not send, from its terminfo entry, as
// the entry gives them (padding included).
struct DisplayStrings {
  std::string enter;      // takes the alternate screen, normal attributes, hides the caret
  std::string leave;      // normal attributes, caret shown, alternate screen left
  std::string caret_on;   // shows the caret
  std::string caret_off;  // hides it; empty where the terminal cannot
};

class Display {
 public:
  Display(int fd, DisplayStrings strings, EncoderSetting setting);

  // Takes the terminal for drawing (the alternate screen where there is one) and sends the
  // program's modes; Leave gives it back, sending `before` first where something was drawn.
  // What Enter sends goes out with the first picture, in the same write; after Enter the next
  // Draw draws everything.
  void Enter(std::string_view modes);
  void Leave(std::string_view before);
  // The terminal now has this many rows (already limited to what is drawn); Draw shows as many
  // of the screen's rows as it has. Its width does not matter: a terminal narrower than the
  // screen shows the message that it is too small instead.
  void SetRows(int rows) { rows_ = rows < Screen::kRows ? rows : Screen::kRows; }
  // Shows the screen, and its caret. False where the terminal refused the picture (it hung up).
  bool Draw(const Screen& screen);
  // What the terminal shows is unknown (a new size, a stop): the next Draw draws everything.
  void Invalidate();
  // Lines of plain text at the top left of an otherwise empty terminal, no caret; the next Draw
  // draws everything. False as for Draw.
  bool DrawText(const std::vector<std::string>& lines);
  // The terminal proved that it shows 16 colors although its description says 8; the next Draw
  // draws everything.
  void ShowSixteenColors();

 private:
  void Caret(std::string& out, bool shown);
  void Park(std::string& out, const Screen& shown);
  std::optional<Screen> WithStandIns(const Screen& screen);

  int fd_;
  DisplayStrings strings_;
  UpdateEncoder encoder_;
  int rows_ = Screen::kRows;
  bool caret_shown_ = false;
  std::string pending_;  // sent before the next picture
};

}  // namespace tintora
