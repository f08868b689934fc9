/*
 * Loops over write, dropping the bytes taken from the front of the view, and sleeps in poll only
 * when the descriptor is full; one deadline, fixed at the start, covers all the waits together.
 */
#include "system/write_all.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tintora {
namespace {

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe, unlike std::chrono's clocks
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

int WriteAll(int fd, std::string_view bytes, int timeout_ms) {
  const long long deadline = timeout_ms < 0 ? 0 : NowMs() + timeout_ms;
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    // No progress and no errno to go by: trying again could loop forever.
    if (written == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // Full, and the descriptor does not wait by itself (a terminal someone left non-blocking).
    int wait = -1;
    if (timeout_ms >= 0) {
      const long long left = deadline - NowMs();
      if (left <= 0) return ETIMEDOUT;
      wait = static_cast<int>(left);
    }
    pollfd writable{fd, POLLOUT, 0};
    const int ready = poll(&writable, 1, wait);
    if (ready < 0 && errno != EINTR) return errno;
    // With an error or hang-up alone, poll would return at once each time round; an interrupted
    // poll instead goes back to write, with the time left counted anew.
    if (ready > 0 && (writable.revents & POLLOUT) == 0) {
      return (writable.revents & POLLNVAL) != 0 ? EBADF : EIO;
    }
  }
  return 0;
}

}  // namespace tintora
