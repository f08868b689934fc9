// The real terminal behind the Terminal seam: curses for output, our own decoder for input.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_decoder.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/update_encoder.h"

namespace tintora {

// Only one may exist at a time: it owns the process's terminal and its signal handlers.
class CursesTerminal : public Terminal {
 public:
  // Checks that standard input and output are a terminal that can address the cursor, then sets it
  // up. On failure nothing has been written to standard output, the result is empty and error holds
  // one German line (without line end) for standard error. Call setlocale(LC_ALL, "") first.
  static std::unique_ptr<CursesTerminal> Create(std::string& error);

  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // A negative timeout waits without limit.
  std::optional<Event> Next(std::chrono::milliseconds timeout) override;
  bool InputWaiting() override;
  void Present(const Screen& screen) override;
  void Restore() override;
  void ReportAndWait(const std::string& text) override;

 private:
  struct Style;
  class Styles;
  using Clock = std::chrono::steady_clock;
  struct TerminalSize {
    int cols = Screen::kCols;
    int rows = Screen::kRows;
  };

  CursesTerminal();
  bool SetUp(const char* term);
  void EnterProgramModes();
  void LeaveProgramModes();
  void Suspend();
  void ServiceSignals();
  void ReadInput();
  void TakeDecoded();
  void AdoptSize();
  void Reframe();
  void Draw(const Screen& screen);
  void DrawTooSmall();
  bool DrawEncoded(const Screen& screen, bool all);
  void ChooseEncoder();
  bool TooSmall() const;

  bool active_ = false;      // curses is on and the program's modes are in force
  bool input_open_ = true;   // false once the terminal stopped delivering input
  bool can_suspend_ = true;  // false when SIGTSTP was ignored at the start (no job control)
  bool caret_shown_ = false;
  bool showing_too_small_ = false;
  bool utf8_ = false;
  TerminalSize size_;
  InputDecoder decoder_;
  Clock::time_point esc_deadline_;
  std::deque<Event> queue_;
  std::unique_ptr<Styles> styles_;
  // Where the terminal takes the usual ANSI sequences (16 colors, UTF-8), updates are encoded
  // by us and sent in one write: tighter than curses' refresh. Elsewhere curses draws.
  std::unique_ptr<UpdateEncoder> encoder_;
  bool encoder_drew_ = false;         // curses' idea of the screen is stale
  std::optional<Screen> last_shown_;  // what the encoder sent last
  // Whether a character can be shown, for the ranges the screens use: 0 not asked, 1 yes, 2 no.
  std::vector<std::uint8_t> showable_ = std::vector<std::uint8_t>(0x2600);
  std::optional<Screen> last_;     // the screen last presented
  bool last_on_terminal_ = false;  // the terminal shows last_ as it is; false: draw every cell
  std::optional<MouseEvent> last_press_;
  Clock::time_point last_press_time_;
};

}  // namespace tintora
