#include "e2e/tmux.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/utf8.h"
#include "support/program.h"
#include "support/screen_model.h"

namespace tintora::e2e {

namespace {

constexpr int kPollMs = 20;
// Wider than any pane the tests make: a captured row is read as long as it came.
constexpr int kCaptureCols = 512;
// Bytes per send-keys command: tmux refuses a command line longer than about 16 KB.
constexpr size_t kSendChunk = 1000;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ANSI color numbers (red = 1, blue = 4) back to PC color numbers (blue = 1, red = 4).
int AnsiToPc(int ansi) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (ansi & 8) | kMap[ansi & 7];
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

// A color of the terminal model as a PC color number: -1 the default, -2 none of the 16. Of the
// 256 colors, the 16 the PC palette is drawn from on such a terminal are PC colors too.
int PcColor(int color) {
  static constexpr int kPalette[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};
  if (color == testing::kDefault) return -1;
  if (color < 16) return AnsiToPc(color);
  for (int pc = 0; pc < 16; ++pc) {
    if (kPalette[pc] == color) return pc;
  }
  return -2;
}

std::string Describe(const PaneCell& cell) {
  return "'" + U32ToUtf8(cell.ch) + "' fore " + std::to_string(cell.fore) + " back " +
         std::to_string(cell.back) + (cell.bold ? " bold" : "") + (cell.reverse ? " reverse" : "");
}

const PaneCell* CellOf(const PaneCells& cells, int col, int row) {
  if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
  if (col < 0 || col >= static_cast<int>(cells[row].size())) return nullptr;
  return &cells[row][col];
}

}  // namespace

std::string ProgramCommand(const std::string& term) {
  return "LC_ALL=C.UTF-8 TERM=" + term + " exec " + Quote(TINTORA_BINARY);
}

ShellPane::ShellPane(const std::string& run)
    : tmux("ulimit -c 0; stty -g > before; " + run +
               "; echo rc=$?; stty -g > after; exec sleep 1000",
           80, 25, dir.path()) {}

::testing::AssertionResult ShellPane::TerminalBack() {
  if (!tmux.WaitUntil([&] { return tmux.Modes() == "0 0 0 1"; })) {
    return ::testing::AssertionFailure() << "tmux's modes are " << tmux.Modes();
  }
  if (!tmux.WaitUntil([&] { return !ReadFile(dir / "after").empty(); })) {
    return ::testing::AssertionFailure() << "the shell saved no modes after the program";
  }
  const std::string before = ReadFile(dir / "before");
  const std::string after = ReadFile(dir / "after");
  if (before.empty() || after != before) {
    return ::testing::AssertionFailure()
           << "terminal modes before: " << before << "\nafter: " << after;
  }
  return ::testing::AssertionSuccess();
}

Tmux::Tmux(const std::string& command, int cols, int rows, const std::string& dir) {
  static std::atomic<int> counter{0};
  socket_ = "tintora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // No status line, so the pane has all the rows; the pane stays after the program ends, so
  // its exit status and its modes can be read; panes run /bin/sh whatever the user's shell.
  config_ = (std::filesystem::temp_directory_path() / (socket_ + ".conf")).string();
  WriteFile(config_,
            "set -g status off\n"
            "set -g remain-on-exit on\n"
            "set -g escape-time 0\n"
            "set -g default-shell /bin/sh\n");
  Run("new-session -d -s t -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
      (dir.empty() ? "" : " -c " + Quote(dir)) + " " + Quote(command));
  socket_path_ = Trimmed(Run("display -p '#{socket_path}'"));
}

Tmux::~Tmux() {
  Run("kill-server");
  // The server leaves its socket behind.
  if (!socket_path_.empty()) std::remove(socket_path_.c_str());
  std::remove(config_.c_str());
}

std::string Tmux::Run(const std::string& tmux_args) {
  // A tmux around the test run must not take the commands.
  return Shell("unset TMUX TMUX_PANE; LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f " + config_ +
               " " + tmux_args + " 2>/dev/null");
}

void Tmux::Send(const std::string& bytes) {
  for (size_t from = 0; from < bytes.size(); from += kSendChunk) {
    std::string hex;
    char buf[4];
    for (unsigned char c : bytes.substr(from, kSendChunk)) {
      std::snprintf(buf, sizeof buf, "%02x", c);
      hex += " ";
      hex += buf;
    }
    Run("send-keys -t t -H" + hex);
  }
}

void Tmux::Paste(const std::string& bytes) {
  std::string name = (std::filesystem::temp_directory_path() / "tintora-e2e-paste-XXXXXX").string();
  const int fd = mkstemp(name.data());
  if (fd < 0) return;
  close(fd);
  WriteFile(name, bytes);
  Run("load-buffer -b e2e " + Quote(name));
  Run("paste-buffer -d -b e2e -t t");
  std::remove(name.c_str());
}

void Tmux::ClickControl(std::string_view name, int col, int row) {
  static testing::Program layout;  // the main window as the program builds it, headless
  const testing::Pos at = testing::ControlCell(layout.main.form(), name, col, row);
  Click(at.col, at.row);
}

void Tmux::Click(int col, int row) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  Send("\x1b[<0;" + at + "M");
  Send("\x1b[<0;" + at + "m");
}

