// A program of the benchmark on the tests' pseudo-terminal driver: its output read in bursts that
// end when it goes quiet, timed read by read, and its memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty.h"

namespace tintora::bench {

using Clock = testing::Pty::Clock;
using Millis = std::chrono::duration<double, std::milli>;

// The output of one wait: everything read until the output went quiet.
struct Burst {
  std::string bytes;
  Clock::time_point start;  // when the wait began: the spawn, or the input written
  Clock::time_point last;   // when the last byte was read (start when none came)
  Clock::time_point quiet;  // when the quiet window had passed (or the wait ended otherwise)
  bool timed_out = false;   // the output did not go quiet within the limit
  bool closed = false;      // the program closed the terminal (it ended)
  // From the start to the last byte: the quiet window that showed the end is not counted.
  Millis Latency() const { return last - start; }
};

struct SpawnOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  // "NAME=value" set in addition to the inherited environment; "NAME" removes the variable.
  std::vector<std::string> env;
  // Where set, only these variables are inherited from the benchmark's own environment.
  std::optional<std::vector<std::string>> inherit;
  std::string cwd;  // empty: the current directory
  int cols = 80;
  int rows = 25;
};

// How the program ended.
struct Ending {
  bool exited = false;  // by exit: code holds the status
  int code = 0;
  int signal = 0;       // by this signal
  bool killed = false;  // it outlived the grace time and was killed with SIGKILL
};

class PtySession {
 public:
  // Starts the program in a new pseudo-terminal of the size given, as the leader of a new session
  // whose controlling terminal that is. Null and error set when it cannot be started.
  static std::unique_ptr<PtySession> Spawn(const SpawnOptions& options, std::string& error);

  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pty_.pid(); }
  Clock::time_point spawned() const { return pty_.spawned(); }

  // Writes the bytes in one write (as a terminal delivers one key or one mouse report) and
  // returns the time just before.
  Clock::time_point Write(std::string_view bytes) { return pty_.Send(bytes); }

  // Reads until no output has come for `quiet`, counting from `start`; with first_byte, the
  // quiet window starts only with the first byte. Gives up after `limit` from the start. Each
  // read is passed to on_output, whose result (answers to queries) is written back at once. With
  // until_asleep the window closes only while the program sleeps (waits in a system call, as for
  // input): a program that is still at work, only slower (under callgrind on a busy machine), is
  // not taken for done.
  Burst ReadUntilQuiet(Clock::time_point start, Millis quiet, Millis limit, bool first_byte = false,
                       const std::function<std::string(std::string_view)>& on_output = {},
                       bool until_asleep = false);

  // The program's peak resident set size (VmHWM) and its resident set size now (VmRSS) in KiB,
  // or -1 when they cannot be read.
  long PeakRssKib() const { return StatusKib("VmHWM:"); }
  long ResidentKib() const { return StatusKib("VmRSS:"); }

  // Ends the program: SIGTERM to its process group, SIGKILL to it after `grace`. Output that
  // comes meanwhile is read, so that the program never blocks on a full terminal.
  Ending Finish(Millis grace);

 private:
  explicit PtySession(const testing::Pty::Options& options) : pty_(options) {}
  long StatusKib(std::string_view field) const;  // a field of /proc/PID/status
  bool Asleep() const;                           // in a system call that waits

  testing::Pty pty_;
  bool finished_ = false;
  Ending ending_;
};

}  // namespace tintora::bench
