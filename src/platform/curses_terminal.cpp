#include "platform/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/glyphs.h"

// The only place that sees curses. term.h defines a macro for every terminfo capability name
// (lines, columns, bell ...), so names like those are not used as identifiers below.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace tintora {
namespace {

using std::chrono::milliseconds;

// Mouse reporting of xterm and the terminals that follow it; switched off in the reverse order.
// Curses is not asked for the mouse: it would switch on less and leave button-event mode behind.
constexpr std::string_view kMouseOn =
    "\x1b[?1000h"   // report button presses and releases
    "\x1b[?1002h"   // and motion while a button is held (drag)
    "\x1b[?1003h"   // and any pointer motion, where the terminal reports it
    "\x1b[?1006h";  // in the SGR form: decimal coordinates, a release names its button
constexpr std::string_view kMouseOff =
    "\x1b[?1006l"
    "\x1b[?1003l"
    "\x1b[?1002l"
    "\x1b[?1000l";
// Alt+key as Esc followed by the key (xterm's metaSendsEscape), not as a byte with bit 8 set.
constexpr std::string_view kAltPrefixOn = "\x1b[?1036h";
constexpr std::string_view kAltPrefixOff = "\x1b[?1036l";

// How long the rest of an Esc sequence may take before a lone Esc counts as the Esc key.
constexpr milliseconds kEscDelay{50};
// A second press on the same cell within this time is a double click.
constexpr milliseconds kDoubleClickTime{400};

constexpr int kMinCols = Screen::kCols;
constexpr int kMinRows = Screen::kRows - 1;  // with 24 rows the screen's last row is left out

constexpr const char kNotATerminal[] = "tintora: Ein- und Ausgabe müssen ein Terminal sein.";
constexpr const char kNoCursorControl[] =
    "tintora: braucht ein Terminal mit Cursor-Steuerung (TERM ist nicht gesetzt oder \"dumb\").";

// --- State shared with the signal handlers -----------------------------------------------------
// Handlers only read these, set flags and call write(2), tcsetattr and raise.

enum RestoreLevel : int {
  kRestoreNothing = 0,
  kRestoreModes = 1,  // only the saved terminal modes (while waiting for a key in a report)
  kRestoreAll = 2,    // the reset string and the saved terminal modes
};

volatile sig_atomic_t g_restore = kRestoreNothing;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_asked = 0;
volatile sig_atomic_t g_continued = 0;
int g_wake_read = -1;  // self-pipe: a signal makes poll() in Next() return
int g_wake_write = -1;
termios g_saved_modes{};    // the terminal's modes before the program took it
termios g_program_modes{};  // the raw input modes of the program
// Everything that undoes the program's output modes, built at the start from the terminfo entry:
// mouse off, Alt prefix off, attributes reset, caret shown, alternate screen left.
char g_reset[512];
std::size_t g_reset_length = 0;

bool g_instance = false;
SCREEN* g_screen = nullptr;

// Signals that end the program; one that was ignored when we started stays ignored.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Crashes: the terminal is put back, then the signal ends the program as usual (core dump).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals that become work for Next(): a new size, a stop asked from outside, a continue.
constexpr int kEventSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
std::vector<SavedAction> g_old_actions;
bool g_hangup_handled = false;

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

void WriteAll(int fd, std::string_view text) { WriteAll(fd, text.data(), text.size()); }

void RestoreFromSignal() {
  const int level = g_restore;
  g_restore = kRestoreNothing;
  if (level == kRestoreAll) WriteAll(STDOUT_FILENO, g_reset, g_reset_length);
  if (level != kRestoreNothing) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
}

// For ending and crash signals. SA_RESETHAND has put back the default action; the signal raised
// again is delivered when the handler returns and ends the process the way the parent expects.
void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  RestoreFromSignal();
  raise(signal);
  errno = saved_errno;
}

