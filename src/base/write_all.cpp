#include "base/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tintora {

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return ENOSPC;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // Full, and the descriptor does not wait by itself (a terminal someone left non-blocking).
    pollfd writable{fd, POLLOUT, 0};
    const int ready = poll(&writable, 1, -1);
    if (ready < 0 && errno != EINTR) return errno;
    if (ready > 0 && (writable.revents & POLLOUT) == 0) {
      return (writable.revents & POLLNVAL) != 0 ? EBADF : EIO;
    }
  }
  return 0;
}

}  // namespace tintora
