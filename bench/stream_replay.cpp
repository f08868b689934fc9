/*
 * Loads a stream file into a static buffer, switches the terminal to raw mode and writes the first
 * part, then answers each read of input with the next one. The sizes in the header line cut the
 * bytes after it into parts, so replaying only moves a pointer forward.
 */
#include "stream_replay.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "system/write_all.h"

namespace tintora::bench {

namespace {

// The stream file, read whole: static, so that no allocation happens at start.
char g_file[1 << 20];

}  // namespace

int ReplayStream(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 2;
  std::size_t length = 0;
  for (;;) {
    const ssize_t got = read(fd, g_file + length, sizeof g_file - length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    length += static_cast<std::size_t>(got);
  }
  close(fd);
  if (length < 6 || std::memcmp(g_file, "TBRAW ", 6) != 0) return 2;

  constexpr int kMaxParts = 64;
  std::size_t sizes[kMaxParts];
  char* at = g_file + 6;
  // Each call moves `at` past the number it read: "TBRAW 2 5 3" gives count 2 and sizes 5 and 3,
  // and `at` stops on the newline before the first part.
  const long count = std::strtol(at, &at, 10);
  if (count < 1 || count > kMaxParts) return 2;
  for (long i = 0; i < count; ++i) sizes[i] = std::strtoul(at, &at, 10);
  if (*at != '\n') return 2;
  const char* part = at + 1;

  // Keys arrive as they are typed, and the bytes go out as they are.
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  WriteAll(STDOUT_FILENO, std::string_view(part, sizes[0]));
  part += sizes[0];
  char input[4096];
  long next = 1;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, input, sizeof input);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // One read releases one part, however many bytes it brought. After the last part, input is
    // read and dropped until it ends.
    if (next < count) {
      WriteAll(STDOUT_FILENO, std::string_view(part, sizes[next]));
      part += sizes[next];
      ++next;
    }
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}

}  // namespace tintora::bench
