/*
 * Forks a child onto the slave side of a new pseudo-terminal and keeps the master side for the
 * test. Output is gathered only while a read method runs, so until then it stays in the kernel's
 * buffer and a full buffer holds the child up. The read methods share one primitive, ReadSome, and
 * append to output_, which is never shortened, so offsets into it stay valid. Wait stores the
 * child's status once it is reaped, and Kill and the destructor check that before they signal.
 */
#include "e2e/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tintora::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds down and never goes below 0, since poll takes a negative timeout as no limit.
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

Pty::Pty(const Options& options) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const char* name = ptsname(master_);
  if (name == nullptr) return;
  const std::string slave_name = name;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // Everything the child needs is made before the fork.
  std::vector<char*> argv;
  for (const std::string& arg : options.command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& var : options.env) envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);
  pid_ = fork();
  // Leaves the parent, and also a failed fork: pid_ is then -1 and Wait returns -1 at once.
  if (pid_ != 0) return;
  // A new session has no controlling terminal yet, so the slave opened next can become it.
  setsid();
  const int slave = open(slave_name.c_str(), O_RDWR);  // the session's controlling terminal
  if (slave < 0) _exit(126);
  ioctl(slave, TIOCSCTTY, 0);
  ioctl(slave, TIOCSWINSZ, &size);
  if (options.non_blocking) fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);  // one open file description for all three
  if (slave > 2) close(slave);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGHUP, options.ignore_hangup ? SIG_IGN : SIG_DFL);
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(126);
  if (options.run) _exit(options.run());
  // No PATH search takes place: command[0] must be a path. Status 127 means that the exec failed,
  // 126 that the setup before it did.
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

Pty::~Pty() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    Wait();
  }
  if (master_ >= 0) close(master_);
}

void Pty::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// True means "go on", even if nothing came within wait_ms; callers keep their own deadlines.
bool Pty::ReadSome(size_t piece, int wait_ms) {
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, wait_ms);
  if (ready <= 0) return ready == 0 || errno == EINTR;
  std::string buffer(piece, '\0');
  const ssize_t n = read(master_, buffer.data(), buffer.size());
  if (n > 0) {
    output_.append(buffer, 0, static_cast<size_t>(n));
    return true;
  }
  return n < 0 && (errno == EINTR || errno == EAGAIN);  // EIO: every slave end is closed
}

void Pty::ReadFor(int ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (MsLeft(deadline) > 0 && ReadSome(4096, MsLeft(deadline))) {
  }
}

bool Pty::ReadUntil(std::string_view text, size_t from, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Searches everything gathered from the offset on, so text split between two reads is found,
    // as is text read earlier.
    if (output_.size() >= from && output_.find(text, from) != std::string::npos) return true;
    if (MsLeft(deadline) == 0 || !ReadSome(4096, MsLeft(deadline))) return false;
  }
}

int Pty::ReadToEnd(size_t piece, int pause_ms, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (MsLeft(deadline) > 0) {
    if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    // Waits in slices of at most 100 ms; a silent slice only loops. Once reading ends, the child
    // gets the remaining time to exit.
    if (!ReadSome(piece, std::min(MsLeft(deadline), 100))) return Wait(MsLeft(deadline));
  }
  return -1;
}

void Pty::Close() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

// Gives the raw wait status, to be taken apart with WIFEXITED and the like. Even a timeout of 0
// checks once.
int Pty::Wait(int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (status_ < 0 && pid_ > 0) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = status;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (MsLeft(deadline) == 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

void Pty::Kill(int signal) {
  // A reaped child's pid may belong to another process, so it is no longer signalled.
  if (pid_ > 0 && status_ < 0) kill(pid_, signal);
}

}  // namespace tintora::e2e
