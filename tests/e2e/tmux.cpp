#include "e2e/tmux.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "platform/utf8.h"

namespace tintora::e2e {

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ANSI color numbers (red = 1, blue = 4) back to PC color numbers (blue = 1, red = 4).
int AnsiToPc(int ansi) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return (ansi & 8) | kMap[ansi & 7];
}

}  // namespace

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

Tmux::Tmux(const std::string& command, int cols, int rows, const std::string& dir) {
  static std::atomic<int> counter{0};
  socket_ = "tintora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // No status line, so the pane has all the rows; the pane stays after the program ends, so
  // its exit status can be read.
  config_ = "/tmp/" + socket_ + ".conf";
  if (FILE* file = std::fopen(config_.c_str(), "w")) {
    std::fputs("set -g status off\nset -g remain-on-exit on\nset -g escape-time 0\n", file);
    std::fclose(file);
  }
  std::string start = "tmux -L " + socket_ + " -f " + config_ + " new-session -d -s t -x " +
                      std::to_string(cols) + " -y " + std::to_string(rows) +
                      (dir.empty() ? "" : " -c " + Quote(dir)) + " " + Quote(command);
  Shell(start);
}

Tmux::~Tmux() {
  Shell("tmux -L " + socket_ + " kill-server 2>/dev/null");
  std::remove(config_.c_str());
}

std::string Tmux::Run(const std::string& tmux_args) {
  return Shell("tmux -L " + socket_ + " " + tmux_args + " 2>/dev/null");
}

void Tmux::Send(const std::string& bytes) {
  std::string hex;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", c);
    hex += " ";
    hex += buf;
  }
  Run("send-keys -t t -H" + hex);
}

void Tmux::Click(int col, int row) {
  std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  Send("\x1b[<0;" + at + "M");
  Send("\x1b[<0;" + at + "m");
}

void Tmux::Resize(int cols, int rows) {
  Run("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

void Tmux::Kill(const char* signal) {
  std::string pid = Run("display -p -t t '#{pane_pid}'");
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
  if (!pid.empty()) Shell(std::string("kill -") + signal + " " + pid);
}

std::vector<std::string> Tmux::Text() {
  std::vector<std::string> rows;
  std::istringstream in(Run("capture-pane -p -t t"));
  std::string line;
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

std::vector<std::vector<PaneCell>> Tmux::Cells() {
  std::vector<std::vector<PaneCell>> rows;
  std::istringstream in(Run("capture-pane -p -e -N -t t"));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<PaneCell> row;
    PaneCell pen;
    std::u32string text = Utf8ToU32(line);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\x1b' && i + 1 < text.size() && text[i + 1] == U'[') {
        size_t end = i + 2;
        while (end < text.size() && !(text[end] >= U'@' && text[end] <= U'~')) ++end;
        if (end < text.size() && text[end] == U'm') {
          std::vector<int> codes;
          std::string number;
          for (size_t k = i + 2; k <= end; ++k) {
            if (text[k] == U';' || text[k] == U'm') {
              codes.push_back(number.empty() ? 0 : std::stoi(number));
              number.clear();
            } else {
              number += static_cast<char>(text[k]);
            }
          }
          for (size_t k = 0; k < codes.size(); ++k) {
            int c = codes[k];
            if (c == 0) {
              pen = PaneCell{};
            } else if (c == 1) {
              pen.bold = true;
            } else if (c == 22) {
              pen.bold = false;
            } else if (c == 7) {
              pen.reverse = true;
            } else if (c == 27) {
              pen.reverse = false;
            } else if (c >= 30 && c <= 37) {
              pen.fore = AnsiToPc(c - 30);
            } else if (c == 39) {
              pen.fore = -1;
            } else if (c >= 40 && c <= 47) {
              pen.back = AnsiToPc(c - 40);
            } else if (c == 49) {
              pen.back = -1;
            } else if (c >= 90 && c <= 97) {
              pen.fore = AnsiToPc(c - 90 + 8);
            } else if (c >= 100 && c <= 107) {
              pen.back = AnsiToPc(c - 100 + 8);
            } else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
              int n = codes[k + 2];
              int pc = n < 16 ? AnsiToPc(n) : -2;
              (c == 38 ? pen.fore : pen.back) = pc;
              k += 2;
            }
          }
        }
        i = end;
        continue;
      }
      PaneCell cell = pen;
      cell.ch = text[i];
      row.push_back(cell);
    }
    rows.push_back(row);
  }
  return rows;
}

bool Tmux::WaitFor(const std::string& text, int timeout_ms) {
  for (int waited = 0; waited <= timeout_ms; waited += 20) {
    for (const std::string& row : Text()) {
      if (row.find(text) != std::string::npos) return true;
    }
    Pause(20);
  }
  return false;
}

bool Tmux::WaitGone(const std::string& text, int timeout_ms) {
  for (int waited = 0; waited <= timeout_ms; waited += 20) {
    bool found = false;
    for (const std::string& row : Text()) found = found || row.find(text) != std::string::npos;
    if (!found) return true;
    Pause(20);
  }
  return false;
}

bool Tmux::Dead() { return Run("display -p -t t '#{pane_dead}'").rfind("1", 0) == 0; }

int Tmux::WaitExit(int timeout_ms) {
  for (int waited = 0; waited <= timeout_ms; waited += 20) {
    if (Dead()) {
      std::string status = Run("display -p -t t '#{pane_dead_status}'");
      std::string signal = Run("display -p -t t '#{pane_dead_signal}'");
      if (!signal.empty() && signal != "\n" && signal != "0\n") return 128 + std::stoi(signal);
      return status.empty() || status == "\n" ? -1 : std::stoi(status);
    }
    Pause(20);
  }
  return -1;
}

}  // namespace tintora::e2e