void Tmux::Resize(int cols, int rows) {
  Run("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

int Tmux::ProgramPid() {
  const std::string text = Trimmed(Run("display -p -t t '#{pane_pid}'"));
  if (text.empty()) return 0;
  const int pane = std::stoi(text);
  auto name_of = [](const std::string& pid) {
    std::string name;
    std::ifstream(("/proc/" + pid + "/comm").c_str()) >> name;
    return name;
  };
  if (name_of(std::to_string(pane)) == "tintora") return pane;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  int found = 0;
  while (const dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    const bool number = !pid.empty() && std::all_of(pid.begin(), pid.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
    if (!number) continue;
    // /proc/<pid>/stat: "pid (comm) state ppid ..."; comm may hold blanks, so read after ')'.
    const std::string stat = ReadFile("/proc/" + pid + "/stat");
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream rest(stat.substr(name_end + 1));
    std::string state;
    int parent = 0;
    rest >> state >> parent;
    if (parent == pane && name_of(pid) == "tintora") {
      found = std::stoi(pid);
      break;
    }
  }
  closedir(proc);
  return found;
}

void Tmux::Kill(int signal) {
  if (const int pid = ProgramPid(); pid > 0) kill(pid, signal);
}

std::vector<std::string> Tmux::Text() {
  std::vector<std::string> rows;
  std::istringstream in(Run("capture-pane -p -t t"));
  std::string line;
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

std::string Tmux::Joined() {
  std::string all;
  for (const std::string& row : Text()) {
    const std::string text = Trimmed(row);
    if (text.empty()) continue;
    if (!all.empty()) all += ' ';
    all += text;
  }
  return all;
}

std::string Tmux::Modes() {
  return Trimmed(
      Run("display -p -t t '#{mouse_any_flag} #{mouse_sgr_flag} #{alternate_on} #{cursor_flag}'"));
}

PaneCells Tmux::Cells() {
  std::vector<std::string> lines;
  std::istringstream in(Run("capture-pane -p -e -N -t t"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // tmux writes an attribute only where it changes, also across the end of a row: the pen
  // carries over from one row to the next. Each row is put in place and read back as long as
  // it came. Between shift out and shift in stand letters of the line-drawing set, which tmux
  // leaves designated: they are read as the lines and shades they show.
  testing::ScreenModel model(kCaptureCols, std::max<int>(lines.size(), 1));
  model.Feed("\x1b)0");
  PaneCells rows;
  for (size_t r = 0; r < lines.size(); ++r) {
    model.Feed("\x1b[" + std::to_string(r + 1) + "H" + lines[r]);
    const int length = model.cursor_col() + (model.wrap_pending() ? 1 : 0);
    std::vector<PaneCell>& row = rows.emplace_back();
    for (int col = 0; col < length; ++col) {
      const testing::Cell& cell = model.At(col, static_cast<int>(r));
      row.push_back(PaneCell{cell.ch, PcColor(cell.pen.fg), PcColor(cell.pen.bg),
                             (cell.pen.attrs & testing::kBold) != 0,
                             (cell.pen.attrs & testing::kReverse) != 0});
    }
  }
  return rows;
}

bool Tmux::WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Pause(kPollMs);
  }
}

bool Tmux::WaitFor(const std::string& text, int timeout_ms) {
  return WaitUntil(
      [&] {
        for (const std::string& row : Text()) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout_ms);
}

bool Tmux::WaitGone(const std::string& text, int timeout_ms) {
  return WaitUntil(
      [&] {
        for (const std::string& row : Text()) {
          if (row.find(text) != std::string::npos) return false;
        }
        return true;
      },
      timeout_ms);
}

bool Tmux::WaitText(int col, int row, const std::string& text, int timeout_ms) {
  const int length = static_cast<int>(Utf8ToU32(text).size());
  return WaitUntil([&] { return TextAt(Cells(), col, row, length) == text; }, timeout_ms);
}

bool Tmux::Dead() { return Run("display -p -t t '#{pane_dead}'").rfind("1", 0) == 0; }

int Tmux::WaitExit(int timeout_ms) {
  // The pane counts as dead as soon as its terminal is closed, which can be before tmux has
  // collected the exit status: wait for that as well. tmux can miss the child's SIGCHLD (it
  // resets the signal while it runs a helper at the pane's end), leaving the program a zombie
  // whose status it never reads; another SIGCHLD makes it look again.
  std::string status;
  std::string signal;
  const bool ended = WaitUntil(
      [&] {
        if (!Dead()) return false;
        status = Trimmed(Run("display -p -t t '#{pane_dead_status}'"));
        signal = Trimmed(Run("display -p -t t '#{pane_dead_signal}'"));
        if (!status.empty() || !signal.empty()) return true;
        const std::string server = Trimmed(Run("display -p '#{pid}'"));
        if (!server.empty()) kill(std::stoi(server), SIGCHLD);
        return false;
      },
      timeout_ms);
  if (!ended) return -1;
  if (!signal.empty() && signal != "0") return 128 + std::stoi(signal);
  return status.empty() ? -1 : std::stoi(status);
}

std::string TextAt(const PaneCells& cells, int col, int row, int length) {
  std::u32string text;
  for (int c = col; c < col + length; ++c) {
    const PaneCell* cell = CellOf(cells, c, row);
    if (!cell) break;
    text += cell->ch;
  }
  return U32ToUtf8(text);
}

bool Locate(const PaneCells& cells, const std::string& text, int& col, int& row) {
  const std::u32string wanted = Utf8ToU32(text);
  for (size_t r = 0; r < cells.size(); ++r) {
    std::u32string line;
    for (const PaneCell& cell : cells[r]) line += cell.ch;
    const size_t at = line.find(wanted);
    if (at != std::u32string::npos) {
      col = static_cast<int>(at);
      row = static_cast<int>(r);
      return true;
    }
  }
  return false;
}

::testing::AssertionResult ColorsAre(const PaneCells& cells, int col, int row, int fore, int back,
                                     bool eight_colors) {
  const PaneCell* cell = CellOf(cells, col, row);
  if (!cell) {
    return ::testing::AssertionFailure()
           << "no cell at (" << col << ", " << row << ") in " << cells.size() << " rows";
  }
  const bool bold_ok = eight_colors ? cell->bold == (fore >= 8) : !cell->bold;
  const int shown = eight_colors ? (fore & 7) : fore;
  if (cell->fore != shown || cell->back != back || !bold_ok || cell->reverse) {
    return ::testing::AssertionFailure()
           << "cell (" << col << ", " << row << ") is " << Describe(*cell) << ", expected fore "
           << fore << " back " << back << (eight_colors ? " (8 colors)" : "");
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CellIs(const PaneCells& cells, int col, int row, char32_t ch, int fore,
                                  int back, bool eight_colors) {
  const PaneCell* cell = CellOf(cells, col, row);
  if (cell && cell->ch != ch) {
    return ::testing::AssertionFailure()
           << "cell (" << col << ", " << row << ") is " << Describe(*cell) << ", expected '"
           << U32ToUtf8(ch) << "'";
  }
  // A blank shows only its background; the terminal may clear it with any foreground.
  if (cell && ch == U' ') {
    if (cell->back == back && !cell->reverse) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell (" << col << ", " << row << ") is "
                                         << Describe(*cell) << ", expected back " << back;
  }
  return ColorsAre(cells, col, row, fore, back, eight_colors);
}

::testing::AssertionResult ShowsCells(Tmux& tmux, const std::vector<CellCheck>& checks,
                                      bool eight_colors, int timeout_ms) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  tmux.WaitUntil(
      [&] {
        const PaneCells cells = tmux.Cells();
        for (const CellCheck& check : checks) {
          result = check.ch == 0 ? ColorsAre(cells, check.col, check.row, check.fore, check.back,
                                             eight_colors)
                                 : CellIs(cells, check.col, check.row, check.ch, check.fore,
                                          check.back, eight_colors);
          if (!result) return false;
        }
        return true;
      },
      timeout_ms);
  return result;
}

bool WaitMainWindow(Tmux& tmux, int timeout_ms) {
  return tmux.WaitUntil(
      [&] {
        const PaneCells cells = tmux.Cells();
        return TextAt(cells, 2, 0, 5) == "Datei" &&
               TextAt(cells, 2, 22, 16) == "Hintergrundfarbe" && TextAt(cells, 57, 23, 2) == "└─";
      },
      timeout_ms);
}

::testing::AssertionResult SameScreen(const PaneCells& expected, const PaneCells& actual,
                                      int rows) {
  // tmux leaves out the cells that the terminal cleared to the end of a row and drops their
  // background, so such a cell matches any blank; blanks are compared by their background.
  auto same = [](const PaneCell* e, const PaneCell* a) {
    if (!e || !a) {
      const PaneCell* there = e ? e : a;
      return !there || there->ch == U' ';
    }
    if (e->ch == U' ' && a->ch == U' ') return e->back == a->back;
    return e->ch == a->ch && e->fore == a->fore && e->back == a->back && e->bold == a->bold &&
           e->reverse == a->reverse;
  };
  for (int row = 0; row < rows; ++row) {
    const size_t r = static_cast<size_t>(row);
    if (r >= expected.size() || r >= actual.size()) {
      return ::testing::AssertionFailure() << "row " << row << " missing (" << expected.size()
                                           << " / " << actual.size() << " rows)";
    }
    const size_t cols = std::max(expected[r].size(), actual[r].size());
    for (size_t col = 0; col < cols; ++col) {
      const PaneCell* e = col < expected[r].size() ? &expected[r][col] : nullptr;
      const PaneCell* a = col < actual[r].size() ? &actual[r][col] : nullptr;
      if (!same(e, a)) {
        return ::testing::AssertionFailure()
               << "cell (" << col << ", " << row << ") is " << (a ? Describe(*a) : "missing")
               << ", expected " << (e ? Describe(*e) : "missing");
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tintora::e2e
