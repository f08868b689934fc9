// The curses floor: the least a program costs that takes the terminal as Tintora's terminal
// layer does and draws the same screens with curses. The set-up is the terminal layer's own
// (the terminfo checks and strings, the signal handlers and emergency restore, the input modes,
// the mouse and Alt modes), so the two cannot drift apart; then curses starts on the terminal. It
// draws recorded screens: the first at start, the next one after each input. What Tintora costs
// beyond this is Tintora's own.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "recording.h"
#include "terminal/display.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_signals.h"
#include "terminal/tty_terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace {

using tintora::bench::FrameCell;
using tintora::bench::FrameHeader;
using tintora::bench::FramesHeader;

constexpr int kCols = 80;
constexpr int kRows = 25;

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
  if (last == nullptr) {  // the terminal's content is unknown: everything is drawn
    clearok(curscr, TRUE);
    erase();
  }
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

// Starts curses on standard input and output as a full-screen program that reads its input
// itself: raw, no echo, never cutting an update short for input, the caret hidden, the
// terminal's own colors for what it clears.
SCREEN* StartCurses(const char* term, bool colors) {
  use_env(TRUE);
  use_tioctl(FALSE);
  SCREEN* screen = newterm(term, stdout, stdin);
  if (screen == nullptr) return nullptr;
  raw();
  noecho();
  nonl();
  typeahead(-1);
  leaveok(stdscr, TRUE);
  curs_set(0);
  if (colors) {
    start_color();
    use_default_colors();
  }
  return screen;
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

  // What TtyTerminal::Create checks and prepares before curses starts.
  tintora::TerminalSetting setting;
  std::string error;
  if (!tintora::ReadTerminalSetting(setting, error)) return 1;
  const char* term = setting.term;
  const tintora::DisplayChoice& choice = setting.choice;
  const tintora::LeaveBytes& leave = setting.leave;

  // What TtyTerminal::SetUp and EnterProgramModes do, in their order, with curses for the display.
  tintora::SetResetBytes(leave.reset);
  tintora::SignalSetUp signals;
  if (!tintora::InstallSignalHandlers(signals)) return 1;
  termios shell{};
  tcgetattr(STDIN_FILENO, &shell);
  tintora::SaveShellModes(shell);
  tintora::SetRestoreLevel(tintora::RestoreLevel::kModes);
  const termios program = tintora::ProgramModes(shell);
  tcsetattr(STDIN_FILENO, TCSANOW, &program);
  SCREEN* curses = StartCurses(term, choice.setting.colors != tintora::ColorMode::kNone);
  if (curses == nullptr) return 1;
  {
    tintora::EndingSignalsBlocked blocked;
    tcsetattr(STDIN_FILENO, TCSANOW, &program);
    std::fflush(stdout);
    tintora::WriteAll(STDOUT_FILENO, tintora::ModesOn());
    tintora::SetRestoreLevel(tintora::RestoreLevel::kAll);
  }
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    const int rows = tintora::DrawnSize(window.ws_row, kRows);
    const int cols = tintora::DrawnSize(window.ws_col, kCols);
    if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  }

  int shown = 0;
  if (!ReadFrame(frames, 0, g_frames[0])) return 2;
  Draw(g_frames[0], nullptr);
  char input[4096];
  for (int next = 1;;) {
    pollfd fds[2] = {{tintora::SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      tintora::DrainSignalWake();
      tintora::TakeSignalWork();  // the screens are recorded for one size and drawn as they are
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

  {
    tintora::EndingSignalsBlocked blocked;
    tintora::SetRestoreLevel(tintora::RestoreLevel::kNothing);
    endwin();  // attributes reset, caret shown, alternate screen left, curses' own modes undone
    std::fflush(stdout);
    tintora::WriteAll(STDOUT_FILENO, tintora::ModesOff() + leave.after);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &tintora::ShellModes());
  }
  delscreen(curses);
  tintora::RemoveSignalHandlers();
  return 0;
}
