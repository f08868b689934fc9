#include "support/scripted_terminal.h"

namespace tintora {

void ScriptedTerminal::Click(int col, int row, std::chrono::milliseconds after) {
  Mouse(MouseAction::kPress, col, row, after);
  Mouse(MouseAction::kRelease, col, row, std::chrono::milliseconds(0));
}

std::optional<Event> ScriptedTerminal::Next(std::chrono::milliseconds) {
  while (!script_.empty()) {
    auto item = std::move(script_.front());
    script_.pop_front();
    if (auto* probe = std::get_if<std::function<void()>>(&item)) {
      (*probe)();
      continue;
    }
    const Timed& timed = std::get<Timed>(item);
    now_ += timed.after;
    return timed.event;
  }
  throw Exhausted{};
}

void ScriptedTerminal::ReportAndWait(const std::string& text) {
  report_ = text;
  // The report waits for one key; a script that has none left simply ends here.
  if (!script_.empty() && std::holds_alternative<Timed>(script_.front())) script_.pop_front();
}

}  // namespace tintora
