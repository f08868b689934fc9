// A rectangle of cells.
#pragma once

namespace tintora {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;

  bool Contains(int col, int row) const {
    return col >= left && col < left + width && row >= top && row < top + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace tintora
