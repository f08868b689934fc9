#include "system/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/ending_signals.h"
#include "base/errors.h"

namespace tintora {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the kernel follows before ELOOP
constexpr char kEndOfFile = 26;

[[noreturn]] void Fail(int number, const std::string& name) { throw FileError(number, name); }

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
int WriteBytes(int fd, std::string_view bytes) {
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

// Reads `bytes.size()` bytes from the start of the file into `bytes`, which a shorter file
// makes shorter; 0 or the errno value.
int ReadAt(int fd, std::string& bytes) {
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return 0;
}

// Writes the bytes from the start of the file; `written` counts those that reached it. 0 or the
// errno value.
int WriteAt(int fd, std::string_view bytes, size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    written += static_cast<size_t>(n);
  }
  return 0;
}

// After a failed rewrite in place: the old contents over the new ones, and the old length. True
// when the file holds its old contents again, synced.
bool GiveBack(int fd, std::string_view old) {
  size_t written = 0;
  if (WriteAt(fd, old, written) != 0) return false;
  const off_t old_size = static_cast<off_t>(old.size());
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if (st.st_size != old_size && ftruncate(fd, old_size) != 0) return false;
  return SyncFile(fd) == 0;
}

// Gives the temporary file the old file's owner, group and permission bits; false where the
// system refuses any of them (an ordinary user may not give a file away).
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat created;
  if (fstat(fd, &created) != 0) return false;
  if ((created.st_uid != old.st_uid || created.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  return fchmod(fd, old.st_mode & 0777) == 0;
}

// A rename that the target refuses although the file itself may be written: a sticky
// directory (EPERM, EACCES), a file mounted onto (EBUSY, EXDEV), a file system without rename.
bool RenameRefused(int err) {
  switch (err) {
    case EPERM:
    case EACCES:
    case EBUSY:
    case EXDEV:
    case ETXTBSY:
    case ENOSYS:
    case EOPNOTSUPP:
      return true;
    default:
      return false;
  }
}

// The temporary file that exists at this moment, for RemoveUnfinishedFile in a signal handler.
char g_unfinished[PATH_MAX];
volatile sig_atomic_t g_has_unfinished = 0;

void NoteUnfinished(const std::string& temp) {
  if (temp.size() >= sizeof g_unfinished) return;
  g_has_unfinished = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(g_unfinished, temp.c_str(), temp.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_has_unfinished = 1;
}

void ForgetUnfinished() { g_has_unfinished = 0; }

// Registered for the handler of a signal that ends the program and cannot be held back (a
// crash): removes the temporary file of a save in progress, if there is one.
void RemoveUnfinishedFile() noexcept {
  if (g_has_unfinished == 0) return;
  g_has_unfinished = 0;
  unlink(g_unfinished);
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
  if (dir.empty()) return name;
  // A name that begins with "/" is still taken inside `dir`, as the text joined would be.
  return (std::filesystem::path(dir) / std::filesystem::path(name).relative_path()).string();
}

std::string ReadStart(const std::string& path, size_t limit) {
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

  std::string bytes(limit, '\0');
  size_t got = 0;
  while (got < limit) {
    const ssize_t n = read(fd, bytes.data() + got, limit - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno, path);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(std::min(got, bytes.find(kEndOfFile)));
  return bytes;
}

TextFileWriter::TextFileWriter() = default;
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

  // Until the commit is over, no signal that ends the program may leave a temporary file
  // beside the target or the target half rewritten; one that comes meanwhile is delivered after
  // it. (SIGXFSZ is not among them: it belongs to the write that fails with EFBIG.)
  blocked_signals_ = std::make_unique<EndingSignalsBlocked>();
  name_ = path;
  target_ = target;
  try {
    // A rename would split a file of several names: the other names would keep the old bytes.
    if (exists && st.st_nlink > 1) return OpenInPlace();
    const int fd = CreateTemporaryFile(DirName(target), temp_);
    if (fd < 0) {
      const int err = errno;
      if (!exists || (err != EACCES && err != EPERM && err != EROFS)) FailErrno(err, path);
      return OpenInPlace();  // the directory takes no new file, but the target may be written
    }
    fd_ = fd;
    RegisterEndingCleanup(RemoveUnfinishedFile);
    NoteUnfinished(temp_);
    if (!exists) {
      if (fchmod(fd_, NewFileMode()) != 0) FailErrno(errno, path);
    } else if (!KeepOwnerAndMode(fd_, st)) {
      // A replacement that would change who may read the file: rewrite the file itself.
      DropTemporaryFile();
      OpenInPlace();
    }
  } catch (...) {
    Discard();
    throw;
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
  try {
    if (temp_.empty()) {
      CommitInPlace();
    } else {
      CommitReplace();
    }
  } catch (...) {
    Discard();
    throw;
  }
  Discard();
}

void TextFileWriter::OpenInPlace() {
  // Read as well as written: the old bytes are read before the new ones cover them.
  const int fd = open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) FailErrno(errno, name_);
  fd_ = fd;
  struct stat st;
  if (fstat(fd_, &st) != 0) FailErrno(errno, name_);
  if (!S_ISREG(st.st_mode)) Fail(kErrPathFileAccess, name_);
}

void TextFileWriter::DropTemporaryFile() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  ForgetUnfinished();
  temp_.clear();
}

void TextFileWriter::CommitReplace() {
  if (int err = WriteBytes(fd_, buffer_)) FailErrno(err, name_);
  if (int err = SyncFile(fd_)) FailErrno(err, name_);
  if (int err = CloseFile(std::exchange(fd_, -1))) FailErrno(err, name_);
  if (rename(temp_.c_str(), target_.c_str()) == 0) {
    ForgetUnfinished();
    temp_.clear();
    SyncDirectory(DirName(target_));
    return;
  }
  const int err = errno;
  if (!RenameRefused(err)) FailErrno(err, name_);
  DropTemporaryFile();
  OpenInPlace();
  CommitInPlace();
}

void TextFileWriter::CommitInPlace() {
  struct stat st;
  if (fstat(fd_, &st) != 0) FailErrno(errno, name_);
  const off_t old_size = st.st_size;
  const size_t length = buffer_.size();
  // The whole old contents, kept to be written back should anything fail: the bytes the new
  // ones cover, and where the new contents are shorter the tail that cutting the file drops.
  std::string old;
  try {
    old.resize(static_cast<size_t>(old_size));
  } catch (const std::bad_alloc&) {
    FailErrno(ENOMEM, name_);  // nothing is written yet
  }
  if (int err = ReadAt(fd_, old)) FailErrno(err, name_);
  size_t written = 0;
  int err = WriteAt(fd_, buffer_, written);
  if (err == 0 && static_cast<off_t>(length) < old_size &&
      ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    err = errno;
  }
  if (err == 0) err = SyncFile(fd_);
  if (err != 0) {
    const bool restored = GiveBack(fd_, old);
    throw FileError(ErrorFromErrno(err), name_, !restored);
  }
  // Synced already: a failing close leaves bytes that no one can vouch for.
  if (int close_err = CloseFile(std::exchange(fd_, -1))) {
    throw FileError(ErrorFromErrno(close_err), name_, true);
  }
}

void TextFileWriter::Discard() noexcept {
  DropTemporaryFile();
  name_.clear();
  target_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  blocked_signals_.reset();  // a signal held back meanwhile comes here, with nothing left behind
}

}  // namespace tintora
