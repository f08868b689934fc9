// A label: a caption laid out in its rectangle, and a Click handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/caption_layout.h"
#include "forms/control.h"

namespace tintora {

class Label : public Control {
 public:
  Label(std::string name, int left, int top, int width, int height, std::string caption = {});

  std::string_view Caption() const { return fixed_ ? fixed_->caption() : caption_; }
  // Either takes the caption in full or, where memory runs out, keeps the old one.
  void SetCaption(std::string caption);
  // The same for a caption of fixed text, which the compiler has decoded. One laid out for this
  // label's size is shown as it is, kept by reference: a constant that outlives the label.
  void SetCaption(const FixedCaption& caption);
  // From now on "&" in the caption marks the next letter as its access letter, as in the menus:
  // the "&" is not shown and the letter shows in this color (error 380 outside 0-15).
  void SetAccessLetterColor(int color);

  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;
  void OnMouse(const ControlMouseEvent& event) override;
  void Click();  // runs on_click

  std::function<void()> on_click;

 private:
  // Lays a caption's text (as CaptionText gives it) out and takes the layout on only once it is
  // complete.
  void Layout(std::u32string text, int access_color);

  std::string caption_;                     // UTF-8
  std::u32string text_;                     // as CaptionText gives it, access marks taken out
  std::vector<CaptionLine> lines_;          // as laid out: parts of text_
  const FixedCaption* fixed_ = nullptr;     // shown instead of the three above where not null
  int access_color_ = -1;                   // -1: "&" is shown as it is
  int access_line_ = -1, access_col_ = -1;  // where the access letter stands
};

}  // namespace tintora
