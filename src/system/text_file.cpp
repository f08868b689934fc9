#include "system/text_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include "base/errors.h"
#include "system/ending_signals.h"
#include "system/path_walk.h"
#include "system/unique_fd.h"
#include "system/write_all.h"

namespace tintora {
namespace {

constexpr char kEndOfFile = 26;
// The most of an old file's tail that a rewrite in place keeps in memory to give it back.
constexpr off_t kKeptTail = off_t{64} * 1024;

void Step() {
  if (g_save_step_hook != nullptr) g_save_step_hook();
}

[[noreturn]] void Fail(int number, const std::string& name) { throw FileError(number, name); }

[[noreturn]] void FailErrno(int err, const std::string& name, Missing missing = Missing::kPath) {
  Fail(ErrorFromErrno(err, missing), name);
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
void SyncDirectory(int dir_fd) {
  const UniqueFd fd(openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) fsync(fd.get());
}

// Six letters for a temporary name that others cannot foresee, from the kernel's random source
// or, where it gives none, from the clock, the process and a count.
std::string RandomLetters() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static std::uint64_t count = 0;
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                        (static_cast<std::uint64_t>(getpid()) << 32) ^ (++count << 48);
    for (unsigned char& byte : bytes) {
      mix = mix * 6364136223846793005u + 1442695040888963407u;  // a step of a linear congruence
      byte = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string letters;
  for (unsigned char byte : bytes) letters += kLetters[byte % kLetters.size()];
  return letters;
}

// Reads `bytes.size()` bytes from `offset` on into `bytes`, which a shorter file makes shorter;
// 0 or the errno value.
int ReadAt(int fd, std::string& bytes, off_t offset) {
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n =
        pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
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

// Writes the bytes from `offset` on; `written` counts those that reached the file. 0 or the
// errno value.
int WriteAt(int fd, std::string_view bytes, off_t offset, size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + written, bytes.size() - written,
                             offset + static_cast<off_t>(written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    written += static_cast<size_t>(n);
  }
  return 0;
}

// Holds back every signal for its lifetime (errno kept), so that a step of a save and the record
// of what a crash must undo after it change together: the handler sees both or neither.
class AllSignalsHeld {
 public:
  AllSignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~AllSignalsHeld() {
    const int saved_errno = errno;
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved_errno;
  }
  AllSignalsHeld(const AllSignalsHeld&) = delete;
  AllSignalsHeld& operator=(const AllSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// What a signal that ends the program in the middle of a save must undo, for UndoUnfinishedSave
// in its handler: the temporary file to remove, or the old bytes and the old length to write
// back over a target rewritten in place. The kind is written last, so the handler reads only a
// complete record. One save at a time.
enum Undo : int { kNothingToUndo, kRemoveTemporaryFile, kWriteBack };
constexpr size_t kTemporaryNameLength = 14;  // ".tnt", six letters, ".tmp"
volatile sig_atomic_t g_undo = kNothingToUndo;
int g_undo_fd = -1;  // the temporary file's directory, or the target
char g_undo_temp[kTemporaryNameLength + 1];
std::string_view g_undo_old;  // the old bytes from the target's start
off_t g_undo_old_size = 0;

void ForgetUndo() {
  g_undo = kNothingToUndo;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void NoteTemporaryFile(int dir_fd, const std::string& temp) {
  ForgetUndo();
  g_undo_fd = dir_fd;
  std::memcpy(g_undo_temp, temp.c_str(), sizeof g_undo_temp);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_undo = kRemoveTemporaryFile;
}

// `old` must stay as it is until ForgetUndo.
void NoteWriteBack(int fd, std::string_view old, off_t old_size) {
  ForgetUndo();
  g_undo_fd = fd;
  g_undo_old = old;
  g_undo_old_size = old_size;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_undo = kWriteBack;
}

// Registered for the handler of a signal that ends the program: leaves no temporary file and
// gives a target rewritten in place its old bytes back. Async-signal-safe.
void UndoUnfinishedSave() noexcept {
  const int undo = g_undo;
  g_undo = kNothingToUndo;
  if (undo == kRemoveTemporaryFile) unlinkat(g_undo_fd, g_undo_temp, 0);
  if (undo == kWriteBack) {
    size_t written = 0;
    WriteAt(g_undo_fd, g_undo_old, 0, written);
    if (ftruncate(g_undo_fd, g_undo_old_size) != 0) {
      // Nothing more can be done on the way out.
    }
  }
}

// Creates the temporary file in the directory, recorded for a crash to remove: a short name of
// fixed length, so that a long target name never makes it too long. The kernel applies the umask
// or the directory's default ACL to `mode`, as for any new file. -1 with errno set.
int CreateTemporaryFile(int dir_fd, mode_t mode, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".tnt" + RandomLetters() + ".tmp";
    // Made and recorded together, so that a crash removes only a file this process made.
    AllSignalsHeld held;
    const int fd = openat(dir_fd, name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) {
      NoteTemporaryFile(dir_fd, name);
      temp = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// After a failed rewrite in place: the old bytes over the new ones from the start, then the old
// length. True when the file holds its old contents again, synced.
bool GiveBack(int fd, std::string_view old, off_t old_size) {
  size_t written = 0;
  if (WriteAt(fd, old, 0, written) != 0) return false;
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

using Attributes = std::map<std::string, std::string>;

// The extended attributes of an open file by name, its ACL among them; none on a file system
// without them. Nothing where they cannot be read.
std::optional<Attributes> AttributesOf(int fd) {
  std::string names;
  for (;;) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return Attributes();
      return std::nullopt;
    }
    names.resize(static_cast<size_t>(size));
    const ssize_t n = flistxattr(fd, names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<size_t>(n));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // it grew meanwhile: ask again
  }
  Attributes attributes;
  for (size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    std::string value;
    for (;;) {
      const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
      if (size < 0) return std::nullopt;
      value.resize(static_cast<size_t>(size));
      const ssize_t n = fgetxattr(fd, name.c_str(), value.data(), value.size());
      if (n >= 0) {
        value.resize(static_cast<size_t>(n));
        break;
      }
      if (errno != ERANGE) return std::nullopt;
    }
    attributes.emplace(name, std::move(value));
  }
  return attributes;
}

// Whether the temporary file carries exactly the extended attributes of the target, so that a
// rename loses none and adds none; false where the target's cannot be read.
bool SameAttributes(int target_fd, int temp_fd) {
  const std::optional<Attributes> kept = AttributesOf(target_fd);
  return kept && kept == AttributesOf(temp_fd);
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

// Opens the file that the walk found, in its directory itself, for `access` (O_RDONLY or
// O_RDWR); `st` receives the opened file's status. Something that the walk found not to be a
// regular file (a pipe, a device) is error 75 and never opened; a link put there since the walk
// is not followed, O_NONBLOCK keeps a pipe put there from hanging the open, and what was opened
// is error 75 as well where it is not a regular file. A file that may be written but not read is
// opened for writing alone where `access` is O_RDWR. `missing` tells what an ENOENT of the open
// means.
UniqueFd OpenRegularFile(const Location& found, int access, const std::string& name,
                         Missing missing, struct stat& st) {
  if (!S_ISREG(found.st.st_mode)) Fail(kErrPathFileAccess, name);
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  const char* leaf = found.leaf.c_str();
  UniqueFd fd(openat(found.dir.get(), leaf, access | kFlags));
  if (!fd && access == O_RDWR && errno == EACCES) {
    fd.Reset(openat(found.dir.get(), leaf, O_WRONLY | kFlags));
  }
  if (!fd) FailErrno(errno, name, missing);
  if (fstat(fd.get(), &st) != 0) FailErrno(errno, name);
  if (!S_ISREG(st.st_mode)) Fail(kErrPathFileAccess, name);
  return fd;
}

// What a save writes to: the directory that holds the target, its name there, and the target
// itself where it exists, opened once: every decision is made on this very file, whatever comes
// under its name meanwhile, and a rewrite in place writes it.
struct Target {
  std::string name;  // the path as given, for error reports
  UniqueFd dir;
  std::string leaf;
  UniqueFd file;  // none: a new file
  struct stat st {};
};

Target OpenTarget(const std::string& path) {
  Location location = Locate(path);
  Target target;
  target.name = path;
  if (location.exists) {
    // A file the user may not write is refused, although a rename could replace it.
    target.file = OpenRegularFile(location, O_RDWR, path, Missing::kPath, target.st);
    Step();
  }
  target.dir = std::move(location.dir);
  target.leaf = std::move(location.leaf);
  return target;
}

// Replaces the target by a temporary file beside it, renamed over it once written and synced,
// so that a reader finds the old file or the new one whole.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement() { Remove(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Makes the temporary file with what a rename must keep of the target: its owner, group,
  // permission bits and extended attributes. False where the target is to be rewritten in place
  // instead (the directory takes no new file, or the temporary file cannot have all of that);
  // throws FileError.
  bool Begin(const Target& target) {
    dir_fd_ = target.dir.get();
    // The old file's mode is given below; a new one gets what the kernel gives any new file.
    fd_.Reset(CreateTemporaryFile(dir_fd_, target.file ? 0600 : 0666, temp_));
    if (!fd_) {
      const int err = errno;
      if (target.file && (err == EACCES || err == EPERM || err == EROFS)) return false;
      FailErrno(err, target.name);
    }
    Step();
    return !target.file ||
           (KeepOwnerAndMode(fd_.get(), target.st) && SameAttributes(target.file.get(), fd_.get()));
  }

  // Writes, syncs and renames; false where the target refuses the rename, with nothing left
  // beside it. Throws FileError.
  bool Commit(const Target& target, std::string_view bytes) {
    if (int err = WriteAll(fd_.get(), bytes)) FailErrno(err, target.name);
    Step();
    if (int err = SyncFile(fd_.get())) FailErrno(err, target.name);
    Step();
    if (int err = CloseFile(fd_.Release())) FailErrno(err, target.name);
    Step();
    int err = 0;
    {
      AllSignalsHeld held;  // renamed and forgotten together: the name is no longer this save's
      err = renameat(dir_fd_, temp_.c_str(), dir_fd_, target.leaf.c_str()) == 0 ? 0 : errno;
      if (err == 0) ForgetUndo();
    }
    if (err == 0) {
      temp_.clear();
      Step();
      SyncDirectory(dir_fd_);
      return true;
    }
    // Refused: the file that was checked is rewritten in place. A new file is not: whatever
    // stands under its name now was put there by someone else.
    if (!RenameRefused(err) || !target.file) FailErrno(err, target.name);
    Remove();
    return false;
  }

 private:
  void Remove() noexcept {
    fd_.Reset();
    if (temp_.empty()) return;
    AllSignalsHeld held;  // removed and forgotten together
    unlinkat(dir_fd_, temp_.c_str(), 0);
    ForgetUndo();
    temp_.clear();
  }

  int dir_fd_ = -1;   // the target's
  std::string temp_;  // the temporary file's name there, while it exists
  UniqueFd fd_;
};

// Rewrites the target itself: the old bytes that the new ones cover stay in memory (and a short
// tail that cutting the file drops) and are written back when anything fails, a crash included,
// and the file is cut to its new length only once the new bytes are on the disk.
class RewriteInPlace {
 public:
  // Refuses a target that may not be read: its old bytes could not be kept.
  explicit RewriteInPlace(const Target& target) {
    if ((fcntl(target.file.get(), F_GETFL) & O_ACCMODE) != O_RDWR) FailErrno(EACCES, target.name);
  }

  // Throws FileError, whose file_damaged() is set only where the old bytes could not be given
  // back.
  void Commit(Target& target, std::string_view bytes) {
    const int fd = target.file.get();
    const std::string& name = target.name;
    struct stat st;
    if (fstat(fd, &st) != 0) FailErrno(errno, name);
    const off_t old_size = st.st_size;
    const off_t length = static_cast<off_t>(bytes.size());
    // Kept to be written back should anything fail: the old bytes that the new ones cover, and
    // the tail that cutting the file to its new length drops, where it is short. A longer tail
    // stays in the file until the new bytes are on the disk, so memory never holds a large file.
    std::string covered(static_cast<size_t>(std::min(old_size, length)), '\0');
    if (int err = ReadAt(fd, covered, 0)) FailErrno(err, name);
    const off_t tail_size = std::max<off_t>(old_size - length, 0);
    const bool tail_kept = tail_size <= kKeptTail;
    std::string tail(tail_kept ? static_cast<size_t>(tail_size) : 0, '\0');
    if (int err = ReadAt(fd, tail, length)) FailErrno(err, name);
    // From here until the file is cut, a crash writes the old bytes and the old length back.
    NoteWriteBack(fd, covered, old_size);
    struct Forget {
      ~Forget() { ForgetUndo(); }
    } forget;  // on every way out, before `covered` goes
    Step();

    size_t written = 0;
    int err = WriteAt(fd, bytes, 0, written);
    Step();
    if (err == 0) err = SyncFile(fd);
    Step();
    if (err != 0) {
      // Only the bytes that reached the file are given back (none: it is as it was); the tail
      // was not touched yet.
      const bool restored =
          written == 0 || GiveBack(fd, std::string_view(covered).substr(0, written), old_size);
      throw FileError(ErrorFromErrno(err), name, !restored);
    }
    if (tail_size > 0) {
      {
        AllSignalsHeld held;  // cut and forgotten together: the file holds the new bytes whole
        err = ftruncate(fd, length) == 0 ? 0 : errno;
        if (err == 0) ForgetUndo();
      }
      if (err != 0) {  // the file kept its length
        throw FileError(ErrorFromErrno(err), name, !GiveBack(fd, covered, old_size));
      }
      Step();
      if ((err = SyncFile(fd)) != 0) {
        // Cut already: the old contents come back only where the tail was kept.
        bool restored = false;
        if (tail_kept) {
          covered += tail;
          NoteWriteBack(fd, covered, old_size);
          restored = GiveBack(fd, covered, old_size);
        }
        throw FileError(ErrorFromErrno(err), name, !restored);
      }
    }
    // Synced already: a failing close leaves bytes that no one can vouch for.
    if (int close_err = CloseFile(target.file.Release())) {
      throw FileError(ErrorFromErrno(close_err), name, true);
    }
  }
};

}  // namespace

std::string ReadStart(const std::string& path, size_t limit) {
  const Location file = Locate(path);
  if (!file.exists) FailErrno(ENOENT, path, Missing::kFile);
  struct stat st;
  const UniqueFd fd = OpenRegularFile(file, O_RDONLY, path, Missing::kFile, st);

  std::string bytes(limit, '\0');
  if (int err = ReadAt(fd.get(), bytes, 0)) FailErrno(err, path);
  bytes.resize(std::min(bytes.size(), bytes.find(kEndOfFile)));
  return bytes;
}

// A save from Open to the end of Close. Until it goes, no signal that ends the program may leave
// a temporary file beside the target or the target half rewritten: one that comes meanwhile is
// delivered when it goes, after the temporary file. (SIGXFSZ is not among them: it belongs to
// the write that fails with EFBIG.)
struct TextFileWriter::Save {
  explicit Save(Target found) : target(std::move(found)) {}

  EndingSignalsBlocked blocked;
  Target target;
  std::variant<Replacement, RewriteInPlace> how;
};

TextFileWriter::TextFileWriter() = default;
TextFileWriter::~TextFileWriter() { Discard(); }

void TextFileWriter::Open(const std::string& path) {
  Discard();
  // Before anything is made: a save that a crash could not undo is not begun.
  if (!RegisterEndingCleanup(UndoUnfinishedSave)) Fail(kErrOutOfMemory, path);
  auto save = std::make_unique<Save>(OpenTarget(path));
  const Target& target = save->target;
  // A rename would split a file of several names: the other names would keep the old bytes.
  const bool several_names = target.file && target.st.st_nlink > 1;
  if (several_names || !std::get<Replacement>(save->how).Begin(target)) {
    save->how.emplace<RewriteInPlace>(target);
  }
  Step();
  save_ = std::move(save);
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
  // Closed whichever way this ends.
  std::string bytes;
  bytes.swap(buffer_);
  const std::unique_ptr<Save> save = std::move(save_);
  if (auto* replacement = std::get_if<Replacement>(&save->how)) {
    if (replacement->Commit(save->target, bytes)) return;
    save->how.emplace<RewriteInPlace>(save->target);  // the target refused the rename
  }
  std::get<RewriteInPlace>(save->how).Commit(save->target, bytes);
}

void TextFileWriter::Discard() noexcept {
  buffer_ = std::string();
  save_.reset();  // a signal held back meanwhile comes here, with nothing left behind
}

}  // namespace tintora
