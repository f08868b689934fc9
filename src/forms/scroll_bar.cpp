/*
 * Keeps a value between two limits and lets arrows, track clicks, thumb drags and keys change it.
 * User steps go through MoveBy, which limits them, and every change ends in SetValue, which stores
 * the value and runs Change. Paint and OnMouse compute the thumb's cell with the same formula, so
 * the cell drawn is the cell that can be grabbed; ValueAtCell goes the other way, from cell to
 * value.
 */
#include "forms/scroll_bar.h"

#include <algorithm>

#include "base/errors.h"

namespace tintora {

ScrollBar::ScrollBar(std::string name, int left, int top, int width, int height, int min, int max,
                     int small_change, int large_change, int value)
    : Control(std::move(name), left, top, width, height),
      min_(min),
      max_(max),
      small_(small_change),
      large_(large_change),
      value_(value) {}

void ScrollBar::SetValue(int value) {
  if (value == value_) return;
  if (value < min_ || value > max_) throw FormsError(kErrInvalidPropertyValue);
  value_ = value;
  RunHandler(on_change, "Change");
}

// Limiting the target first means that SetValue does not throw, and a step at the end of the range
// runs no Change.
void ScrollBar::MoveBy(int delta) {
  int target = std::clamp(value_ + delta, min_, max_);
  if (target != value_) SetValue(target);
}

int ScrollBar::ValueAtCell(int col) const {
  int track = width() - 2;
  int span = max_ - min_;
  // A track of one cell would make the divisor below zero.
  if (track <= 1 || span <= 0) return min_;
  int cell = std::clamp(col - 1, 0, track - 1);
  // One cell per value when the bar is as wide as its range; otherwise spread evenly.
  return min_ + (cell * span + (track - 1) / 2) / (track - 1);
}

void ScrollBar::Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const {
  const ColorPair arrow = focused ? theme.bar_arrow_focus : theme.bar_arrow;
  const ColorPair thumb = focused ? theme.bar_thumb_focus : theme.bar_thumb;
  screen.Fill(col, row, width(), height(), U'▒', theme.bar_track.fore, theme.bar_track.back);
  for (int r = row; r < row + height(); ++r) {
    screen.Set(col, r, Cell{U'◄', arrow.fore, arrow.back});
    if (width() > 1) screen.Set(col + width() - 1, r, Cell{U'►', arrow.fore, arrow.back});
  }
  int track = width() - 2;
  int span = max_ - min_;
  if (track < 1) return;
  // The reverse of ValueAtCell: for width 12 and range 0 to 100, value 44 gives (44 * 9 + 50) /
  // 100 = cell 4.
  int cell = span <= 0 ? 0 : ((value_ - min_) * (track - 1) + span / 2) / span;
  screen.Fill(col + 1 + cell, row, 1, height(), U'█', thumb.fore, thumb.back);
}

void ScrollBar::OnMouse(const ControlMouseEvent& event) {
  int track = width() - 2;
  int span = max_ - min_;
  int thumb = span <= 0 ? 0 : ((value_ - min_) * (track - 1) + span / 2) / span;
  switch (event.action) {
    case MouseAction::kPress:
      dragging_ = false;
      if (event.col <= 0) {
        MoveBy(-small_);
      } else if (event.col >= width() - 1) {
        MoveBy(small_);
      } else if (event.col - 1 == thumb) {
        dragging_ = true;
      } else {
        // A track click pages toward the clicked value, never past it.
        int target = ValueAtCell(event.col);
        // From value 10 with a large change of 20, a click at 44 moves to 30, and a click at 15
        // moves only to 15.
        if (target < value_) {
          MoveBy(std::max(-large_, target - value_));
        } else {
          MoveBy(std::min(large_, target - value_));
        }
      }
      break;
    case MouseAction::kDrag:
      // Only a press on the thumb starts a drag. Columns beyond the track are limited by
      // ValueAtCell, so the value stops at an end.
      if (dragging_) {
        int target = ValueAtCell(event.col);
        if (target != value_) SetValue(target);
      }
      break;
    case MouseAction::kRelease:
      dragging_ = false;
      break;
    default:  // motion and the wheel change nothing here
      break;
  }
}

bool ScrollBar::OnKey(const KeyEvent& key) {
  // Keys with Alt or Ctrl are left to the caller; the handled keys count as taken even when the
  // value is already at its limit.
  if (key.alt || key.ctrl) return false;
  switch (key.key) {
    case Key::kLeft:
    case Key::kUp:
      MoveBy(-small_);
      return true;
    case Key::kRight:
    case Key::kDown:
      MoveBy(small_);
      return true;
    case Key::kPgUp:
      MoveBy(-large_);
      return true;
    case Key::kPgDn:
      MoveBy(large_);
      return true;
    case Key::kHome:
      if (value_ != min_) SetValue(min_);
      return true;
    case Key::kEnd:
      if (value_ != max_) SetValue(max_);
      return true;
    default:
      return false;
  }
}

}  // namespace tintora
