// The curses floor: the least a program costs that takes the terminal exactly as Tintora's
// terminal layer does (the same libraries, curses calls, modes and signal handlers) and draws the
// same screens the same way. It draws recorded screens: the first at start, the next one after
// each input. What Tintora costs beyond this is Tintora's own.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "recording.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace {

using tintora::bench::FrameCell;
using tintora::bench::FrameHeader;
using tintora::bench::FramesHeader;

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr std::string_view kAltPrefixOn = "\x1b[?1036h";
constexpr std::string_view kAltPrefixOff = "\x1b[?1036l";

constexpr int kCols = 80;
constexpr int kRows = 25;

volatile sig_atomic_t g_restore = 0;
int g_wake_read = -1;
int g_wake_write = -1;
termios g_saved_modes{};
termios g_program_modes{};
char g_reset[512];
std::size_t g_reset_length = 0;
alignas(16) char g_signal_stack[64 * 1024];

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

void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  if (g_restore != 0) {
    g_restore = 0;
    WriteAll(STDOUT_FILENO, g_reset, g_reset_length);
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
  }
  raise(signal);
  errno = saved_errno;
}

void OnEventSignal(int) {
  const int saved_errno = errno;
  const char byte = 0;
  if (g_wake_write >= 0 && write(g_wake_write, &byte, 1) < 0) {
  }
  errno = saved_errno;
}

// The same signals, flags and stack as the terminal layer.
void InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  sigaltstack(&stack, nullptr);
  auto install = [](int signal, void (*handler)(int), int flags, bool keep_ignored) {
    struct sigaction old {};
    sigaction(signal, nullptr, &old);
    if (keep_ignored && old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
  };
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    install(signal, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, true);
  }
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    install(signal, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, false);
  }
  for (int signal : {SIGWINCH, SIGTSTP, SIGCONT}) {
    install(signal, OnEventSignal, SA_RESTART, signal == SIGTSTP);
  }
}

void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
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

// Color pairs made on first use, in the order of use, as the terminal layer makes them.
short PairFor(int fg, int bg) {
  static std::array<short, 257 * 257> pairs{};
  static short next = 1;
  if (fg < 0 && bg < 0) return 0;
  if (fg < 0) fg = COLOR_WHITE;
  if (bg < 0) bg = COLOR_BLACK;
  short& pair = pairs[fg * 257 + bg];
  if (pair == 0 && next < COLOR_PAIRS &&
      init_pair(next, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
    pair = next++;
  }
  return pair;
}

attr_t AttrsFor(std::uint32_t bits) {
  attr_t attrs = A_NORMAL;
  if (bits & 1) attrs |= A_BOLD;
  if (bits & 2) attrs |= A_DIM;
  if (bits & 4) attrs |= A_ITALIC;
  if (bits & 8) attrs |= A_UNDERLINE;
  if (bits & 16) attrs |= A_BLINK;
  if (bits & 32) attrs |= A_REVERSE;
  if (bits & 64) attrs |= A_INVIS;
  return attrs;
}

struct Frame {
  FrameHeader header;
  FrameCell cells[kCols * kRows];
};

Frame g_frames[2];  // the one shown and the one to show
bool g_caret_shown = false;

// Draws a frame as the terminal layer does: runs of changed cells, one call per run, then one
// refresh.
void Draw(const Frame& frame, const Frame* last) {
  std::array<cchar_t, kCols> run;
  for (int row = 0; row < kRows; ++row) {
    int col = 0;
    auto same = [&](int c) {
      return last != nullptr && std::memcmp(&last->cells[row * kCols + c],
                                            &frame.cells[row * kCols + c], sizeof(FrameCell)) == 0;
    };
    while (col < kCols) {
      if (same(col)) {
        ++col;
        continue;
      }
      const int start = col;
      int length = 0;
      for (; col < kCols && !same(col); ++col) {
        const FrameCell& cell = frame.cells[row * kCols + col];
        wchar_t text[2] = {static_cast<wchar_t>(cell.ch), 0};
        setcchar(&run[length++], text, AttrsFor(cell.attrs), PairFor(cell.fg, cell.bg), nullptr);
      }
      mvadd_wchnstr(row, start, run.data(), length);
    }
  }
  const bool caret = frame.header.caret_visible != 0;
  leaveok(stdscr, caret ? FALSE : TRUE);
  if (caret) move(frame.header.caret_row, frame.header.caret_col);
  if (caret != g_caret_shown) {
    curs_set(caret ? 1 : 0);
    g_caret_shown = caret;
  }
  refresh();
}

bool ReadFrame(int fd, int index, Frame& frame) {
  const off_t at = static_cast<off_t>(sizeof(FramesHeader)) +
                   static_cast<off_t>(index) * static_cast<off_t>(sizeof(Frame));
  return pread(fd, &frame, sizeof frame, at) == static_cast<ssize_t>(sizeof frame);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc != 2) return 2;
  const int frames = open(argv[1], O_RDONLY | O_CLOEXEC);
  FramesHeader header;
  if (frames < 0 || read(frames, &header, sizeof header) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header.magic, "TBFR", 4) != 0 || header.cols != kCols || header.rows != kRows ||
      header.count < 1) {
    return 2;
  }

  // What CursesTerminal::Create checks and prepares before curses starts.
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return 1;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return 1;
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return 1;
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) return 1;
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
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  g_wake_read = wake[0];
  g_wake_write = wake[1];

  // What CursesTerminal::SetUp does, in its order.
  tcgetattr(STDIN_FILENO, &g_saved_modes);
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  InstallSignalHandlers();
  use_tioctl(TRUE);
  SCREEN* screen = newterm(term, stdout, stdin);
  if (screen == nullptr) return 1;
  raw();
  noecho();
  nonl();
  typeahead(-1);
  leaveok(stdscr, TRUE);
  curs_set(0);
  if (has_colors()) start_color();
  tcgetattr(STDIN_FILENO, &g_program_modes);
  g_program_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  g_program_modes.c_iflag &=
      ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  g_program_modes.c_cflag = (g_program_modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  g_program_modes.c_cc[VMIN] = 1;
  g_program_modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_program_modes);
  def_prog_mode();
  WriteAll(STDOUT_FILENO, kMouseOn);
  WriteAll(STDOUT_FILENO, kAltPrefixOn);
  g_restore = 1;
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0 &&
      (window.ws_row != LINES || window.ws_col != COLS)) {
    resizeterm(window.ws_row, window.ws_col);
  }
  (void)utf8;  // every recorded character is one the terminal shows

  int shown = 0;
  if (!ReadFrame(frames, 0, g_frames[0])) return 2;
  Draw(g_frames[0], nullptr);
  char input[4096];
  for (int next = 1;;) {
    pollfd fds[2] = {{g_wake_read, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      while (read(g_wake_read, input, sizeof input) > 0) {
      }
    }
    if (fds[1].revents == 0) continue;
    const ssize_t got = read(STDIN_FILENO, input, sizeof input);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    if (next >= header.count) continue;
    Frame& frame = g_frames[1 - shown];
    if (!ReadFrame(frames, next++, frame)) break;
    Draw(frame, &g_frames[shown]);
    shown = 1 - shown;
  }

  g_restore = 0;
  endwin();
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, kMouseOff);
  WriteAll(STDOUT_FILENO, kAltPrefixOff);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
  delscreen(screen);
  return 0;
}