void OnEventSignal(int signal) {
  const int saved_errno = errno;
  if (signal == SIGWINCH) {
    g_resized = 1;
  } else if (signal == SIGTSTP) {
    g_stop_asked = 1;
  } else {
    g_continued = 1;
  }
  const char byte = 0;
  if (g_wake_write >= 0 && write(g_wake_write, &byte, 1) < 0) {
    // A full pipe already wakes the reader.
  }
  errno = saved_errno;
}

// A crash by stack overflow needs a stack of its own for the handler.
alignas(16) char g_signal_stack[64 * 1024];

// Installs the handlers; returns false for SIGTSTP when it was ignored (no job control).
bool InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  sigaltstack(&stack, nullptr);

  bool can_suspend = true;
  auto install = [](int signal, void (*handler)(int), int flags, bool keep_ignored) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (keep_ignored && old.sa_handler == SIG_IGN) return false;
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
    g_old_actions.push_back({signal, old});
    return true;
  };
  for (int signal : kEndingSignals) {
    const bool installed = install(signal, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, true);
    if (signal == SIGHUP) g_hangup_handled = installed;
  }
  for (int signal : kCrashSignals)
    install(signal, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, false);
  for (int signal : kEventSignals) {
    const bool installed = install(signal, OnEventSignal, SA_RESTART, signal == SIGTSTP);
    if (signal == SIGTSTP) can_suspend = installed;
  }
  return can_suspend;
}

void RemoveSignalHandlers() {
  for (const SavedAction& saved : g_old_actions) sigaction(saved.signal, &saved.action, nullptr);
  g_old_actions.clear();
  g_hangup_handled = false;
}

// Blocks the ending signals while the terminal changes hands, so a handler never sees half of it.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

// --- Terminfo --------------------------------------------------------------------------------

bool HasString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// Appends a terminfo string without its padding ("$<5>"): the handler cannot wait for it.
void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (!HasString(value)) return;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
}

// The terminal's name for an error line, without anything that a terminal would act on.
std::string Printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0' && out.size() < 40; ++p) {
    out += (*p >= 0x20 && *p < 0x7f) ? *p : '?';
  }
  return out;
}

// Backgrounds drawn in reverse video on a terminal without colors: the light ones (green, cyan,
// brown, light gray and the bright colors but dark gray), which the facility uses for highlights
// such as the selected menu item (cyan under blue menus), title bars and dialog bodies; the dark
// ones (black, blue, red, magenta, dark gray) carry ordinary text. So a highlight keeps standing
// out from what surrounds it, and text always contrasts with its cell.
constexpr bool kLightBackground[16] = {false, false, true, true, false, false, true, true,
                                       false, true,  true, true, true,  true,  true, true};

}  // namespace

// --- Colors ----------------------------------------------------------------------------------

struct CursesTerminal::Style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool blank = false;  // text in its own background color: drawn as a blank of that color
};

// The attributes and color pair of each (foreground, background) combination, made on first use.
class CursesTerminal::Styles {
 public:
  Styles() {
    if (!has_colors()) {
      mode_ = Mode::kMonochrome;
    } else {
      mode_ = COLORS >= 16 ? Mode::kSixteen : Mode::kEight;
    }
  }

  const Style& For(int fore, int back) {
    fore &= 15;
    back &= 15;
    const int index = fore * 16 + back;
    if (!known_[index]) {
      styles_[index] = Make(fore, back);
      known_[index] = true;
    }
    return styles_[index];
  }

 private:
  enum class Mode { kMonochrome, kEight, kSixteen };

