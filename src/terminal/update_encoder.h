// Encodes screen updates for ANSI terminals in few bytes: only the cells that changed, one SGR
// for both colors and only where they change, cursor moves only where cells are skipped and EL
// for blank row ends. Nothing rarer: REP, for one, is promised by entries whose terminals lack it.
#pragma once

#include <array>
#include <string>

#include "base/screen.h"

namespace tintora {

// How colors are sent: the 16 ANSI colors; 8 colors with a bright foreground as bold (on every
// character: the colors are what counts); or direct colors of the PC palette. kNone, no colors,
// is only ever curses' (the encoder is not chosen for such a terminal).
enum class ColorMode { kSixteen, kEight, kDirect, kNone };

struct EncoderFeatures {
  bool erase_with_background = false;  // EL and ED fill with the current background (bce)
  ColorMode colors = ColorMode::kSixteen;
};

class UpdateEncoder {
 public:
  explicit UpdateEncoder(EncoderFeatures features) : features_(features) {}

  // The bytes that turn a terminal showing `before` into one showing `after`, for the first
  // `rows` rows. Without `before` the terminal's content is unknown: it is cleared and drawn.
  // Cells whose foreground equals their background are drawn as blanks.
  std::string Encode(const Screen* before, const Screen& after, int rows);
  // Moves the cursor (for the caret).
  std::string MoveTo(int col, int row);
  // Something else wrote to the terminal: the cursor and the colors are unknown.
  void Forget();
  // From now on colors are sent in this mode (the terminal proved it shows more).
  void SetColors(ColorMode colors) {
    features_.colors = colors;
    attributes_unknown_ = true;  // bold may still be on
    Forget();
  }

 private:
  struct Shown;
  using Cells = std::array<Shown, Screen::kCols * Screen::kRows>;
  Shown Show(const Cell& cell) const;
  int Back(int pc) const;
  void Pen(std::string& out, int fore, int back);  // fore -1: any
  void Move(std::string& out, int col, int row, const Screen& after);
  // The steps of Encode.
  void Clear(std::string& out, const Screen& after, int rows, Cells& now);
  void EncodeRow(std::string& out, const Cells& now, const Screen& after, int row);
  bool Changed(const Cells& now, const Screen& after, int col, int row) const;
  // Whether the cell and the rest of its row are blanks of one background, to be erased.
  bool BlankToTheEnd(const Screen& after, int col, int row, const Shown& cell) const;
  // Writes the cell and the same cells after it up to the last changed one; returns the column
  // after them.
  int WriteRun(std::string& out, const Cells& now, const Screen& after, int col, int row,
               const Shown& cell);

  EncoderFeatures features_;
  int col_ = -1, row_ = -1;          // the cursor, -1 when unknown
  int fore_ = -1, back_ = -1;        // the colors set, -1 when unknown (ANSI numbers)
  bool attributes_unknown_ = false;  // the next update starts by resetting them
};

}  // namespace tintora
