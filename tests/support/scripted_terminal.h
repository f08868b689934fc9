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

  // Events come a second apart on the terminal's clock, so that scripted presses are never a
  // double click by chance; kSoon is soon enough for one.
  static constexpr std::chrono::milliseconds kApart{1000};
  static constexpr std::chrono::milliseconds kSoon{100};

  // An event that comes `after` the one before it.
  void Push(const Event& event, std::chrono::milliseconds after = kApart) {
    script_.emplace_back(Timed{event, after});
  }
  void Key(Key key, bool shift = false, bool ctrl = false, bool alt = false) {
    Push(MakeKey(key, shift, ctrl, alt));
  }
  void Char(char32_t ch, bool alt = false, bool ctrl = false) { Push(MakeChar(ch, alt, ctrl)); }
  void Type(std::u32string_view text) {
    for (char32_t ch : text) Char(ch);
  }
  // A press `after` the event before it and at once a release, on one cell.
  void Click(int col, int row, std::chrono::milliseconds after = kApart);
  // Two clicks on one cell, the second soon after the first.
  void DoubleClick(int col, int row) {
    Click(col, row);
    Click(col, row, kSoon);
  }
  void Mouse(MouseAction action, int col, int row, std::chrono::milliseconds after = kApart) {
    Push(MouseEvent{col, row, action}, after);
  }
  // Runs a check when the facility asks for the event after all that came before it; the
  // presented screen is then up to date.
  void Then(std::function<void()> probe) { script_.emplace_back(std::move(probe)); }
  bool Empty() const { return script_.empty(); }

  std::optional<Event> Next(std::chrono::milliseconds timeout) override;
  // A clock of its own that moves as the events come; a test may give the facility its own.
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
  struct Timed {
    Event event;
    std::chrono::milliseconds after;
  };
  std::deque<std::variant<Timed, std::function<void()>>> script_;
  Screen screen_;
  int presents_ = 0;
  int restores_ = 0;
  std::string report_;
  std::chrono::steady_clock::time_point now_;
};

}  // namespace tintora
