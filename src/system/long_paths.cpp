#include "system/long_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

namespace tintora {

namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

// The longest start of `path` that ends before a "/" and that one call takes, "/" for a path
// whose only such "/" is its first; all of `path` where it is short enough.
std::string_view FirstPart(std::string_view path) {
  if (path.size() < PATH_MAX) return path;
  const size_t slash = path.rfind('/', PATH_MAX - 1);
  if (slash == std::string_view::npos) return path;  // one name too long: the call says so
  return path.substr(0, slash == 0 ? 1 : slash);
}

// Opens the directory `path` names (a relative one from the current directory), a part at a
// time; a descriptor or -1 with errno set.
int OpenDirectoryInParts(std::string_view path) {
  int fd = -1;
  while (!path.empty()) {
    const std::string part(FirstPart(path));
    path.remove_prefix(part.size());
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const int next = openat(fd < 0 ? AT_FDCWD : fd, part.c_str(), kDirectoryFlags);
    const int err = errno;
    if (fd >= 0) close(fd);
    if (next < 0) {
      errno = err;
      return -1;
    }
    fd = next;
  }
  return fd;
}

}  // namespace

int OpenDirectory(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  return OpenDirectoryInParts(path);
}

int StatPath(const std::string& path, struct stat& st) {
  if (path.size() < PATH_MAX) return stat(path.c_str(), &st) == 0 ? 0 : errno;
  // The directory that holds the last name, then the name in it (with any slashes after it, so
  // that it must be a directory where the path says so).
  const size_t end = path.find_last_not_of('/');
  const size_t slash = path.rfind('/', end);
  const std::string name = path.substr(slash + 1);
  const std::string_view dir = slash == std::string::npos ? std::string_view(".")
                               : slash == 0               ? std::string_view("/")
                                                          : std::string_view(path).substr(0, slash);
  const int fd = OpenDirectoryInParts(dir);
  if (fd < 0) return errno;
  const int result = fstatat(fd, name.c_str(), &st, 0) == 0 ? 0 : errno;
  close(fd);
  return result;
}

}  // namespace tintora