  Style Make(int fore, int back) {
    if (mode_ == Mode::kMonochrome) return Monochrome(fore, back);
    Style style;
    short fg = static_cast<short>(PcToAnsi(fore));
    short bg = static_cast<short>(PcToAnsi(back));
    if (fore == back) {
      // Invisible text needs no pair of its own; with the most common foreground for the
      // background it shares one, so that all other combinations fit into 64 pairs (8 colors).
      style.blank = true;
      fg = bg == 0 ? 7 : 0;
    }
    if (mode_ == Mode::kEight) {
      if (fg >= 8) style.attrs = A_BOLD;  // bright foreground as bold
      fg = static_cast<short>(fg & 7);
      bg = static_cast<short>(bg & 7);
    }
    const int key = fg * 16 + bg;
    if (pairs_[key] == 0) {
      if (next_pair_ < COLOR_PAIRS && init_pair(next_pair_, fg, bg) == OK) {
        pairs_[key] = next_pair_++;
      } else {
        // Out of color pairs: keep at least the background, which shapes what the user sees.
        for (int other = 0; other < 16 && pairs_[key] == 0; ++other) {
          if (pairs_[other * 16 + bg] > 0) pairs_[key] = pairs_[other * 16 + bg];
        }
        if (pairs_[key] == 0) return Monochrome(fore, back);
      }
    }
    style.pair = pairs_[key];
    return style;
  }

  static Style Monochrome(int fore, int back) {
    Style style;
    style.blank = fore == back;
    if (kLightBackground[back]) {
      style.attrs = A_REVERSE;
    } else if (fore >= 8) {
      style.attrs = A_BOLD;
    }
    return style;
  }

  Mode mode_;
  short next_pair_ = 1;  // pair 0 is the terminal's own colors
  std::array<short, 256> pairs_{};
  std::array<Style, 256> styles_{};
  std::array<bool, 256> known_{};
};

// --- Setting up and handing back ---------------------------------------------------------------

CursesTerminal::CursesTerminal() = default;

std::unique_ptr<CursesTerminal> CursesTerminal::Create(std::string& error) {
  if (g_instance) {
    error = "tintora: das Terminal wird schon benutzt.";
    return nullptr;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = kNotATerminal;
    return nullptr;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    error = kNoCursorControl;
    return nullptr;
  }
  // Read the terminal's description before curses starts: newterm() would already write to it.
  int status = 0;
  const bool described = setupterm(term, STDOUT_FILENO, &status) == OK;
  if (!described || !HasString(tigetstr("cup"))) {
    // status 0: no entry, or one too generic for full-screen use; 1: a printing terminal.
    const std::string why = described || status == 1 ? "kann den Cursor nicht setzen"
                            : status == 0 ? "ist unbekannt oder kann den Cursor nicht setzen"
                                          : "hat keine terminfo-Beschreibung";
    error = "tintora: braucht ein Terminal mit Cursor-Steuerung (\"" + Printable(term) + "\" " +
            why + ").";
    if (described) del_curterm(cur_term);
    return nullptr;
  }
  std::string reset;
  reset += kMouseOff;
  reset += kAltPrefixOff;
  AppendCapability(reset, "sgr0");
  AppendCapability(reset, "cnorm");
  AppendCapability(reset, "rmcup");
  del_curterm(cur_term);
  g_reset_length = std::min(reset.size(), sizeof g_reset);
  std::memcpy(g_reset, reset.data(), g_reset_length);

  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = "tintora: das Terminal lässt sich nicht einrichten.";
    return nullptr;
  }
  g_wake_read = wake[0];
  g_wake_write = wake[1];
  g_instance = true;
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal());
  if (!terminal->SetUp(term)) {
    error = "tintora: das Terminal lässt sich nicht einrichten.";
    return nullptr;
  }
  return terminal;
}

