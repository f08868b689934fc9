/*
 * Starts a program on a new pseudo-terminal and keeps the master end, through which input is sent
 * and output is collected. The constructor opens the pair and hands the other end by name to Spawn
 * or Fork; success leaves pid_ positive, failure leaves it at -1 with error_ set. Reading goes
 * through ReadOnce, which appends to output_. Reaped alone collects the wait status, so once
 * status_ is 0 or more the pid is no longer the program's and must not be signalled.
 */
#include "support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace tintora::testing {
namespace {

using Clock = Pty::Clock;

// Part milliseconds are cut off: with 0.9 ms left this gives 0, which the callers take as
// time-out.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Clamped at zero because ppoll rejects a negative time. 1250000000 ns left becomes 1 s and
// 250000000 ns.
timespec TimeLeft(Clock::time_point deadline) {
  const auto nanos = std::max<long long>(
      0, std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count());
  timespec value{};
  value.tv_sec = static_cast<time_t>(nanos / 1000000000);
  value.tv_nsec = static_cast<long>(nanos % 1000000000);
  return value;
}

// The strings as the argument vector exec takes, ending in a null pointer.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers borrow the strings' text, so the vector passed in must outlive the result
  // unchanged.
  for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Sends the signal to the program's process group, or to the program where it has none (yet).
void SignalGroup(pid_t pid, int signal) {
  if (kill(-pid, signal) != 0) kill(pid, signal);
}

}  // namespace

Pty::Pty(const Options& options) {
  if (options.command.empty() && !options.run) {
    error_ = "no program given";
    return;
  }
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.cols);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int child_side = -1;
  if (openpty(&master_, &child_side, nullptr, nullptr, &size) != 0) {
    error_ = std::string("openpty: ") + std::strerror(errno);
    master_ = -1;
    return;
  }
  // Without close-on-exec the started program would inherit the master, and closing it here would
  // not hang up the terminal.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(child_side, F_SETFD, FD_CLOEXEC);
  char child_name[64];
  if (const int named = ptsname_r(master_, child_name, sizeof child_name); named != 0) {
    error_ = std::string("ptsname: ") + std::strerror(named);
  } else {
    child_name_ = child_name;
    if (options.run || options.ignore_hangup) {
      Fork(options, child_name_);
    } else {
      Spawn(options, child_name_);
    }
  }
  close(child_side);  // held open until the child has its own, so that the size stays set
  // Lets Send and ReadOnce wait in poll with a limit instead of blocking in the call. The flag
  // belongs to the master's open file description, so the program's end is unaffected.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void Pty::Spawn(const Options& options, const std::string& child_name) {
  const std::vector<char*> argv = Pointers(options.command);
  const std::vector<char*> envp = Pointers(options.env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, child_name.c_str(),
                                   O_RDWR | (options.non_blocking ? O_NONBLOCK : 0), 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  if (!options.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The session is made before the file actions run: the open makes the terminal its own.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Exec keeps the signal mask and ignored signals of the calling process, so both are reset
  // explicitly.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  spawned_ = Clock::now();
  // The error number is the return value, not errno. A program that cannot be executed is reported
  // here, while after Fork it shows only as exit status 127.
  const int failed = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    pid_ = -1;
    error_ = options.command[0] + ": " + std::strerror(failed);
  }
}

void Pty::Fork(const Options& options, const std::string& child_name) {
  // Everything the child needs is made before the fork.
  const std::vector<char*> argv = Pointers(options.command);
  const std::vector<char*> envp = Pointers(options.env);
  spawned_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    return;
  }
  if (pid_ > 0) return;
  // Must come before the terminal is opened: only a session leader without a terminal can acquire
  // a controlling one.
  setsid();
  const int terminal =
      open(child_name.c_str(), O_RDWR | (options.non_blocking ? O_NONBLOCK : 0));  // its own
  if (terminal < 0) _exit(126);
  ioctl(terminal, TIOCSCTTY, 0);
  for (int fd = 0; fd < 3; ++fd) dup2(terminal, fd);  // one open file description for all three
  // If this process had a standard descriptor closed, the open may have returned 0, 1 or 2, which
  // must stay open.
  if (terminal > 2) close(terminal);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  // After the loop, which would undo it; an ignored signal stays ignored across exec.
  if (options.ignore_hangup) ::signal(SIGHUP, SIG_IGN);
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
  // _exit skips exit handlers and the flushing of stdio buffers copied from the parent, which
  // would otherwise be written twice.
  if (options.run) _exit(options.run());
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

Pty::~Pty() {
  if (pid_ > 0 && status_ < 0) {
    SignalGroup(pid_, SIGKILL);
    Wait();
  }
  if (master_ >= 0) close(master_);
}

