#include "forms/label.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "forms/area.h"
#include "forms/menu.h"

namespace tintora {

Label::Label(std::string name, int left, int top, int width, int height, std::string caption)
    : Control(std::move(name), left, top, width, height) {
  if (!caption.empty()) SetCaption(std::move(caption));  // without one there is nothing to lay out
}

void Label::SetCaption(std::string caption) {
  Layout(CaptionText(caption), access_color_);
  caption_ = std::move(caption);
}

void Label::SetCaption(const FixedCaption& caption) {
  if (access_color_ < 0 && caption.LaidOutFor(width(), height())) {
    Layout(std::u32string(), access_color_);  // nothing of its own, then the fixed one
    fixed_ = &caption;
    caption_.clear();
    return;
  }
  std::string utf8(caption.caption());
  Layout(std::u32string(caption.text()), access_color_);
  caption_ = std::move(utf8);
}

void Label::SetAccessLetterColor(int color) {
  if (!IsColorNumber(color)) throw FormsError(kErrInvalidPropertyValue);
  std::string caption(Caption());
  Layout(CaptionText(caption), color);
  caption_ = std::move(caption);
}

void Label::Layout(std::u32string text, int access_color) {
  if (text.empty()) {  // nothing to lay out: most labels are made so, captioned at load
    text_.clear();
    lines_.clear();
    fixed_ = nullptr;
    access_color_ = access_color;
    access_line_ = access_col_ = -1;
    return;
  }
  std::size_t marked = std::u32string::npos;
  if (access_color >= 0) {
    marked = text.find(U'&');
    text = MenuText(text);
  }
  std::vector<CaptionLine> lines = LayoutCaption(text, width(), height());
  int access_line = -1, access_col = -1;
  for (std::size_t line = 0; marked != std::u32string::npos && line < lines.size(); ++line) {
    if (marked >= lines[line].start && marked < lines[line].start + lines[line].size) {
      access_line = static_cast<int>(line);
      access_col = static_cast<int>(marked - lines[line].start);
      break;
    }
  }
  text_ = std::move(text);
  lines_ = std::move(lines);
  fixed_ = nullptr;
  access_color_ = access_color;
  access_line_ = access_line;
  access_col_ = access_col;
}

void Label::Paint(Screen& screen, const Theme&, int col, int row, bool) const {
  screen.Fill(col, row, width(), height(), U' ', ForeColor(), BackColor());
  const std::u32string_view text = fixed_ ? fixed_->text() : std::u32string_view(text_);
  const std::size_t count = fixed_ ? fixed_->line_count() : lines_.size();
  for (size_t i = 0; i < count; ++i) {
    const CaptionLine line = fixed_ ? fixed_->line(i) : lines_[i];
    screen.Write(col, row + static_cast<int>(i), text.substr(line.start, line.size), ForeColor(),
                 BackColor());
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