// Every curses call and terminal mode of the start, in one place: a benchmark mirrors exactly
// these to measure what the program's start costs beyond curses itself.
bool CursesTerminal::SetUp(const char* term) {
  tcgetattr(STDIN_FILENO, &g_saved_modes);  // the shell's modes, given back on every way out
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  can_suspend_ = InstallSignalHandlers();  // before newterm, so curses leaves the signals to us
  g_restore = kRestoreModes;

  use_tioctl(TRUE);  // the size the terminal reports wins over LINES and COLUMNS
  g_screen = newterm(term, stdout, stdin);
  if (g_screen == nullptr) return false;
  raw();          // no line editing
  noecho();       // typed keys do not appear by themselves
  nonl();         // Enter arrives as CR; curses may use LF for moving down
  typeahead(-1);  // never cut an update short because input is waiting: we read input ourselves
  leaveok(stdscr, TRUE);  // while the caret is hidden, the cursor stays where drawing left it
  curs_set(0);
  if (has_colors()) start_color();

  // Raw input on top of curses' raw(): no signal keys (Ctrl+C, Ctrl+Z, Ctrl+\ arrive as bytes),
  // no flow control (Ctrl+S, Ctrl+Q), no CR to LF, eight bits; read() returns each byte at once.
  // Keys are decoded from these bytes by our own decoder, not by curses (no keypad()).
  tcgetattr(STDIN_FILENO, &g_program_modes);
  g_program_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  g_program_modes.c_iflag &=
      ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  g_program_modes.c_cflag = (g_program_modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  g_program_modes.c_cc[VMIN] = 1;
  g_program_modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_program_modes);
  def_prog_mode();  // curses brings these modes back after a suspend

  WriteAll(STDOUT_FILENO, kMouseOn);
  WriteAll(STDOUT_FILENO, kAltPrefixOn);
  active_ = true;
  g_restore = kRestoreAll;

  styles_ = std::make_unique<Styles>();
  ChooseEncoder();
  AdoptSize();
  queue_.push_back(ResizeEvent{size_.cols, size_.rows});  // the first size, as any later one
  return true;
}

CursesTerminal::~CursesTerminal() {
  Restore();
  if (g_screen != nullptr) {
    delscreen(g_screen);
    g_screen = nullptr;
  }
  RemoveSignalHandlers();
  close(g_wake_read);
  close(g_wake_write);
  g_wake_read = g_wake_write = -1;
  g_instance = false;
}

// Gives the terminal back as the shell had it: normal screen, caret, attributes, modes.
void CursesTerminal::LeaveProgramModes() {
  EndingSignalsBlocked blocked;
  g_restore = kRestoreNothing;
  endwin();  // attributes reset, caret shown, alternate screen left, curses' own modes undone
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, kMouseOff);
  WriteAll(STDOUT_FILENO, kAltPrefixOff);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
}

// Takes the terminal again after a stop: the program's modes, and everything drawn anew.
void CursesTerminal::EnterProgramModes() {
  {
    EndingSignalsBlocked blocked;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_program_modes);
    WriteAll(STDOUT_FILENO, kMouseOn);
    WriteAll(STDOUT_FILENO, kAltPrefixOn);
    g_restore = kRestoreAll;
  }
  active_ = true;
  Reframe();
}

// After a new size or a stop the terminal's content is unknown: take the size, clear the
// terminal, draw everything again, and tell the facility.
void CursesTerminal::Reframe() {
  AdoptSize();
  clearok(curscr, TRUE);
  last_on_terminal_ = false;
  if (last_) {
    Draw(*last_);
  } else if (TooSmall()) {
    DrawTooSmall();
  } else {
    refresh();  // back on the alternate screen even before the next picture
  }
  queue_.push_back(ResizeEvent{size_.cols, size_.rows});
}

void CursesTerminal::Restore() {
  if (!active_) return;
  active_ = false;
  LeaveProgramModes();
}

void CursesTerminal::ReportAndWait(const std::string& text) {
  Restore();
  std::string out = text;
  if (out.empty() || out.back() != '\n') out += '\n';
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, out);
  if (!input_open_) return;
  // One key, whatever it is: no line editing, no echo, and Ctrl+C is a key as well.
  termios modes = g_saved_modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  g_restore = kRestoreModes;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) {
    char bytes[64];  // a key's whole sequence comes in one read, so none of it reaches the shell
    while (read(STDIN_FILENO, bytes, sizeof bytes) < 0 && errno == EINTR) {
    }
  }
  EndingSignalsBlocked blocked;
  g_restore = kRestoreNothing;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
}