Clock::time_point Pty::Send(std::string_view bytes) {
  const Clock::time_point now = Clock::now();
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    // The terminal's input queue is full: wait for room, then retry the rest. Send has no deadline
    // of its own.
    if (written < 0 && errno == EAGAIN) {
      pollfd fd{master_, POLLOUT, 0};
      poll(&fd, 1, 100);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return now;
}

Pty::Got Pty::ReadOnce(Clock::time_point deadline, size_t piece) {
  if (master_ < 0) return Got::kClosed;
  char buffer[65536];
  for (;;) {
    // Computed anew each round, so interruptions do not extend the deadline. A deadline already
    // past still picks up output that is waiting.
    const timespec wait = TimeLeft(deadline);
    pollfd fd{master_, POLLIN, 0};
    const int ready = ppoll(&fd, 1, &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Got::kClosed;
    if (ready == 0) return Got::kNothing;
    // ppoll reports a hangup as ready too, so the read has to tell output from a closed terminal.
    const ssize_t count = read(master_, buffer, std::min(piece, sizeof buffer));
    if (count > 0) {
      output_.append(buffer, static_cast<size_t>(count));
      return Got::kOutput;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return Got::kClosed;  // end of file or EIO: every other end of the terminal is closed
  }
}

void Pty::ReadFor(int ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline && ReadOnce(deadline, 4096) != Got::kClosed) {
  }
}

bool Pty::ReadUntil(std::string_view text, size_t from, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Searched before each read, so text already received counts, and again from `from`, so text
    // split across two reads is found.
    if (output_.size() >= from && output_.find(text, from) != std::string::npos) return true;
    if (ReadOnce(deadline, 4096) != Got::kOutput) return false;
  }
}

int Pty::ReadToEnd(size_t piece, int pause_ms, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (MsLeft(deadline) > 0) {
    // Sets the pace: 1000-byte pieces with a 50 ms pause give at most about 20000 bytes a second.
    if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    const Clock::time_point wait =
        std::min(deadline, Clock::now() + std::chrono::milliseconds(100));
    // A program may close its terminal before it exits, so the remaining time goes to waiting for
    // its status.
    if (ReadOnce(wait, piece) == Got::kClosed) return Wait(MsLeft(deadline));
  }
  return -1;
}

void Pty::Close() {
  if (master_ >= 0) close(master_);
  // Later calls of Send and ReadOnce return at once, and the destructor does not close the number
  // again.
  master_ = -1;
}

bool Pty::PauseOutput(bool paused) {
  // O_NOCTTY keeps this terminal from becoming the calling process's own controlling terminal.
  const int fd = open(child_name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = tcflow(fd, paused ? TCOOFF : TCOON) == 0;
  // Left open, this descriptor would keep ReadOnce from ever seeing the terminal closed.
  close(fd);
  return done;
}

bool Pty::Reaped() {
  if (status_ >= 0 || pid_ <= 0) return true;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) status_ = status;
  // Errors other than an interruption also count as ended, or the waiting loops would never
  // finish; status_ then stays -1.
  return done == pid_ || (done < 0 && errno != EINTR);
}

int Pty::Wait(int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!Reaped()) {
    if (MsLeft(deadline) == 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The raw status from waitpid, to be decoded with WIFEXITED and the like: exit status 3 reads as
  // 768, death by SIGKILL as 9.
  return status_;
}

void Pty::Kill(int signal) {
  if (pid_ > 0 && status_ < 0) kill(pid_, signal);
}

int Pty::End(int signal, Clock::duration grace, bool& killed) {
  killed = false;
  if (pid_ <= 0 || status_ >= 0) return status_;
  // Once: a second signal could come in the middle of the program's end and change what it does.
  SignalGroup(pid_, signal);
  const Clock::time_point kill_at = Clock::now() + grace;
  while (!Reaped()) {
    // Checked once a round, and a round waits at most about 5 ms, so SIGKILL follows the end of
    // `grace` closely.
    if (!killed && Clock::now() >= kill_at) {
      SignalGroup(pid_, SIGKILL);
      killed = true;
    }
    if (ReadOnce(Clock::now() + std::chrono::milliseconds(5)) == Got::kClosed) {
      // ReadOnce returns immediately on a closed terminal, so without this sleep the loop would
      // spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // closed: only wait
    }
  }
  // Not SignalGroup: its fallback would signal the pid itself, which has already been reaped.
  kill(-pid_, SIGKILL);  // whatever else of the program's process group is left goes too
  return status_;
}

}  // namespace tintora::testing
