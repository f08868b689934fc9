// A frame: a single-line box with its caption in the top edge, drawn behind other controls.
#pragma once

#include <string>

#include "forms/control.h"

namespace tintora {

class Frame : public Control {
 public:
  Frame(std::string name, int left, int top, int width, int height, std::string caption);
  const std::string& Caption() const { return caption_; }
  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;

 private:
  std::string caption_;
};

}  // namespace tintora
