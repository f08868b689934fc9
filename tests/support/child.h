// Runs a piece of a test in a forked child process, for what must not touch the test process:
// a changed user, a mount namespace, a lowered resource limit, a signal.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tintora::testing {

// A child's report that it cannot do its part here: `Skip(reason)` in the child; the test body
// asks `SkipReason(report)` and skips itself, since a skip inside a helper would not end the test:
//   if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
inline constexpr std::string_view kSkipMark = "skip: ";
inline std::string Skip(std::string_view reason) {
  return std::string(kSkipMark) + std::string(reason);
}
inline std::optional<std::string> SkipReason(std::string_view report) {
  if (report.substr(0, kSkipMark.size()) != kSkipMark) return std::nullopt;
  return std::string(report.substr(kSkipMark.size()));
}

// Gives `signal` its default action and lets it through, as a program started from a shell finds
// it: a test may run where it is ignored (under nohup, as a background job) or blocked.
inline void DefaultSignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Runs `body` in a child and returns the text it reports, followed by what ended the child when
// that was not a normal exit.
inline std::string RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::string("fork: ") + std::strerror(errno);
  }
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& error) {
      report = std::string("exception in the child: ") + error.what();
    } catch (...) {
      report = "exception in the child";
    }
    size_t sent = 0;
    while (sent < report.size()) {
      const ssize_t n = write(fds[1], report.data() + sent, report.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(1);
      sent += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    report.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    return report + " (child killed by signal " + std::to_string(WTERMSIG(status)) + ")";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return report + " (child exited with " + std::to_string(WEXITSTATUS(status)) + ")";
  }
  return report;
}

}  // namespace tintora::testing