// Ctrl+Z: hand the terminal back, stop as SIGTSTP's default action does, and take it again.
void CursesTerminal::Suspend() {
  LeaveProgramModes();
  active_ = false;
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
  // Stops here until the shell continues us. Without a shell to do so (an orphaned process
  // group) the kernel discards the stop and we go on at once.
  raise(SIGTSTP);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 0;
  g_stop_asked = 0;
  {
    // The shell's modes may have changed meanwhile; those are the ones to give back later.
    EndingSignalsBlocked blocked;
    tcgetattr(STDIN_FILENO, &g_saved_modes);
  }
  def_shell_mode();
  EnterProgramModes();  // curses leaves its suspended state at the refresh in there
}

// --- Events ----------------------------------------------------------------------------------

void CursesTerminal::ServiceSignals() {
  if (g_stop_asked != 0) {
    g_stop_asked = 0;
    if (active_ && can_suspend_) Suspend();
  }
  if (g_continued != 0) {
    // Stopped and continued from outside: the shell may have changed the modes and the screen.
    g_continued = 0;
    if (active_) {
      reset_prog_mode();
      EnterProgramModes();
    }
  }
  if (g_resized != 0) {
    g_resized = 0;
    if (active_) Reframe();
  }
}

std::optional<Event> CursesTerminal::Next(milliseconds timeout) {
  const bool forever = timeout.count() < 0;
  const Clock::time_point deadline =
      forever ? Clock::time_point::max()
              : Clock::now() + std::min(timeout, milliseconds(std::chrono::hours(24 * 365)));
  for (;;) {
    ServiceSignals();
    if (!queue_.empty()) {
      Event event = queue_.front();
      queue_.pop_front();
      return event;
    }
    Clock::time_point wake = deadline;
    if (decoder_.Pending()) wake = std::min(wake, esc_deadline_);
    int wait = -1;
    if (wake != Clock::time_point::max()) {
      const auto left = std::chrono::ceil<milliseconds>(wake - Clock::now()).count();
      wait = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
    }
    pollfd fds[2] = {{g_wake_read, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int ready = poll(fds, input_open_ ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (fds[0].revents != 0) {
      char bytes[64];
      while (read(g_wake_read, bytes, sizeof bytes) > 0) {
      }
    }
    if (input_open_ && fds[1].revents != 0) {
      ServiceSignals();  // a new size first: keys are judged against the size they were typed at
      ReadInput();
      continue;
    }
    if (ready > 0) continue;  // a signal: its work is done at the top of the loop
    if (decoder_.Pending() && Clock::now() >= esc_deadline_) {
      decoder_.Timeout();
      TakeDecoded();
      continue;
    }
    if (Clock::now() >= deadline) return std::nullopt;
  }
}

bool CursesTerminal::InputWaiting() {
  // Bytes that have come are decoded now; a lone Esc still waiting for more is no event yet.
  if (queue_.empty() && input_open_) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) ReadInput();
  }
  return !queue_.empty();
}

void CursesTerminal::ReadInput() {
  char bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    esc_deadline_ = Clock::now() + kEscDelay;
    TakeDecoded();
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input: the terminal has gone. Leave as a hangup would, unless hangups are ignored.
  input_open_ = false;
  if (g_hangup_handled) raise(SIGHUP);
}

void CursesTerminal::TakeDecoded() {
  for (Event& event : decoder_.Take()) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
      if (key->key == Key::kChar && key->ch == U'z' && key->ctrl && !key->alt) {
        if (can_suspend_ && active_) Suspend();
        continue;
      }
    }
    // While the screen is not shown, keys and clicks would act on something the user cannot see.
    if (TooSmall() && !std::holds_alternative<ResizeEvent>(event)) continue;
    if (auto* mouse = std::get_if<MouseEvent>(&event);
        mouse && mouse->action == MouseAction::kPress) {
      const Clock::time_point now = Clock::now();
      if (last_press_ && last_press_->col == mouse->col && last_press_->row == mouse->row &&
          now - last_press_time_ <= kDoubleClickTime) {
        mouse->double_click = true;
        last_press_.reset();  // a third press starts anew
      } else {
        last_press_ = *mouse;
        last_press_time_ = now;
      }
    }
    queue_.push_back(event);
  }
}

