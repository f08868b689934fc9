#include "terminal/tty_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>
#include <vector>

#include "terminal/display_choice.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"

namespace tintora {
namespace {

using std::chrono::milliseconds;

// The question for palette color 15, which a terminal that shows 16 colors answers with its
// value, and then the device attributes request, which every terminal answers: its answer says
// that no palette answer is coming.
constexpr std::string_view kAskPalette = "\x1b]4;15;?\x07\x1b[c";

constexpr int kMinCols = Screen::kCols;
constexpr int kMinRows = Screen::kRows - 1;  // with 24 rows the screen's last row is left out

constexpr const char kNotATerminal[] = "tintora: Ein- und Ausgabe müssen ein Terminal sein.";
constexpr const char kNoCursorControl[] =
    "tintora: braucht ein Terminal mit Cursor-Steuerung (TERM ist nicht gesetzt oder \"dumb\").";
constexpr const char kNoSetUp[] = "tintora: das Terminal lässt sich nicht einrichten.";
constexpr const char kInputFailed[] =
    "tintora: die Eingaben des Terminals lassen sich nicht lesen.";

bool g_instance = false;

// The terminal's name for an error line, without anything that a terminal would act on.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0' && out.size() < 40; ++p) {
    out += (*p >= 0x20 && *p < 0x7f) ? *p : '?';
  }
  return out;
}

// Why a terminal that cannot address the cursor is refused, from what reading its entry found.
std::string NoCursorControl(const char* term, const TerminfoEntry& entry) {
  // status 0: no entry, or one too generic for full-screen use; 1: a printing terminal.
  const std::string why = entry.found() || entry.status() == 1 ? "kann den Cursor nicht setzen"
                          : entry.status() == 0 ? "ist unbekannt oder kann den Cursor nicht setzen"
                                                : "hat keine terminfo-Beschreibung";
  return "tintora: braucht ein Terminal mit Cursor-Steuerung (\"" + Printable(term) + "\" " + why +
         ").";
}

TerminalEnvironment Environment(const char* term) {
  const char* colorterm = std::getenv("COLORTERM");
  return TerminalEnvironment{term, colorterm != nullptr ? colorterm : "", nl_langinfo(CODESET)};
}

}  // namespace

TtyTerminal::TtyTerminal(const TerminalSetting& setting)
    : input_(*this, STDIN_FILENO, setting.keys) {}

std::unique_ptr<TtyTerminal> TtyTerminal::Create(std::string& error) {
  if (g_instance) {
    error = "tintora: das Terminal wird schon benutzt.";
    return nullptr;
  }
  TerminalSetting setting;
  if (!ReadTerminalSetting(setting, error)) return nullptr;
  g_instance = true;
  std::unique_ptr<TtyTerminal> terminal(new TtyTerminal(setting));
  if (!terminal->SetUp(setting)) {
    error = kNoSetUp;
    return nullptr;
  }
  return terminal;
}

// The terminal's description is read before anything is written.
bool ReadTerminalSetting(TerminalSetting& setting, std::string& error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = kNotATerminal;
    return false;
  }
  setting.term = std::getenv("TERM");
  if (setting.term == nullptr || *setting.term == '\0' || std::strcmp(setting.term, "dumb") == 0) {
    error = kNoCursorControl;
    return false;
  }
  auto entry = std::make_shared<const TerminfoEntry>(setting.term);
  TerminalDescription description;
  if (entry->found()) description = entry->Describe();
  if (description.cup.empty()) {
    error = NoCursorControl(setting.term, *entry);
    return false;
  }
  setting.entry = entry;
  setting.choice = ChooseDisplay(description, Environment(setting.term));
  setting.leave = LeaveBytesFor(description);
  setting.keys = ReadEntryKeys();
  return true;
}

// Every terminal mode of the start, in one place.
bool TtyTerminal::SetUp(const TerminalSetting& setting) {
  SetResetBytes(setting.leave.reset);
  if (!InstallSignalHandlers(signals_)) return false;

  termios shell{};  // the shell's modes, given back on every way out
  if (tcgetattr(STDIN_FILENO, &shell) != 0) return false;
  SaveShellModes(shell);
  // Raw input: keys are decoded from the bytes by our own decoder.
  program_modes_ = ProgramModes(shell);

  const DisplayChoice& choice = setting.choice;
  entry_ = setting.entry;
  display_ = std::make_unique<Display>(STDOUT_FILENO, choice.strings, choice.setting);
  leave_ = setting.leave;
  if (choice.ask_palette) input_.Asked();
  // A terminal that refuses the modes (to a process in an orphaned background group) is
  // refused; nothing was set or written.
  return TakeTerminal(choice.ask_palette ? kAskPalette : std::string_view());
}

