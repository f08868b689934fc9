// The real terminal behind the Terminal seam: set up from its terminfo entry, drawn by the
// display, read by our own input loop and decoder.
#pragma once

#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"
#include "terminal/display.h"
#include "terminal/display_choice.h"
#include "terminal/input_loop.h"
#include "terminal/terminal.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"

namespace tintora {

// What the terminal's set-up learns from its terminfo entry and the locale before anything is
// written.
struct TerminalSetting {
  const char* term = nullptr;  // TERM
  // The entry stays read while the terminal is used: padding asks it for the line's speed.
  std::shared_ptr<const TerminfoEntry> entry;
  DisplayChoice choice;
  LeaveBytes leave;
  std::vector<EntryKey> keys;  // the keys its entry names
};

// The set-up's checks: standard input and output are a terminal that can address the cursor.
// False with one German line in `error` where they are not; nothing is written then.
bool ReadTerminalSetting(TerminalSetting& setting, std::string& error);

// Only one may exist at a time: it owns the process's terminal and its signal handlers.
class TtyTerminal : public Terminal, private InputLoop::Owner {
 public:
  // Checks that standard input and output are a terminal that can address the cursor, then sets it
  // up. On failure nothing has been written to standard output, the result is empty and error holds
  // one German line (without line end) for standard error. Call setlocale(LC_CTYPE, "") first.
  static std::unique_ptr<TtyTerminal> Create(std::string& error);

  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  // A negative timeout waits without limit.
  std::optional<Event> Next(std::chrono::milliseconds timeout) override;
  // The one clock, the terminal's: the input loop measures its delays by it too.
  std::chrono::steady_clock::time_point Now() override { return Terminal::Now(); }
  bool InputWaiting() override;
  void Present(const Screen& screen) override;
  void Restore() override;
  void ReportAndWait(const std::string& text) override;

 private:
  struct TerminalSize {
    int cols = Screen::kCols;
    int rows = Screen::kRows;
  };
  // Who has the terminal: the shell (before the start, at the end, and during a stop, after
  // which the program takes it again), the program (its modes and screen), or the error report
  // (waiting for its key in the shell's screen).
  enum class TtyState { kShell, kProgram, kReport };

  explicit TtyTerminal(const TerminalSetting& setting);
  // False when it cannot.
  bool SetUp(const TerminalSetting& setting);
  // What a signal's restore undoes while the terminal is in the state.
  static RestoreLevel UndoneIn(TtyState state);
  bool Become(TtyState next, std::string_view query = {});
  bool TakeTerminal(std::string_view query = {});
  void Suspend(bool whole_group);
  void ServiceSignals() override;
  bool Accept(const Event& event) override;
  void InputEnded() override;
  [[noreturn]] void TerminalGone();
  [[noreturn]] void InputFailed() override;
  void PaletteAnswered() override;
  void AdoptSize();
  void Reframe();
  void Draw(const Screen& screen);
  void DrawTooSmall();
  bool TooSmall() const;

  TtyState state_ = TtyState::kShell;
  SignalSetUp signals_;  // what the signal handlers found at the start
  TerminalSize size_;
  std::shared_ptr<const TerminfoEntry> entry_;
  termios program_modes_{};           // the raw input modes of the program
  LeaveBytes leave_;                  // what the terminal is sent around giving it back
  std::unique_ptr<Display> display_;  // it keeps what the terminal shows
  InputLoop input_;
  // The screen last presented, drawn again where the terminal lost it (a new size, a stop); the
  // presenter's own, held until the next Present.
  const Screen* presented_ = nullptr;
};

}  // namespace tintora
