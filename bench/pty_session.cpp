/*
 * Starts a program on a pseudo-terminal with a chosen environment, gathers its output in bursts,
 * reads its state and memory from /proc, and ends it. Spawn comes first and hands out a session
 * only when the start succeeded. The output kept by pty_ grows from wait to wait, while a Burst
 * holds just the bytes of its own wait.
 */
#include "pty_session.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>

extern char** environ;

namespace tintora::bench {

std::unique_ptr<PtySession> PtySession::Spawn(const SpawnOptions& options, std::string& error) {
  // Everything the child needs is made before the clock starts: the environment inherited (as
  // far as asked) with the variables given set or removed, and the terminal.
  testing::Pty::Options start;
  start.command = options.argv;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    const bool replaced = std::any_of(options.env.begin(), options.env.end(), [&](const auto& e) {
      return e.substr(0, e.find('=')) == name;
    });
    // An unset inherit lets every name through; a set but empty one lets none.
    const bool inherited =
        !options.inherit ||
        std::find(options.inherit->begin(), options.inherit->end(), name) != options.inherit->end();
    // With env {"LANG=C", "TERM"}, an inherited LANG=en is skipped here and LANG=C added below, so
    // LANG appears once; TERM is skipped and not added back.
    if (!replaced && inherited) start.env.push_back(text);
  }
  // An entry without '=' only removes the variable.
  for (const std::string& entry : options.env) {
    if (entry.find('=') != std::string::npos) start.env.push_back(entry);
  }
  start.dir = options.cwd;
  start.cols = options.cols;
  start.rows = options.rows;
  std::unique_ptr<PtySession> session(new PtySession(start));
  if (!session->pty_.started()) {
    error = session->pty_.error();
    return nullptr;
  }
  return session;
}

bool PtySession::Asleep() const {
  std::ifstream stat("/proc/" + std::to_string(pid()) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The state follows the command's name in parentheses, which may hold anything.
  const std::size_t name_end = text.rfind(')');
  // In "7 (a) b) S 1" the last parenthesis is the one that ends the name. An unreadable file
  // leaves the text empty and counts as not asleep.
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
  for (;;) {
    const Clock::time_point now = Clock::now();
    const bool waiting_first = first_byte && !any;
    const bool window_passed = !waiting_first && now >= burst.last + window;
    // Tested before the limit, so a wait with both behind it ends as quiet, not as timed out. With
    // a window of 50 ms and the last byte at 120 ms, it can end from 170 ms on.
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
    // ReadOnce adds to the session's whole output, so the size before it marks where the new chunk
    // starts.
    const std::size_t before = pty_.output().size();
    const testing::Pty::Got got = pty_.ReadOnce(wake);
    if (got == testing::Pty::Got::kNothing) continue;
    if (got == testing::Pty::Got::kClosed) {
      // The last process that had the terminal open has closed it.
      burst.quiet = Clock::now();
      burst.closed = true;
      return burst;
    }
    any = true;
    burst.last = Clock::now();
    const std::string_view chunk = std::string_view(pty_.output()).substr(before);
    burst.bytes.append(chunk);
    if (on_output) {
      const std::string answer = on_output(chunk);
      if (!answer.empty()) Write(answer);
    }
  }
}

long PtySession::StatusKib(std::string_view field) const {
  std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // For "VmRSS:   5120 kB", stol skips the blanks, stops at the unit and gives 5120.
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

Ending PtySession::Finish(Millis grace) {
  // A repeated call returns the stored ending, whatever its grace, and signals nothing.
  if (finished_) return ending_;
  finished_ = true;
  const int status =
      pty_.End(SIGTERM, std::chrono::duration_cast<Clock::duration>(grace), ending_.killed);
  // A negative status is not decoded: exited stays false and signal stays 0.
  if (status >= 0 && WIFEXITED(status)) {
    ending_.exited = true;
    ending_.code = WEXITSTATUS(status);
  } else if (status >= 0 && WIFSIGNALED(status)) {
    ending_.signal = WTERMSIG(status);
  }
  return ending_;
}

}  // namespace tintora::bench