TtyTerminal::~TtyTerminal() {
  Restore();
  display_.reset();
  RemoveSignalHandlers();
  g_instance = false;
}

RestoreLevel TtyTerminal::UndoneIn(TtyState state) {
  switch (state) {
    case TtyState::kProgram:
      return RestoreLevel::kAll;
    case TtyState::kReport:
      return RestoreLevel::kModes;
    case TtyState::kShell:
      break;
  }
  return RestoreLevel::kNothing;
}

// The one change of who has the terminal, and of what a signal's restore undoes: while the
// terminal changes, what either state has in force, so that a signal in between undoes a little
// more than needed, never less, and no signal is held back while the terminal is slow to take
// the bytes. False where the terminal refused the modes; nothing changed then.
bool TtyTerminal::Become(TtyState next, std::string_view query) {
  SetRestoreLevel(std::max(UndoneIn(state_), UndoneIn(next)));
  bool done = true;
  switch (next) {
    case TtyState::kProgram:
      done = tcsetattr(STDIN_FILENO, TCSANOW, &program_modes_) == 0;
      if (done) display_->Enter(ModesOn() + std::string(query));
      break;
    case TtyState::kReport: {
      const termios modes = ReportModes(ShellModes());
      done = tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
      break;
    }
    case TtyState::kShell:
      if (state_ == TtyState::kProgram) {
        display_->Leave(leave_.before);
        WriteAll(STDOUT_FILENO, ModesOff() + leave_.after);
      }
      if (UndoneIn(state_) != RestoreLevel::kNothing) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &ShellModes());
      }
      break;
  }
  if (done) state_ = next;
  SetRestoreLevel(UndoneIn(state_));
  return done;
}

// Takes the terminal (at the start and again after a stop): the program's modes, and
// everything drawn anew. query: sent with the modes.
bool TtyTerminal::TakeTerminal(std::string_view query) {
  if (!Become(TtyState::kProgram, query)) return false;
  Reframe();
  return true;
}

// After a new size or a stop the terminal's content is unknown: take the size, draw everything
// again, and tell the facility.
void TtyTerminal::Reframe() {
  AdoptSize();
  display_->Invalidate();
  if (presented_ != nullptr) {
    Draw(*presented_);
  } else if (TooSmall()) {
    DrawTooSmall();
  }
  input_.Push(ResizeEvent{size_.cols, size_.rows});
}

void TtyTerminal::Restore() {
  if (state_ == TtyState::kProgram) Become(TtyState::kShell);
}

void TtyTerminal::ReportAndWait(const std::string& text) {
  Restore();
  std::string out = text;
  if (out.empty() || out.back() != '\n') out += '\n';
  std::fflush(stdout);  // NOLINT(cert-err33-c): stdio's leftovers; the report follows anyway
  WriteAll(STDOUT_FILENO, out);
  if (!input_.open()) return;
  if (Become(TtyState::kReport)) {
    pollfd key{STDIN_FILENO, POLLIN, 0};  // also where the terminal was left non-blocking
    while (poll(&key, 1, -1) < 0 && errno == EINTR) {
    }
    char bytes[64];  // a key's whole sequence comes in one read, so none of it reaches the shell
    while (read(STDIN_FILENO, bytes, sizeof bytes) < 0 && errno == EINTR) {
    }
    Become(TtyState::kShell);
  }
}

