#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/errors.h"

namespace tintora {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the kernel follows before ELOOP
constexpr char kEndOfFile = 26;

[[noreturn]] void Fail(int number, const std::string& name) { throw FormsError(number, name); }

[[noreturn]] void FailErrno(int err, const std::string& name, Missing missing = Missing::kPath) {
  Fail(ErrorFromErrno(err, missing), name);
}

// An empty name, or one with a NUL byte the system would cut it at, names no file.
void CheckName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) Fail(kErrBadFileName, name);
}

// The directory part of a path: "" for a bare name (the current directory), "/" for the root.
std::string DirName(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

bool IsDirectory(const std::string& dir) {
  struct stat st;
  return stat(dir.empty() ? "." : dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Closes a descriptor on every way out of a scope.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Writes all bytes, going on after interruptions and short writes; 0 or the errno value.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Flushes a file to the disk; a file system without that ability counts as done.
int SyncFile(int fd) {
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == ENOTSUP) return 0;
    return errno;
  }
  return 0;
}

// Closes a descriptor that was written to; 0 or the errno value. After EINTR Linux has closed
// the descriptor, and the data was synced before, so that counts as done.
int CloseFile(int fd) { return close(fd) == 0 || errno == EINTR ? 0 : errno; }

// Makes a rename durable; a directory that cannot be synced changes nothing for the user.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Creates the temporary file beside the target: a short name of fixed length, so that a long
// target name never makes it too long, and mode 0600 until its mode is set. -1 with errno set.
int CreateTemporaryFile(const std::string& dir, std::string& temp) {
  static constexpr std::string_view kSuffix = ".tmp";
  std::string name = JoinPath(dir, ".tntXXXXXX") + std::string(kSuffix);
  const int fd = mkostemps(name.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
  if (fd >= 0) temp = name;
  return fd;
}

// The mode bits a new file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The path a symbolic link names, relative links taken from the link's own directory.
std::string FollowLink(const std::string& link, const std::string& name) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) FailErrno(errno, name);
    if (static_cast<size_t>(n) < buffer.size()) {
      // An absolute link replaces the directory, a relative one is taken from it.
      const std::filesystem::path to(std::string(buffer.data(), static_cast<size_t>(n)));
      return (std::filesystem::path(link).parent_path() / to).string();
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string JoinPath(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir) / std::filesystem::path(name).relative_path()).string();
}

std::string ReadChars(const std::string& path, size_t count) {
  CheckName(path);
  // O_NONBLOCK keeps a pipe without a writer from hanging the open; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    FailErrno(err, path,
              err == ENOENT && IsDirectory(DirName(path)) ? Missing::kFile : Missing::kPath);
  }
  FdGuard guard(fd);
  struct stat st;
  if (fstat(fd, &st) != 0) FailErrno(errno, path);
  if (!S_ISREG(st.st_mode)) Fail(kErrPathFileAccess, path);

  std::string bytes(count, '\0');
  size_t got = 0;
  while (got < count) {
    const ssize_t n = read(fd, bytes.data() + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, path);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < count || bytes.find(kEndOfFile) != std::string::npos) Fail(kErrInputPastEnd, path);
  return bytes;
}

TextFileWriter::~TextFileWriter() { Discard(); }

void TextFileWriter::Open(const std::string& path) {
  Discard();
  CheckName(path);

  // Follow symbolic links here rather than with realpath, so that a link to a file that does
  // not exist yet creates that file and the link stays.
  std::string target = path;
  struct stat st;
  bool exists = false;
  for (int links = 0;; ++links) {
    if (lstat(target.c_str(), &st) != 0) {
      // Not there: a new file. A missing directory shows when the temporary file is created.
      if (errno != ENOENT) FailErrno(errno, path);
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      break;
    }
    if (links == kMaxLinks) FailErrno(ELOOP, path);
    target = FollowLink(target, path);
  }
  if (exists) {
    if (!S_ISREG(st.st_mode)) Fail(kErrPathFileAccess, path);  // never replace a device or dir
    // Refuse a file the user may not write, although a rename could replace it.
    if (access(target.c_str(), W_OK) != 0) FailErrno(errno, path);
  }

  const std::string dir = DirName(target);
  std::string temp;
  int fd = CreateTemporaryFile(dir, temp);
  if (fd < 0) {
    const int err = errno;
    if (!exists || (err != EACCES && err != EPERM && err != EROFS)) FailErrno(err, path);
    // The directory takes no new file, but the target itself may be written: rewrite it in
    // place. It is truncated only when Close has everything to write.
    fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) FailErrno(errno, path);
    FdGuard guard(fd);
    struct stat now;
    if (fstat(fd, &now) != 0) FailErrno(errno, path);
    if (!S_ISREG(now.st_mode)) Fail(kErrPathFileAccess, path);
    fd_ = guard.Release();
    name_ = path;
    target_ = target;
    return;
  }

  fd_ = fd;
  temp_ = temp;
  name_ = path;
  target_ = target;
  if (!exists && fchmod(fd, NewFileMode()) != 0) {
    const int err = errno;
    Discard();
    FailErrno(err, path);
  }
  if (exists) {
    // Keep the old file's permission bits and, where the system allows it, its owner and group.
    struct stat created;
    if (fstat(fd, &created) == 0 && (created.st_uid != st.st_uid || created.st_gid != st.st_gid)) {
      if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not allowed for an ordinary user: the file becomes theirs, as any new file would.
      }
    }
    if (fchmod(fd, st.st_mode & 0777) != 0) {
      const int err = errno;
      Discard();
      FailErrno(err, path);
    }
  }
}

void TextFileWriter::Print(std::string_view bytes) {
  if (!is_open()) throw std::logic_error("TextFileWriter::Print on a closed file");
  buffer_.append(bytes);
}

void TextFileWriter::PrintLine(std::string_view bytes) {
  Print(bytes);
  buffer_.append("\r\n");
}

void TextFileWriter::Close() {
  if (!is_open()) return;
  if (temp_.empty()) {
    CommitInPlace();
  } else {
    CommitReplace();
  }
}

void TextFileWriter::CommitReplace() {
  const std::string name = name_;
  auto fail = [&](int err) {
    Discard();
    FailErrno(err, name);
  };
  if (int err = WriteAll(fd_, buffer_)) fail(err);
  if (int err = SyncFile(fd_)) fail(err);
  const int fd = fd_;
  fd_ = -1;
  if (int err = CloseFile(fd)) fail(err);
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    // A sticky directory forbids replacing another user's file that the user may still write.
    if (err != EPERM && err != EACCES) fail(err);
    unlink(temp_.c_str());
    temp_.clear();
    const int target = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (target < 0) fail(errno);
    fd_ = target;
    struct stat st;
    if (fstat(fd_, &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) {
      Discard();
      Fail(kErrPathFileAccess, name);
    }
    CommitInPlace();
    return;
  }
  temp_.clear();
  SyncDirectory(DirName(target_));
  Discard();
}

void TextFileWriter::CommitInPlace() {
  const std::string name = name_;
  auto fail = [&](int err) {
    Discard();
    FailErrno(err, name);
  };
  if (ftruncate(fd_, 0) != 0) fail(errno);
  if (int err = WriteAll(fd_, buffer_)) fail(err);
  if (int err = SyncFile(fd_)) fail(err);
  const int fd = fd_;
  fd_ = -1;
  if (int err = CloseFile(fd)) fail(err);
  Discard();
}

void TextFileWriter::Discard() noexcept {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
  fd_ = -1;
  temp_.clear();
  name_.clear();
  target_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
}

}  // namespace tintora
