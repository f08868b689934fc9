// How screens reach the terminal. Two implementations, one picked at set-up: the own ANSI
// update encoder where the terminal takes the usual ANSI sequences, curses' refresh elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"

namespace tintora {

// The size a display works in: no more than is drawn, plus one column and row, so that curses
// never writes at a margin that is no margin of the real terminal. Its buffers stay small
// however large the terminal says it is.
inline int DrawnSize(int size, int drawn) { return size < drawn + 1 ? size : drawn + 1; }

// Whether the screen's caret is to be shown: it is on, and in the first `rows` rows that are drawn.
inline bool CaretShown(const Screen& screen, int rows) {
  return screen.caret_visible && screen.caret_row >= 0 && screen.caret_row < rows &&
         screen.caret_col >= 0 && screen.caret_col < Screen::kCols;
}

// A display keeps the one record of what the terminal shows, and sends only what differs from it.
class Display {
 public:
  virtual ~Display() = default;

  // Takes the terminal for drawing (the alternate screen where there is one) and sends the
  // program's modes; Leave gives it back. After Enter the next Draw draws everything.
  virtual void Enter(std::string_view modes) = 0;
  virtual void Leave() = 0;
  // The terminal now has this size (already limited to what is drawn); Draw shows as many of
  // the screen's rows as it has.
  virtual void Resize(int cols, int rows) = 0;
  // Shows the screen, and its caret.
  virtual void Draw(const Screen& screen) = 0;
  // What the terminal shows is unknown (a new size, a stop): the next Draw draws everything.
  virtual void Invalidate() = 0;
  // Lines of plain text at the top left of an otherwise empty terminal, no caret; the next Draw
  // draws everything.
  virtual void DrawText(const std::vector<std::string>& lines) = 0;
  // The terminal proved that it shows 16 colors although its description says 8; the next Draw
  // draws everything.
  virtual void ShowSixteenColors() {}
};

}  // namespace tintora
