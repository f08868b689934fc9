// Runs a command on a pseudo-terminal of its own whose output the test reads at the pace it
// chooses, byte for byte: for what tmux, which reads at once and interprets, cannot show.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tintora::e2e {

class Pty {
 public:
  struct Options {
    std::vector<std::string> command;  // the program and its arguments
    std::function<int()> run;          // instead of a command: run in the child, its exit status
    std::vector<std::string> env;      // the whole environment, "NAME=value"
    std::string dir;                   // the working directory
    bool non_blocking = false;         // the terminal left non-blocking (O_NONBLOCK) at the start
    bool ignore_hangup = false;        // started with SIGHUP ignored (as under nohup)
  };
  // Starts the command as a session leader with the terminal (80 x 25) as its own.
  explicit Pty(const Options& options);
  ~Pty();  // kills what still runs
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Types the bytes.
  void Send(std::string_view bytes);
  // Reads what comes for `ms` milliseconds.
  void ReadFor(int ms);
  // Reads until the output from `from` on holds the text; false on time-out.
  bool ReadUntil(std::string_view text, size_t from = 0, int timeout_ms = 10000);
  // Reads until the terminal is closed by the program's end, in pieces of `piece` bytes with a
  // pause of `pause_ms` before each (a terminal that reads slowly); the wait status, or -1 on
  // time-out.
  int ReadToEnd(size_t piece = 4096, int pause_ms = 0, int timeout_ms = 30000);
  // Closes the terminal's other end, as a terminal window that is closed does.
  void Close();
  // The wait status once the program has ended, or -1 on time-out.
  int Wait(int timeout_ms = 10000);
  void Kill(int signal);

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

 private:
  bool ReadSome(size_t piece, int wait_ms);  // false once the other end is closed

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace tintora::e2e