// --- Output ----------------------------------------------------------------------------------

void CursesTerminal::AdoptSize() {
  int rows = LINES;
  int cols = COLS;
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    rows = window.ws_row;
    cols = window.ws_col;
  }
  if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  size_ = TerminalSize{cols, rows};
}

bool CursesTerminal::TooSmall() const { return size_.cols < kMinCols || size_.rows < kMinRows; }

void CursesTerminal::Present(const Screen& screen) {
  if (!active_) return;
  if (last_on_terminal_ && last_ && *last_ == screen) return;  // nothing to send
  Draw(screen);
  last_ = screen;
}

namespace {

// Whether the terminal shows ch in one cell as it is; otherwise a stand-in is drawn.
bool Showable(char32_t ch, bool utf8) {
  if (ch >= 0x20 && ch < 0x7f) return true;
  if (ch < 0xa0 || ch > 0x10ffff || (ch >= 0xd800 && ch <= 0xdfff)) return false;
  if (wcwidth(static_cast<wchar_t>(ch)) != 1) return false;
  if (utf8) return true;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
}

}  // namespace

// The terminal's own capabilities decide: only where they are the ANSI sequences the encoder
// sends is it used.
void CursesTerminal::ChooseEncoder() {
  if (!utf8_ || !has_colors() || COLORS < 16) return;
  auto is = [](const char* name, std::string_view expected, auto... args) {
    const char* capability = tigetstr(name);
    if (!HasString(capability)) return false;
    const char* text = sizeof...(args) > 0 ? tiparm(capability, args...) : capability;
    return text != nullptr && std::string_view(text) == expected;
  };
  if (!is("cup", "\x1b[5;10H", 4, 9) || !is("setaf", "\x1b[31m", 1) ||
      !is("setaf", "\x1b[94m", 12) || !is("setab", "\x1b[44m", 4) ||
      !is("setab", "\x1b[103m", 11) || !is("cuf", "\x1b[3C", 3)) {
    return;
  }
  EncoderFeatures features;
  features.repeat = is("rep", "x\x1b[4b", 'x', 5);
  features.erase_with_background =
      tigetflag("bce") > 0 && is("el", "\x1b[K") &&
      std::string_view(tigetstr("clear")).find("\x1b[2J") != std::string_view::npos;
  encoder_ = std::make_unique<UpdateEncoder>(features);
}

bool CursesTerminal::DrawEncoded(const Screen& screen, bool all) {
  if (!encoder_) return false;
  if (all) {
    // Curses clears the terminal (and takes the alternate screen the first time).
    clearok(curscr, TRUE);
    refresh();
    encoder_->Forget();
  }
  // The screen as the terminal can show it; whether a character can be shown is asked once.
  Screen shown = screen;
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      Cell& cell = shown.At(col, row);
      if (cell.ch < 0x7f && cell.ch >= 0x20) continue;
      std::uint8_t known = cell.ch < showable_.size() ? showable_[cell.ch] : 0;
      if (known == 0) {
        known = Showable(cell.ch, true) ? 1 : 2;
        if (cell.ch < showable_.size()) showable_[cell.ch] = known;
      }
      if (known == 2) cell.ch = AsciiFallback(cell.ch);
    }
  }
  const int rows = std::min(Screen::kRows, size_.rows);
  std::string out = encoder_->Encode(all || !last_shown_ ? nullptr : &*last_shown_, shown, rows);
  last_shown_ = shown;
  const bool caret = screen.caret_visible && screen.caret_row >= 0 && screen.caret_row < rows &&
                     screen.caret_col >= 0 && screen.caret_col < Screen::kCols;
  if (caret) out += encoder_->MoveTo(screen.caret_col, screen.caret_row);
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, out);
  if (caret != caret_shown_) {
    curs_set(caret ? 1 : 0);
    caret_shown_ = caret;
  }
  encoder_drew_ = true;
  last_on_terminal_ = true;
  return true;
}

