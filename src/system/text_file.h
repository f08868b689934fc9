// Text files: a file's start read raw, and writes that replace a file only when complete.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tintora {

class EndingSignalsBlocked;

// The file's first bytes, at most `limit`, raw (line ends included), up to a byte 26 (which
// ends the file and is not given); fewer where the file ends sooner. A failure throws the
// FileError that ErrorFromErrno gives; something that is not a regular file is error 75.
// Links are followed as the writer follows them.
std::string ReadStart(const std::string& path, size_t limit);

// Called between the steps of a save where set, so that a test can stop a save at each of them;
// never set in the program.
inline void (*g_save_step_hook)() = nullptr;

// A file opened for output. The bytes are kept until Close, which writes them to a temporary
// file beside the target and renames it over the target only when it was written completely,
// so a failure leaves the old file as it was. The path is walked one name at a time from a
// directory held open, so that its length is no limit and nothing can redirect it meanwhile.
// A symbolic link is followed and stays, but only where the kernel's guard for shared
// directories would follow it: in a sticky directory that everyone may write, a link that
// belongs to neither the user nor the directory's owner is refused. The old file's owner, group,
// permission bits and extended attributes (its ACL among them) are kept; a new file is created
// as any program creates one (the umask or the directory's default ACL applies). A target the
// user may not write, or one that is not a regular file, is refused. Where a rename would
// change the file's owner, group, mode or extended attributes, or split a file of several
// names, where the directory takes no new file, or where the target refuses the rename, the
// target is rewritten in place: the old bytes that the new ones cover stay in memory (and a
// short tail that cutting the file drops) and are written back when anything fails, the file
// is cut to its new length only once the new bytes are on the disk, and a target that must be
// rewritten in place but may not be read is refused as well. From Open to the end of Close the
// signals that end the program are held back, and a crash meanwhile removes the temporary file
// or writes the old bytes and length back, so no way out leaves a temporary file or a
// half-written target.
class TextFileWriter {
 public:
  TextFileWriter();
  ~TextFileWriter();  // an unclosed writer discards what it holds
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Checks the target and prepares the temporary file; throws FileError.
  void Open(const std::string& path);
  void Print(std::string_view bytes);      // byte for byte
  void PrintLine(std::string_view bytes);  // followed by CR LF
  // Writes everything out and commits it; throws FileError, after which the old file is
  // unchanged and the writer is closed. Only where a rewrite in place could not give the old
  // bytes back is the error's file_damaged() set.
  void Close();

  bool is_open() const { return dir_fd_ >= 0; }

 private:
  void Discard() noexcept;
  void OpenInPlace();
  void DropTemporaryFile() noexcept;
  void CommitReplace();
  void CommitInPlace();

  std::string name_;    // the name as given, for error reports
  int dir_fd_ = -1;     // the directory that holds the target, links already followed
  std::string leaf_;    // the target's name in that directory
  int target_fd_ = -1;  // the target itself, where it exists: the file every decision is made on
  std::string temp_;    // the temporary file's name there; empty when rewritten in place
  int fd_ = -1;         // the temporary file
  std::string buffer_;
  std::unique_ptr<EndingSignalsBlocked> blocked_signals_;  // from Open to the end of Close
};

}  // namespace tintora
