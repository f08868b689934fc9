/*
 * Turns screens into terminal output, keeping in shown_ the picture last sent so that Draw can
 * encode against it. Enter only queues its strings in pending_, and the next Draw that sends
 * anything, or DrawText, puts them ahead of its own bytes. Invalidate empties shown_, after which
 * Draw encodes with no previous picture.
 */
#include "terminal/ansi_display.h"

#include <utility>

#include "base/glyphs.h"
#include "terminal/terminal_signals.h"

namespace tintora {

AnsiDisplay::AnsiDisplay(int fd, AnsiStrings strings, EncoderFeatures features)
    : fd_(fd), strings_(std::move(strings)), encoder_(features) {}

void AnsiDisplay::Enter(std::string_view modes) {
  pending_ = strings_.enter;
  pending_ += modes;
  caret_shown_ = false;
  // With shown_ empty the next Draw cannot return early and leave pending_ unsent.
  Invalidate();
}

void AnsiDisplay::Leave() {
  if (!pending_.empty()) {  // nothing was drawn: the terminal was never taken
    pending_.clear();
    caret_shown_ = true;
    return;
  }
  WriteAll(fd_, strings_.leave);
  caret_shown_ = true;
}

void AnsiDisplay::Invalidate() {
  encoder_.Forget();
  shown_.reset();
}

void AnsiDisplay::Caret(std::string& out, bool shown) {
  if (shown == caret_shown_) return;
  out += shown ? strings_.caret_on : strings_.caret_off;
  caret_shown_ = shown;
}

// The screen as the terminal can show it; whether a character can be shown is asked once.
Screen AnsiDisplay::WithStandIns(const Screen& screen) {
  Screen shown = screen;
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      Cell& cell = shown.At(col, row);
      if (cell.ch < 0x7f && cell.ch >= 0x20) continue;
      // Characters from 0x2600 up lie beyond the table and are asked about each time.
      std::uint8_t known = cell.ch < showable_.size() ? showable_[cell.ch] : 0;
      if (known == 0) {
        known = Showable(cell.ch, true) ? 1 : 2;
        if (cell.ch < showable_.size()) showable_[cell.ch] = known;
      }
      if (known == 2) cell.ch = AsciiFallback(cell.ch);
    }
  }
  return shown;
}

void AnsiDisplay::Draw(const Screen& screen) {
  Screen shown = WithStandIns(screen);
  if (shown_ && *shown_ == shown) return;  // nothing to send
  std::string out = std::exchange(pending_, std::string());
  out += encoder_.Encode(shown_ ? &*shown_ : nullptr, shown, rows_);
  shown_ = std::move(shown);
  const bool caret = CaretShown(screen, rows_);
  if (caret) out += encoder_.MoveTo(screen.caret_col, screen.caret_row);
  Caret(out, caret);
  WriteAll(fd_, out);
}

void AnsiDisplay::DrawText(const std::vector<std::string>& lines) {
  std::string out = std::exchange(pending_, std::string());
  out += "\x1b[m\x1b[2J";
  for (std::size_t row = 0; row < lines.size(); ++row) {
    // Terminal rows count from 1: lines[0] goes out after "\x1b[1;1H".
    out += "\x1b[" + std::to_string(row + 1) + ";1H" + lines[row];
  }
  Caret(out, false);
  WriteAll(fd_, out);
  Invalidate();
}

void AnsiDisplay::ShowSixteenColors() {
  encoder_.SetColors(ColorMode::kSixteen);
  // The cells stay equal when only the color mode changes, so without this Draw would skip the
  // repaint.
  shown_.reset();
}

}  // namespace tintora