void CursesTerminal::Draw(const Screen& screen) {
  if (TooSmall()) {
    DrawTooSmall();
    last_on_terminal_ = false;
    return;
  }
  if (showing_too_small_) {
    erase();
    showing_too_small_ = false;
    last_on_terminal_ = false;
  }
  const bool all = !last_on_terminal_ || !last_;
  if (DrawEncoded(screen, all)) return;
  const int rows = std::min(Screen::kRows, size_.rows);
  std::array<cchar_t, Screen::kCols> run;
  for (int row = 0; row < rows; ++row) {
    int col = 0;
    while (col < Screen::kCols) {
      if (!all && last_->At(col, row) == screen.At(col, row)) {
        ++col;
        continue;
      }
      const int start = col;
      int length = 0;
      for (; col < Screen::kCols && (all || !(last_->At(col, row) == screen.At(col, row))); ++col) {
        const Cell& cell = screen.At(col, row);
        const Style& style = styles_->For(cell.fore, cell.back);
        attr_t attrs = style.attrs;
        wchar_t text[2] = {0, 0};
        if (style.blank) {
          text[0] = L' ';
        } else if (Showable(cell.ch, utf8_)) {
          text[0] = static_cast<wchar_t>(cell.ch);
        } else if (const Glyph* glyph = FindGlyph(cell.ch);
                   !utf8_ && glyph != nullptr && glyph->line_drawing != 0) {
          text[0] = static_cast<wchar_t>(glyph->line_drawing);
          attrs |= A_ALTCHARSET;
        } else {
          text[0] = static_cast<wchar_t>(AsciiFallback(cell.ch));
        }
        setcchar(&run[length++], text, attrs, style.pair, nullptr);
      }
      mvadd_wchnstr(row, start, run.data(), length);
    }
  }
  const bool caret = screen.caret_visible && screen.caret_row >= 0 && screen.caret_row < rows &&
                     screen.caret_col >= 0 && screen.caret_col < Screen::kCols;
  leaveok(stdscr, caret ? FALSE : TRUE);
  if (caret) move(screen.caret_row, screen.caret_col);
  if (caret != caret_shown_) {
    curs_set(caret ? 1 : 0);
    caret_shown_ = caret;
  }
  refresh();
  last_on_terminal_ = true;
}

void CursesTerminal::DrawTooSmall() {
  const std::string text = "Tintora braucht ein Terminal von mindestens " +
                           std::to_string(kMinCols) + " x " + std::to_string(kMinRows) +
                           " Zeichen (jetzt " + std::to_string(size_.cols) + " x " +
                           std::to_string(size_.rows) + ").";
  if (encoder_drew_) {
    clearok(curscr, TRUE);  // curses does not know what the encoder drew
    encoder_drew_ = false;
  }
  erase();
  attrset(A_NORMAL);
  // At the top left, broken between words where the terminal is narrower than the line.
  const std::size_t width = static_cast<std::size_t>(std::max(size_.cols, 1));
  std::size_t begin = 0;
  for (int row = 0; row < size_.rows && begin < text.size(); ++row) {
    std::size_t end = std::min(text.size(), begin + width);
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > begin) end = blank;
    }
    mvaddnstr(row, 0, text.c_str() + begin, static_cast<int>(end - begin));
    begin = end;
    while (begin < text.size() && text[begin] == ' ') ++begin;
  }
  leaveok(stdscr, TRUE);
  if (caret_shown_) {
    curs_set(0);
    caret_shown_ = false;
  }
  refresh();
  showing_too_small_ = true;
}

}  // namespace tintora
