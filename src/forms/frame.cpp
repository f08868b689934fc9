/*
 * Paints a filled box and writes the caption over its top edge, starting after the left corner.
 */
#include "forms/frame.h"

#include "base/utf8.h"

namespace tintora {

Frame::Frame(std::string name, int left, int top, int width, int height, std::string caption)
    : Control(std::move(name), left, top, width, height), caption_(std::move(caption)) {}

void Frame::Paint(Screen& screen, const Theme&, int col, int row, bool) const {
  const auto f = ForeColor(), b = BackColor();
  screen.Fill(col, row, width(), height(), U' ', f, b);
  if (width() < 2 || height() < 2) return;
  screen.Box(col, row, width(), height(), false, f, b);
  std::u32string caption = Utf8ToU32(caption_);
  // Keeps both corners visible: a frame 10 cells wide shows at most 8 characters of its caption.
  if (static_cast<int>(caption.size()) > width() - 2) caption.resize(width() - 2);
  screen.Write(col + 1, row, caption, f, b);
}

}  // namespace tintora
