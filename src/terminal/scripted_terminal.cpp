#include "terminal/scripted_terminal.h"

namespace tintora {

void ScriptedTerminal::Click(int col, int row, bool double_click) {
  Mouse(MouseAction::kPress, col, row, double_click);
  Mouse(MouseAction::kRelease, col, row);
}

std::optional<Event> ScriptedTerminal::Next(std::chrono::milliseconds) {
  while (!script_.empty()) {
    auto item = std::move(script_.front());
    script_.pop_front();
    if (auto* probe = std::get_if<std::function<void()>>(&item)) {
      (*probe)();
      continue;
    }
    now_ += std::chrono::seconds(1);
    return std::get<Event>(item);
  }
  throw Exhausted{};
}

void ScriptedTerminal::ReportAndWait(const std::string& text) {
  report_ = text;
  // The report waits for one key; a script that has none left simply ends here.
  if (!script_.empty() && std::holds_alternative<Event>(script_.front())) script_.pop_front();
}

}  // namespace tintora
