// Drives the real binary in a tmux pane of a private tmux server and reads the pane back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"
#include "support/shell.h"

namespace tintora::e2e {

// Generous time-outs: a loaded machine and a sanitizer build start and draw slowly.
constexpr int kWaitMs = 10000;
constexpr int kSlowWaitMs = 30000;

// One cell as tmux shows it, colors mapped back to PC color numbers (-1: the default color).
struct PaneCell {
  char32_t ch = U' ';
  int fore = -1;
  int back = -1;
  bool bold = false;
  bool reverse = false;
};

using PaneCells = std::vector<std::vector<PaneCell>>;

// A terminal type to run the program on. With 8 colors the program shows a bright foreground
// as bold and the dark color.
struct TermType {
  const char* name;
  bool eight_colors;
  bool ansi = true;  // its entry is the usual ANSI kind
};
constexpr TermType kXterm{"xterm-256color", false};
constexpr TermType kScreen{"screen", true};
constexpr TermType kPcAnsi{"pcansi", true, false};  // moves by cup alone, bold ends by sgr0
inline void PrintTo(const TermType& type, std::ostream* out) { *out << type.name; }
// The test name suffix of a terminal type.
inline std::string TermTypeName(const ::testing::TestParamInfo<TermType>& info) {
  return std::string(info.param.ansi ? "" : "NotAnsi") +
         (info.param.eight_colors ? "EightColors" : "SixteenColors");
}

// The shell command that runs the program with the locale and TERM set; the program replaces
// the shell, so it is the pane's own process.
std::string ProgramCommand(const std::string& term);

class Tmux {
 public:
  // Starts `command` (run by /bin/sh) in a detached session of cols x rows without a status line.
  Tmux(const std::string& command, int cols = 80, int rows = 25, const std::string& dir = "");
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Sends bytes to the program as typed input (split into several tmux commands when long).
  void Send(const std::string& bytes);
  // Writes the bytes into the pane at once, as a paste does.
  void Paste(const std::string& bytes);
  // A left click at a screen cell (0-based), as an SGR mouse report.
  void Click(int col, int row);
  // A click on a control of the main window by its name, at the cell where the program lays it
  // out (its top-left cell moved by col and row; negative ones count from its right or bottom).
  void ClickControl(std::string_view name, int col = 0, int row = 0);
  void Resize(int cols, int rows);
  // The program's process: the pane's process when that is the program, else its child of
  // that name (the program started by a shell in the pane); 0 when there is none.
  int ProgramPid();
  void Kill(int signal);  // sends the signal to the program's process

  // The pane's text rows (UTF-8, trailing blanks cut) and cells.
  std::vector<std::string> Text();
  PaneCells Cells();
  // All rows joined by blanks, each without its trailing blanks: finds text broken over rows.
  std::string Joined();
  // tmux's mode flags of the pane: "mouse_any mouse_sgr alternate cursor", e.g. "1 1 1 0".
  std::string Modes();

  // Waits until a row contains the text, or the time runs out; false on time-out.
  bool WaitFor(const std::string& text, int timeout_ms = kWaitMs);
  // Waits until no row contains the text.
  bool WaitGone(const std::string& text, int timeout_ms = kWaitMs);
  // Waits until the row's cells from col on read the text.
  bool WaitText(int col, int row, const std::string& text, int timeout_ms = kWaitMs);
  // Waits until done() holds; done is asked again every few milliseconds.
  bool WaitUntil(const std::function<bool()>& done, int timeout_ms = kWaitMs);
  // Waits until the program has ended; its exit status, or -1 on time-out. A program killed by
  // a signal gives 128 + the signal number.
  int WaitExit(int timeout_ms = kWaitMs);
  bool Dead();
  std::string Run(const std::string& tmux_args);  // a tmux command on this server, its output
  const std::string& socket() const { return socket_; }

 private:
  std::string socket_;
  std::string socket_path_;
  std::string config_;
};

// The text of `length` cells from (col, row) on, UTF-8; shorter where the row ends.
std::string TextAt(const PaneCells& cells, int col, int row, int length);
// Where a text first stands on the screen, as (col, row); false when it is nowhere.
bool Locate(const PaneCells& cells, const std::string& text, int& col, int& row);
// Whether a cell shows ch in the PC colors fore on back. With eight_colors a bright foreground
// must be the dark color, bold but on shade and block characters; otherwise no cell may be bold.
// A blank is checked for its background only.
::testing::AssertionResult CellIs(const PaneCells& cells, int col, int row, char32_t ch, int fore,
                                  int back, bool eight_colors);
// The same for the colors only, whatever the character.
::testing::AssertionResult ColorsAre(const PaneCells& cells, int col, int row, int fore, int back,
                                     bool eight_colors);
// One expected cell: its character (0: any) and its PC colors.
struct CellCheck {
  int col, row;
  char32_t ch;
  int fore, back;
};
// Waits until every check holds on one capture of the pane; on time-out, the first that fails.
::testing::AssertionResult ShowsCells(Tmux& tmux, const std::vector<CellCheck>& checks,
                                      bool eight_colors, int timeout_ms = kWaitMs);
// Waits until the main window is drawn whole: the menu bar and the frame's bottom line.
bool WaitMainWindow(Tmux& tmux, int timeout_ms = kSlowWaitMs);
// Whether two captures show the same characters in the same colors, row by row up to `rows`.
::testing::AssertionResult SameScreen(const PaneCells& expected, const PaneCells& actual, int rows);

using testing::Quote;
using testing::ReadFile;
using testing::Shell;
using testing::TempDir;
using testing::WriteFile;

// The bytes an xterm sends for the keys the tests press.
inline constexpr char kEsc[] = "\x1b";
inline constexpr char kLeft[] = "\x1b[D";
inline constexpr char kRight[] = "\x1b[C";
inline constexpr char kEnd[] = "\x1b[F";
inline constexpr char kF1[] = "\x1bOP";
inline constexpr char kF2[] = "\x1bOQ";
inline constexpr char kF4[] = "\x1bOS";
inline constexpr char kCtrlF2[] = "\x1b[1;5Q";

// Tintora started in an xterm-256color pane of 80 x 25 in a fresh directory; each test begins
// once the main window is drawn, with start_screen_ holding it.
class ProgramE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WaitMainWindow(tmux_)) << tmux_.Joined();
    start_screen_ = tmux_.Cells();
  }

  TempDir dir_;
  Tmux tmux_{ProgramCommand(kXterm.name), 80, 25, dir_.path()};
  PaneCells start_screen_;
};

// A shell in a tmux pane of 80 x 25 in a fresh directory: it saves the terminal modes before and
// after `run` (stty -g into the files "before" and "after"), then prints "rc=" and the status of
// `run`; no core files. The pane stays alive afterwards, so its modes can be read.
struct ShellPane {
  explicit ShellPane(const std::string& run);
  // Waits until the shell has the terminal back as it had it: tmux's modes those of a shell
  // (no mouse reports, no alternate screen, the caret shown), and the terminal modes after `run`
  // those from before it.
  ::testing::AssertionResult TerminalBack();

  TempDir dir;
  Tmux tmux;
};

}  // namespace tintora::e2e
