// A horizontal scroll bar: an arrow at each end and one track cell per value.
#pragma once

#include <functional>
#include <string>

#include "forms/control.h"

namespace tintora {

class ScrollBar : public Control {
 public:
  ScrollBar(std::string name, int left, int top, int width, int height, int min, int max,
            int small_change, int large_change, int value);

  int Value() const { return value_; }
  // Equal to the present value: nothing. Outside Min..Max: error 380. Else stores the value and
  // runs Change inside the call.
  void SetValue(int value);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int SmallChange() const { return small_; }

  bool Focusable() const override { return true; }
  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;
  void OnMouse(const ControlMouseEvent& event) override;
  bool OnKey(const KeyEvent& key) override;

  std::function<void()> on_change;

 private:
  void MoveBy(int delta);          // a user's step, limited to Min..Max
  int ValueAtCell(int col) const;  // the value of a track cell (col relative to the bar)
  int min_, max_, small_, large_, value_;
  bool dragging_ = false;
};

}  // namespace tintora
