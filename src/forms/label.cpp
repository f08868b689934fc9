#include "forms/label.h"

#include <cstdint>

#include "base/errors.h"
#include "base/utf8.h"
#include "forms/area.h"
#include "forms/caption_layout.h"
#include "forms/menu.h"

namespace tintora {

Label::Label(std::string name, int left, int top, int width, int height, std::string caption)
    : Control(std::move(name), left, top, width, height) {
  SetCaption(std::move(caption));
}

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Layout();
}

void Label::SetAccessLetterColor(int color) {
  if (!IsColorNumber(color)) throw FormsError(kErrInvalidPropertyValue);
  access_color_ = color;
  Layout();
}

void Label::Layout() {
  std::u32string text = Utf8ToU32(caption_);
  size_t marked = std::u32string::npos;
  if (access_color_ >= 0) {
    marked = text.find(U'&');
    text = MenuText(caption_);
  }
  lines_ = LayoutCaption(text, width(), height());
  access_line_ = access_col_ = -1;
  // The laid-out lines keep the text's characters in order; find the marked one among them.
  for (size_t line = 0, before = 0; marked != std::u32string::npos && line < lines_.size();
       ++line) {
    const size_t at = text.find(lines_[line], before);
    if (at == std::u32string::npos) break;
    if (marked >= at && marked < at + lines_[line].size()) {
      access_line_ = static_cast<int>(line);
      access_col_ = static_cast<int>(marked - at);
      break;
    }
    before = at + lines_[line].size();
  }
}

void Label::Paint(Screen& screen, const Theme&, int col, int row, bool) const {
  screen.Fill(col, row, width(), height(), U' ', ForeColor(), BackColor());
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::u32string line = lines_[i];
    for (char32_t& ch : line) {
      if (ch == U'\t') ch = U' ';
    }
    screen.Write(col, row + static_cast<int>(i), line, ForeColor(), BackColor());
  }
  if (access_line_ >= 0) {
    const int r = row + access_line_, c = col + access_col_;
    screen.Set(c, r,
               Cell{screen.At(c, r).ch, static_cast<std::uint8_t>(access_color_), BackColor()});
  }
}

void Label::OnMouse(const ControlMouseEvent& event) {
  if (event.action == MouseAction::kPress) Click();
}

void Label::Click() { RunHandler(on_click, "Click"); }

}  // namespace tintora
