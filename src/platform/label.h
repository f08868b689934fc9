// A label: a caption laid out in its rectangle, and a Click handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/control.h"

namespace tintora {

class Label : public Control {
 public:
  Label(std::string name, int left, int top, int width, int height, std::string caption = {});

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  void Paint(Screen& screen, int col, int row, bool focused) const override;
  void OnMouse(const MouseEvent& event) override;
  void Click();  // runs on_click

  std::function<void()> on_click;

 private:
  std::string caption_;  // UTF-8
  std::vector<std::u32string> lines_;
};

}  // namespace tintora
