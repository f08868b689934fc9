#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

namespace tintora {
namespace {

// State shared with the handlers. They only read it, set flags and call write(2), tcsetattr,
// sigaction and raise.
volatile sig_atomic_t g_restore = static_cast<int>(RestoreLevel::kNothing);
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_asked = 0;
volatile sig_atomic_t g_continued = 0;
int g_wake_read = -1;
int g_wake_write = -1;
termios g_shell_modes{};
// The reset bytes, whole whatever their length: made outside the handler, which only reads them.
char* g_reset = nullptr;
std::size_t g_reset_length = 0;

// Crashes: the terminal is put back, then the signal ends the program as usual (core dump).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Signals that become work for the input loop: a new size, a stop asked from outside, a continue.
constexpr int kEventSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

struct SavedAction {
  int signal = 0;
  struct sigaction action {};
};
// Room for every signal: each is installed once.
SavedAction g_old_actions[NSIG];
std::size_t g_old_count = 0;

// How long a signal's reset may wait for the terminal to take it: a terminal that reads takes
// it within milliseconds, also behind a full buffer of pictures; one that takes nothing (a
// stalled link, a paused emulator) must not keep a kill from ending the program.
constexpr int kResetWaitMs = 1000;

void RestoreFromSignal() {
  const int level = g_restore;
  g_restore = static_cast<int>(RestoreLevel::kNothing);
  if (level == static_cast<int>(RestoreLevel::kAll)) {
    // Non-blocking for the reset, so that the wait keeps its bound. The flags belong to the open
    // terminal, which the shell shares, and go back as they were.
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    WriteAll(STDOUT_FILENO, std::string_view(g_reset, g_reset_length), kResetWaitMs);
    if (blocking) fcntl(STDOUT_FILENO, F_SETFL, flags);
  }
  if (level != static_cast<int>(RestoreLevel::kNothing)) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_modes);
  }
}

// For ending and crash signals. SA_RESETHAND has put back the default action; the signal raised
// again is delivered when the handler returns and ends the process the way the parent expects.
void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  RunEndingCleanups();  // what their owners registered: a save leaves no temporary file
  RestoreFromSignal();
  raise(signal);  // NOLINT(cert-err33-c): a handler has no other way to end
  errno = saved_errno;
}

void OnEventSignal(int signal) {
  const int saved_errno = errno;
  if (signal == SIGWINCH) {
    g_resized = 1;
  } else if (signal == SIGTSTP) {
    g_stop_asked = 1;
  } else {
    g_continued = 1;
  }
  const char byte = 0;
  if (g_wake_write >= 0 && write(g_wake_write, &byte, 1) < 0) {
    // A full pipe already wakes the reader.
  }
  errno = saved_errno;
}

// A crash by stack overflow needs a stack of its own for the handler.
alignas(16) char g_signal_stack[64 * 1024];

}  // namespace

bool InstallSignalHandlers(SignalSetUp& found) {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_wake_read = wake[0];
  g_wake_write = wake[1];

  stack_t stack{};
  stack.ss_sp = g_signal_stack;
  stack.ss_size = sizeof g_signal_stack;
  sigaltstack(&stack, nullptr);

  // One call per signal: the new action goes in at once, and an ignored one is put back. The
  // ending signals are held back meanwhile, so one that is to stay ignored is never taken by
  // the handler (setting SIG_IGN again discards it).
  EndingSignalsBlocked blocked;
  auto install = [](int signal, void (*handler)(int), int flags, bool keep_ignored) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction old {};
    if (sigaction(signal, &action, &old) != 0) return false;
    if (keep_ignored && old.sa_handler == SIG_IGN) {
      sigaction(signal, &old, nullptr);
      return false;
    }
    if (g_old_count < std::size(g_old_actions)) g_old_actions[g_old_count++] = {signal, old};
    return true;
  };
  found = SignalSetUp{};
  ForEachEndingSignal([&](int signal) {
    const bool installed = install(signal, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, true);
    if (signal == SIGHUP) found.hangup_handled = installed;
  });
  for (int signal : kCrashSignals) {
    install(signal, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, false);
  }
  for (int signal : kEventSignals) {
    const bool installed = install(signal, OnEventSignal, SA_RESTART, signal == SIGTSTP);
    if (signal == SIGTSTP) found.can_suspend = installed;
  }
  // A file size limit makes the write fail with EFBIG, reported as a full disk, instead of
  // ending the program in the middle of a save.
  install(SIGXFSZ, SIG_IGN, 0, false);
  return true;
}

void RemoveSignalHandlers() {
  for (std::size_t i = 0; i < g_old_count; ++i) {
    sigaction(g_old_actions[i].signal, &g_old_actions[i].action, nullptr);
  }
  g_old_count = 0;
  close(g_wake_read);
  close(g_wake_write);
  g_wake_read = g_wake_write = -1;
}

void SetResetBytes(std::string_view bytes) {
  char* copy = new char[bytes.size() + 1];
  std::memcpy(copy, bytes.data(), bytes.size());
  char* old = nullptr;
  {
    EndingSignalsBlocked blocked;
    old = std::exchange(g_reset, copy);
    g_reset_length = bytes.size();
  }
  delete[] old;
}

void SaveShellModes(const termios& modes) {
  EndingSignalsBlocked blocked;
  g_shell_modes = modes;
}

const termios& ShellModes() { return g_shell_modes; }

void SetRestoreLevel(RestoreLevel level) { g_restore = static_cast<int>(level); }

SignalWork TakeSignalWork() {
  SignalWork work;
  if (g_stop_asked != 0) {
    g_stop_asked = 0;
    work.stop_asked = true;
  }
  if (g_continued != 0) {
    g_continued = 0;
    work.continued = true;
  }
  if (g_resized != 0) {
    g_resized = 0;
    work.resized = true;
  }
  return work;
}

void ForgetStopAndContinue() {
  g_stop_asked = 0;
  g_continued = 0;
}

int SignalWakeFd() { return g_wake_read; }

void DrainSignalWake() {
  char bytes[64];
  while (g_wake_read >= 0 && read(g_wake_read, bytes, sizeof bytes) > 0) {
  }
}

void EndAsHangup() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  RunEndingCleanups();
  RestoreFromSignal();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGHUP, &default_action, nullptr);
  sigset_t hangup;
  sigemptyset(&hangup);
  sigaddset(&hangup, SIGHUP);
  raise(SIGHUP);  // NOLINT(cert-err33-c): the _exit below ends it where this cannot
  pthread_sigmask(SIG_UNBLOCK, &hangup, nullptr);
  _exit(128 + SIGHUP);  // not reached
}

}  // namespace tintora
