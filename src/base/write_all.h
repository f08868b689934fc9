// Writing a whole buffer to a file descriptor: no library beyond the system call, so that a signal
// handler and the smallest programs can use it.
#pragma once

#include <string_view>

namespace tintora {

// Writes everything, retrying after interruptions; gives up on an error. Safe in a handler.
void WriteAll(int fd, std::string_view bytes);

}  // namespace tintora
