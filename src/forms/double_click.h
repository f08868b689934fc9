// Tells a double click from two clicks: a press on the same cell as the press before it, within
// the double-click time. The clock is given, so the rule can be tested without waiting.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "base/event.h"

namespace tintora {

class DoubleClick {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  static constexpr std::chrono::milliseconds kTime{400};

  explicit DoubleClick(Now now) : now_(std::move(now)) {}

  // Whether the event is a press that completes a double click; a third press starts anew.
  bool Completes(const MouseEvent& event);

 private:
  Now now_;
  std::optional<MouseEvent> last_press_;
  Clock::time_point last_press_time_;
};

}  // namespace tintora
