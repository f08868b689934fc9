// The signals that end the program, a guard that holds them back, and the clean-ups that their
// owners register for the handler of such a signal to run (a save's unfinished temporary file).
#pragma once

#include <signal.h>

namespace tintora {

// Signals that end the program by default and may come from outside. The real-time signals end
// it too; ForEachEndingSignal adds them at run time.
inline constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Every ending signal, the real-time ones included.
template <typename Visit>
void ForEachEndingSignal(Visit visit) {
  for (int signal : kEndingSignals) visit(signal);
  const int last = SIGRTMAX;  // a library call: asked once, not once a signal
  for (int signal = SIGRTMIN; signal <= last; ++signal) visit(signal);
}

// Blocks the ending signals for its lifetime, so that a handler never sees half of a change.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

// A clean-up for the handler of a signal that ends the program; it must be async-signal-safe.
using EndingCleanup = void (*)() noexcept;
// Registers `cleanup` once (a second registration of the same function does nothing). There is
// room for a few; false when it is full.
bool RegisterEndingCleanup(EndingCleanup cleanup);
// Runs every registered clean-up, in the order of registration. Async-signal-safe.
void RunEndingCleanups() noexcept;

}  // namespace tintora
