#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

extern char** environ;

namespace tintora::bench {

namespace {

timespec ToTimespec(Clock::duration duration) {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
  timespec value{};
  value.tv_sec = static_cast<time_t>(nanos / 1000000000);
  value.tv_nsec = static_cast<long>(nanos % 1000000000);
  return value;
}

}  // namespace

std::unique_ptr<PtySession> PtySession::Spawn(const SpawnOptions& options, std::string& error) {
  if (options.argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  // Everything the child needs is made before the clock starts.
  std::vector<std::string> env_text;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    const bool replaced = std::any_of(options.env.begin(), options.env.end(), [&](const auto& e) {
      return e.substr(0, e.find('=')) == name;
    });
    const bool inherited =
        !options.inherit ||
        std::find(options.inherit->begin(), options.inherit->end(), name) != options.inherit->end();
    if (!replaced && inherited) env_text.push_back(text);
  }
  // An entry without '=' only removes the variable.
  for (const std::string& entry : options.env) {
    if (entry.find('=') != std::string::npos) env_text.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_text = options.argv;
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  // The terminal is opened before the clock starts; the child gets its side as standard input,
  // output and error and, as the leader of a new session that opens it, as its controlling
  // terminal. posix_spawn starts the child without copying the benchmark (the kernel's vfork),
  // so the start measured is the program's own, not a copy of this process.
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.cols);
  size.ws_row = static_cast<unsigned short>(options.rows);
  std::unique_ptr<PtySession> session(new PtySession());
  int child_side = -1;
  if (openpty(&session->master_, &child_side, nullptr, nullptr, &size) != 0) {
    error = std::string("openpty: ") + std::strerror(errno);
    return nullptr;
  }
  fcntl(session->master_, F_SETFD, FD_CLOEXEC);
  fcntl(child_side, F_SETFD, FD_CLOEXEC);
  char child_name[64];
  if (const int named = ptsname_r(session->master_, child_name, sizeof child_name); named != 0) {
    close(child_side);
    error = std::string("ptsname: ") + std::strerror(named);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, child_name, O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The session is made before the file actions run: the open makes the terminal its own.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Signals as a fresh start has them, whatever the benchmark's own: none blocked, none ignored.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  pid_t pid = -1;
  session->spawned_ = Clock::now();
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(child_side);  // held open until the child has its own, so that the size stays set
  if (failed != 0) {
    error = options.argv[0] + ": " + std::strerror(failed);
    return nullptr;
  }
  session->pid_ = pid;
  fcntl(session->master_, F_SETFL, fcntl(session->master_, F_GETFL) | O_NONBLOCK);
  return session;
}

PtySession::~PtySession() {
  if (!reaped_ && pid_ > 0) Finish(Millis(500));
  if (master_ >= 0) close(master_);
}

Clock::time_point PtySession::Write(std::string_view bytes) {
  const Clock::time_point now = Clock::now();
  // The master is non-blocking; input this small always fits the terminal's buffer.
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return now;
}

bool PtySession::Asleep() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The state follows the command's name in parentheses, which may hold anything.
  const std::size_t name_end = text.rfind(')');
  return name_end != std::string::npos && text.compare(name_end, 3, ") S") == 0;
}

Burst PtySession::ReadUntilQuiet(Clock::time_point start, Millis quiet, Millis limit,
                                 bool first_byte,
                                 const std::function<std::string(std::string_view)>& on_output,
                                 bool until_asleep) {
  Burst burst;
  burst.start = start;
  burst.last = start;
  const Clock::time_point give_up = start + std::chrono::duration_cast<Clock::duration>(limit);
  const auto window = std::chrono::duration_cast<Clock::duration>(quiet);
  bool any = false;
  char buffer[65536];
  for (;;) {
    const Clock::time_point now = Clock::now();
    const bool waiting_first = first_byte && !any;
    const bool window_passed = !waiting_first && now >= burst.last + window;
    if (window_passed && (!until_asleep || Asleep())) {
      burst.quiet = now;
      return burst;
    }
    if (now >= give_up) {
      burst.quiet = now;
      burst.timed_out = true;
      return burst;
    }
    // A program still at work after the window is looked at again shortly.
    const Clock::time_point wake = window_passed
                                       ? std::min(now + std::chrono::milliseconds(2), give_up)
                                   : waiting_first ? give_up
                                                   : std::min(burst.last + window, give_up);
    const timespec wait = ToTimespec(wake - now);
    pollfd fd{master_, POLLIN, 0};
    const int ready = ppoll(&fd, 1, &wait, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      burst.quiet = Clock::now();
      burst.closed = true;
      return burst;
    }
    if (ready == 0) continue;
    const ssize_t count = read(master_, buffer, sizeof buffer);
    const Clock::time_point read_at = Clock::now();
    if (count > 0) {
      any = true;
      burst.last = read_at;
      const std::string_view chunk(buffer, static_cast<std::size_t>(count));
      burst.bytes.append(chunk);
      if (on_output) {
        const std::string answer = on_output(chunk);
        if (!answer.empty()) Write(answer);
      }
      continue;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // End of file or EIO: the last process that had the terminal open has closed it.
    burst.quiet = read_at;
    burst.closed = true;
    return burst;
  }
}

long PtySession::StatusKib(std::string_view field) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

Ending PtySession::Finish(Millis grace) {
  if (reaped_ || pid_ <= 0) return ending_;
  // One signal to the program's group, the program among it: a second could come in the middle of
  // its end and change what it does.
  if (kill(-pid_, SIGTERM) != 0) kill(pid_, SIGTERM);
  const Clock::time_point kill_at =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(grace);
  int status = 0;
  char buffer[4096];
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) break;
    if (Clock::now() >= kill_at && !ending_.killed) {
      if (kill(-pid_, SIGKILL) != 0) kill(pid_, SIGKILL);
      ending_.killed = true;
    }
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 5) > 0) {
      if (read(master_, buffer, sizeof buffer) <= 0) usleep(1000);  // closed: just wait
    }
  }
  // Whatever else of the program's process group is left goes too.
  kill(-pid_, SIGKILL);
  reaped_ = true;
  if (WIFEXITED(status)) {
    ending_.exited = true;
    ending_.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending_.signal = WTERMSIG(status);
  }
  return ending_;
}

}  // namespace tintora::bench
