// Writing a whole buffer to a file descriptor: no library beyond the system calls, so that a
// signal handler and the smallest programs can use it.
#pragma once

#include <string_view>

namespace tintora {

// Writes everything, going on after interruptions and short writes; on a non-blocking
// descriptor it waits until the descriptor takes more, at most `timeout_ms` in all where that is
// not negative (ETIMEDOUT then). 0, or the errno value of the write that failed (EIO where the
// other end hung up). Async-signal-safe.
int WriteAll(int fd, std::string_view bytes, int timeout_ms = -1);

}  // namespace tintora
