// The place and colors that forms and controls have in common.
#pragma once

#include <cstdint>

#include "base/rect.h"

namespace tintora {

// A form's place is in screen cells, a control's relative to its form's client area; both are
// fixed when the form or control is made. Colors are PC color numbers 0-15.
class Area {
 public:
  explicit Area(Rect place) : place_(place) {}

  const Rect& place() const { return place_; }
  int left() const { return place_.left; }
  int top() const { return place_.top; }
  int width() const { return place_.width; }
  int height() const { return place_.height; }
  bool Contains(int col, int row) const { return place_.Contains(col, row); }

  std::uint8_t ForeColor() const { return fore_; }
  std::uint8_t BackColor() const { return back_; }
  void SetForeColor(int color);  // error 380 outside 0-15
  void SetBackColor(int color);

 protected:
  ~Area() = default;

 private:
  Rect place_;
  std::uint8_t fore_ = 0;  // black on light gray
  std::uint8_t back_ = 7;
};

}  // namespace tintora
