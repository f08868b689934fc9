// Drives the real binary in a tmux pane of a private tmux server and reads the pane back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tintora::e2e {

// One cell as tmux shows it, colors mapped back to PC color numbers (-1: the default color).
struct PaneCell {
  char32_t ch = U' ';
  int fore = -1;
  int back = -1;
  bool bold = false;
  bool reverse = false;
};

class Tmux {
 public:
  // Starts `command` (run by /bin/sh) in a detached session of cols x rows without a status line.
  Tmux(const std::string& command, int cols = 80, int rows = 25, const std::string& dir = "");
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Sends bytes to the program as typed input.
  void Send(const std::string& bytes);
  // A left click at a screen cell (0-based), as an SGR mouse report.
  void Click(int col, int row);
  void Resize(int cols, int rows);
  void Kill(const char* signal);  // kill(1) the program's process

  // The pane's text rows (UTF-8) and cells.
  std::vector<std::string> Text();
  std::vector<std::vector<PaneCell>> Cells();
  // Waits until a row contains the text, or the time runs out; false on time-out.
  bool WaitFor(const std::string& text, int timeout_ms = 5000);
  // Waits until no row contains the text.
  bool WaitGone(const std::string& text, int timeout_ms = 5000);
  // Waits until the program has ended; its exit status, or -1 on time-out. A program killed by
  // a signal gives 128 + the signal number.
  int WaitExit(int timeout_ms = 5000);
  bool Dead();
  std::string Run(const std::string& tmux_args);  // a tmux command on this server, its output
  const std::string& socket() const { return socket_; }

 private:
  std::string socket_;
  std::string config_;
};

// Runs a shell command and returns its standard output.
std::string Shell(const std::string& command, int* status = nullptr);
// Quotes a text for the shell.
std::string Quote(const std::string& text);

}  // namespace tintora::e2e
