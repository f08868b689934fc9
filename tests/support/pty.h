// A program started on a pseudo-terminal of its own, whose output is read at the pace the caller
// chooses, byte for byte: the driver of the end-to-end tests (for what tmux, which reads at once
// and interprets, cannot show) and of the benchmark.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tintora::testing {

class Pty {
 public:
  using Clock = std::chrono::steady_clock;

  struct Options {
    std::vector<std::string> command;  // the program (looked up in PATH) and its arguments
    std::function<int()> run;          // instead of a command: run in the child, its exit status
    std::vector<std::string> env;      // the whole environment, "NAME=value"
    std::string dir;                   // the working directory; empty: this one
    int cols = 80;
    int rows = 25;
    bool non_blocking = false;   // the terminal left non-blocking (O_NONBLOCK) at the start
    bool ignore_hangup = false;  // started with SIGHUP ignored (as under nohup)
  };

  // Starts the command as the leader of a new session whose controlling terminal the pseudo-
  // terminal is, as its standard input, output and error, with no signal blocked and none
  // ignored but as asked. A command is started with posix_spawn: the kernel starts it without
  // copying this process (whose page tables a fork would copy first, which a measured start would
  // count); `run` and ignore_hangup need a child of this process, made with fork.
  explicit Pty(const Options& options);
  ~Pty();  // kills what still runs of the program's process group and reaps the program
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Whether the program could be started, and why not.
  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }
  Clock::time_point spawned() const { return spawned_; }

  // Types the bytes, in one write where the terminal takes them (as a terminal delivers a key or
  // a mouse report); returns the time just before.
  Clock::time_point Send(std::string_view bytes);

  enum class Got { kOutput, kNothing, kClosed };
  // Waits for output until `deadline` and appends what one read gives, at most `piece` bytes, to
  // output(). kClosed once every other end of the terminal is closed (the program has ended).
  Got ReadOnce(Clock::time_point deadline, size_t piece = 65536);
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
  // Stops the program's output as a terminal does on XOFF (a paused emulator): its writes wait
  // until the output goes on again. False where the terminal cannot be opened again.
  bool PauseOutput(bool paused);
  // The wait status once the program has ended, or -1 on time-out.
  int Wait(int timeout_ms = 10000);
  // Sends the signal to the program.
  void Kill(int signal);
  // Ends the program: `signal` once to its process group, SIGKILL after `grace`; output that
  // comes meanwhile is read, so that the program never blocks on a full terminal. The wait
  // status; `killed` tells whether SIGKILL was needed.
  int End(int signal, Clock::duration grace, bool& killed);

  const std::string& output() const { return output_; }

 private:
  void Spawn(const Options& options, const std::string& child_name);
  void Fork(const Options& options, const std::string& child_name);
  // Takes the program's wait status once it has ended; false while it runs.
  bool Reaped();

  int master_ = -1;
  std::string child_name_;  // the program's end of the terminal
  pid_t pid_ = -1;
  int status_ = -1;
  std::string error_;
  Clock::time_point spawned_;
  std::string output_;
};

}  // namespace tintora::testing
