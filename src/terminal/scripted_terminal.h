// A terminal for tests: it feeds a script of events and keeps what was presented.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "terminal/terminal.h"

namespace tintora {

class ScriptedTerminal : public Terminal {
 public:
  // Thrown by Next() when the script has run out, to leave every loop of the facility.
  struct Exhausted {};

  void Push(const Event& event) { script_.emplace_back(event); }
  void Key(Key key, bool shift = false, bool ctrl = false, bool alt = false) {
    Push(MakeKey(key, shift, ctrl, alt));
  }
  void Char(char32_t ch, bool alt = false, bool ctrl = false) { Push(MakeChar(ch, alt, ctrl)); }
  void Type(std::u32string_view text) {
    for (char32_t ch : text) Char(ch);
  }
  // A press and a release on one cell.
  void Click(int col, int row, bool double_click = false);
  void Mouse(MouseAction action, int col, int row, bool double_click = false) {
    Push(MouseEvent{col, row, action, double_click});
  }
  // Runs a check when the facility asks for the event after all that came before it; the
  // presented screen is then up to date.
  void Then(std::function<void()> probe) { script_.emplace_back(std::move(probe)); }
  bool Empty() const { return script_.empty(); }

  std::optional<Event> Next(std::chrono::milliseconds timeout) override;
  // A clock of its own that moves a second with every event, so that scripted presses are never
  // a double click by chance; a test that times clicks gives the facility its own clock.
  std::chrono::steady_clock::time_point Now() override { return now_; }
  void Present(const Screen& screen) override {
    screen_ = screen;
    ++presents_;
  }
  void Restore() override { ++restores_; }
  void ReportAndWait(const std::string& text) override;

  const Screen& screen() const { return screen_; }
  int presents() const { return presents_; }
  int restores() const { return restores_; }
  const std::string& report() const { return report_; }

 private:
  std::deque<std::variant<Event, std::function<void()>>> script_;
  Screen screen_;
  int presents_ = 0;
  int restores_ = 0;
  std::string report_;
  std::chrono::steady_clock::time_point now_;
};

}  // namespace tintora
