#include "system/ending_signals.h"

#include <pthread.h>

#include <atomic>

namespace tintora {
namespace {

// Written before the count that publishes it, so a handler reads only complete entries.
constexpr int kMaxCleanups = 8;
EndingCleanup g_cleanups[kMaxCleanups];
std::atomic<int> g_cleanup_count{0};

}  // namespace

EndingSignalsBlocked::EndingSignalsBlocked() {
  // Made on the first use: the set stays the same while the program runs.
  static const sigset_t kEnding = [] {
    sigset_t set;
    sigemptyset(&set);
    ForEachEndingSignal([&](int signal) { sigaddset(&set, signal); });
    return set;
  }();
  pthread_sigmask(SIG_BLOCK, &kEnding, &old_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

bool RegisterEndingCleanup(EndingCleanup cleanup) {
  EndingSignalsBlocked blocked;
  const int count = g_cleanup_count.load();
  for (int i = 0; i < count; ++i) {
    if (g_cleanups[i] == cleanup) return true;
  }
  if (count == kMaxCleanups) return false;
  g_cleanups[count] = cleanup;
  g_cleanup_count.store(count + 1);
  return true;
}

void RunEndingCleanups() noexcept {
  const int count = g_cleanup_count.load();
  for (int i = 0; i < count; ++i) g_cleanups[i]();
}

}  // namespace tintora
