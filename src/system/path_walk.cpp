#include "system/path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace tintora {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the kernel follows before ELOOP

[[noreturn]] void FailErrno(int err, const std::string& path) {
  throw FileError(ErrorFromErrno(err), path);
}

// The names of a path in order. A path that ends in "/" (or is only "/") ends in ".", so that
// its last name must be a directory, as the system would have it.
std::deque<std::string> Components(std::string_view path) {
  std::deque<std::string> names;
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) names.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (path.empty() || path.back() == '/') names.emplace_back(".");
  return names;
}

// The text of the link that `fd` (opened with O_PATH | O_NOFOLLOW) stands for.
std::string LinkText(int fd, const std::string& name) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlinkat(fd, "", buffer.data(), buffer.size());
    if (n < 0) FailErrno(errno, name);
    if (static_cast<size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Whether the kernel's guard for links in shared directories lets this user follow a link of
// `link_owner` in the directory `dir`: in a sticky directory that everyone may write, only a
// link of the user or of the directory's owner is followed.
bool MayFollowLink(const struct stat& dir, uid_t link_owner) {
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link_owner == geteuid() || link_owner == dir.st_uid;
}

}  // namespace

Location Locate(const std::string& path) {
  // An empty name, or one with a NUL byte the system would cut it at, names no file.
  if (path.empty() || path.find('\0') != std::string::npos) throw FileError(kErrBadFileName, path);
  std::deque<std::string> rest = Components(path);
  UniqueFd dir(open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir) FailErrno(errno, path);
  for (int links = 0;;) {
    const std::string name = std::move(rest.front());
    rest.pop_front();
    UniqueFd fd(openat(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
      // Not there: a new file, if it is the last name. A missing directory is reported.
      if (errno == ENOENT && rest.empty()) return Location{std::move(dir), name};
      FailErrno(errno, path);
    }
    struct stat st;
    if (fstat(fd.get(), &st) != 0) FailErrno(errno, path);
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) FailErrno(ELOOP, path);
      struct stat dir_st;
      if (fstat(dir.get(), &dir_st) != 0) FailErrno(errno, path);
      if (!MayFollowLink(dir_st, st.st_uid)) throw FileError(kErrPermissionDenied, path);
      const std::string to = LinkText(fd.get(), path);
      if (to.empty()) FailErrno(ENOENT, path);
      // An absolute link starts again at the root, a relative one in the link's directory.
      if (to.front() == '/') {
        dir.Reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!dir) FailErrno(errno, path);
      }
      const std::deque<std::string> names = Components(to);
      rest.insert(rest.begin(), names.begin(), names.end());
      continue;
    }
    if (rest.empty()) return Location{std::move(dir), name, true, st};
    if (!S_ISDIR(st.st_mode)) FailErrno(ENOTDIR, path);
    dir = std::move(fd);
  }
}
}  // namespace tintora
