#include "forms/double_click.h"

namespace tintora {

void DoubleClick::Mark(MouseEvent& event) {
  if (event.action != MouseAction::kPress) return;
  if (event.double_click) {  // already known as one where the event came from
    last_press_.reset();
    return;
  }
  const Clock::time_point now = now_();
  if (last_press_ && last_press_->col == event.col && last_press_->row == event.row &&
      now - last_press_time_ <= kTime) {
    event.double_click = true;
    last_press_.reset();
  } else {
    last_press_ = event;
    last_press_time_ = now;
  }
}

}  // namespace tintora
