// Tells a double click from two clicks: a press on the same cell as the press before it, within
// the double-click time. Each press comes with its time, so the rule can be tested without
// waiting.
#pragma once

#include <chrono>
#include <optional>

#include "base/event.h"

namespace tintora {

class DoubleClick {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kTime{400};

  // Whether the event, come at `now`, is a press that completes a double click; a third press
  // starts anew.
  bool Completes(const MouseEvent& event, Clock::time_point now);

 private:
  std::optional<MouseEvent> last_press_;
  Clock::time_point last_press_time_;
};

}  // namespace tintora
