/*
 * Compares each press with the one remembered before it.
 */
#include "forms/double_click.h"

namespace tintora {

bool DoubleClick::Completes(const MouseEvent& event, Clock::time_point now) {
  if (event.action != MouseAction::kPress) return false;
  // A press exactly 400 ms later still counts; at 401 ms it becomes the new first press.
  if (last_press_ && last_press_->col == event.col && last_press_->row == event.row &&
      now - last_press_time_ <= kTime) {
    last_press_.reset();
    return true;
  }
  last_press_ = event;
  last_press_time_ = now;
  return false;
}

}  // namespace tintora