// A stop: hand the terminal back, stop as SIGTSTP's default action does, and take it again.
// Ctrl+Z stops the whole process group, as the terminal's own Ctrl+Z does, so that a shell
// without job control between us and the user's shell stops too and the user's shell sees a
// stopped job; a stop sent to us alone stops only us. Where no shell could continue the group
// (it is orphaned), the kernel discards the stop, and we take the terminal again at once.
void TtyTerminal::Suspend(bool whole_group) {
  Become(TtyState::kShell);
  struct sigaction default_action {};
  struct sigaction ours {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGTSTP, &default_action, &ours);
  sigset_t tstp;
  sigset_t old_mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, &old_mask);
  // Stops here until the shell continues us, or goes on at once where the stop was discarded.
  // NOLINTNEXTLINE(cert-err33-c): where no stop comes, the program simply goes on
  if (!whole_group || kill(0, SIGTSTP) != 0) raise(SIGTSTP);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  ForgetStopAndContinue();
  // The shell's modes may have changed meanwhile; those are the ones to give back later.
  termios shell{};
  if (tcgetattr(STDIN_FILENO, &shell) == 0) SaveShellModes(shell);
  if (!TakeTerminal()) TerminalGone();
}

// --- Events ----------------------------------------------------------------------------------

void TtyTerminal::ServiceSignals() {
  const SignalWork work = TakeSignalWork();
  const bool shown = state_ == TtyState::kProgram;
  if (work.stop_asked && shown && signals_.can_suspend) Suspend(false);
  // Stopped and continued from outside: the shell may have changed the modes and the screen.
  if (work.continued && shown && !TakeTerminal()) TerminalGone();
  if (work.resized && shown) Reframe();
}

std::optional<Event> TtyTerminal::Next(milliseconds timeout) { return input_.Next(timeout); }

bool TtyTerminal::InputWaiting() { return input_.InputWaiting(); }

void TtyTerminal::InputEnded() { TerminalGone(); }

// Leaves as a hangup does, even where hangups are ignored, since nothing can reach the program
// any more, or nothing it shows reaches the user.
void TtyTerminal::TerminalGone() {
  // NOLINTNEXTLINE(cert-err33-c): EndAsHangup below ends the program either way
  if (signals_.hangup_handled) raise(SIGHUP);
  EndAsHangup();
}

void TtyTerminal::InputFailed() {
  Restore();
  WriteAll(STDERR_FILENO, std::string(kInputFailed) + "\n");
  std::exit(1);
}

void TtyTerminal::PaletteAnswered() {
  display_->ShowSixteenColors();
  if (state_ == TtyState::kProgram && presented_ != nullptr) Draw(*presented_);
}

bool TtyTerminal::Accept(const Event& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    if (key->key == Key::kChar && key->ch == U'z' && key->ctrl && !key->alt) {
      if (signals_.can_suspend && state_ == TtyState::kProgram) Suspend(true);
      return false;
    }
  }
  // While the screen is not shown, keys and clicks would act on something the user cannot see.
  if (TooSmall() && !std::holds_alternative<ResizeEvent>(event)) return false;
  return true;
}

// --- Output ----------------------------------------------------------------------------------

void TtyTerminal::AdoptSize() {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    size_ = TerminalSize{window.ws_col, window.ws_row};
  }
  display_->SetRows(DrawnSize(size_.rows, Screen::kRows));
}

bool TtyTerminal::TooSmall() const { return size_.cols < kMinCols || size_.rows < kMinRows; }

void TtyTerminal::Present(const Screen& screen) {
  if (state_ != TtyState::kProgram) return;
  presented_ = &screen;
  Draw(screen);
}

void TtyTerminal::Draw(const Screen& screen) {
  if (TooSmall()) {
    DrawTooSmall();
  } else if (!display_->Draw(screen)) {
    TerminalGone();
  }
}

void TtyTerminal::DrawTooSmall() {
  const std::string text = "Tintora braucht ein Terminal von mindestens " +
                           std::to_string(kMinCols) + " x " + std::to_string(kMinRows) +
                           " Zeichen (jetzt " + std::to_string(size_.cols) + " x " +
                           std::to_string(size_.rows) + ").";
  // At the top left, broken between words where the terminal is narrower than the line.
  std::vector<std::string> text_rows;
  const int rows = DrawnSize(size_.rows, Screen::kRows);
  const std::size_t width = static_cast<std::size_t>(std::max(size_.cols, 1));
  std::size_t begin = 0;
  while (static_cast<int>(text_rows.size()) < rows && begin < text.size()) {
    std::size_t end = std::min(text.size(), begin + width);
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > begin) end = blank;
    }
    text_rows.push_back(text.substr(begin, end - begin));
    begin = end;
    while (begin < text.size() && text[begin] == ' ') ++begin;
  }
  if (!display_->DrawText(text_rows)) TerminalGone();
}

}  // namespace tintora
