/*
 * Lays the caption out once, when it is set, so that painting only copies the stored lines.
 */
#include "platform/label.h"

#include "platform/caption_layout.h"
#include "platform/utf8.h"

namespace tintora {

Label::Label(std::string name, int left, int top, int width, int height, std::string caption)
    : Control(std::move(name), left, top, width, height) {
  SetCaption(std::move(caption));
}

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  // Uses the size at this moment; Paint does not lay the text out again.
  lines_ = LayoutCaption(Utf8ToU32(caption_), width(), height());
}

void Label::Paint(Screen& screen, int col, int row, bool) const {
  // Clears the whole rectangle first, since the lines may not cover every cell.
  screen.Fill(col, row, width(), height(), U' ', ForeColor(), BackColor());
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::u32string line = lines_[i];
    for (char32_t& ch : line) {
      // Replaced in the copy only; lines_ keeps its tabs.
      if (ch == U'\t') ch = U' ';
    }
    screen.Write(col, row + static_cast<int>(i), line, ForeColor(), BackColor());
  }
}

void Label::OnMouse(const MouseEvent& event) {
  if (event.action == MouseAction::kPress) Click();
}

void Label::Click() { RunHandler(on_click, "Click"); }

}  // namespace tintora
