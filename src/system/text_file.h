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
std::string ReadStart(const std::string& path, size_t limit);

// `name` in the directory `dir`, without doubling a slash that `dir` already ends in; an empty
// `dir` (the current directory) gives `name` unchanged.
std::string JoinPath(const std::string& dir, const std::string& name);

// A file opened for output. The bytes are kept until Close, which writes them to a temporary
// file beside the target and renames it over the target only when it was written completely,
// so a failure leaves the old file as it was. The old file's owner, group and permission bits
// are kept; a new file gets 0666 less the umask. A symbolic link is followed and stays. A
// target the user may not write, or one that is not a regular file, is refused. Where a rename
// would change the file's owner, group or mode, or split a file of several names, where the
// directory takes no new file, or where the target refuses the rename, the target is
// rewritten in place: its old bytes stay until the new ones are complete and are written back
// when anything fails (so a target that must be rewritten in place but may not be read is
// refused as well). From Open to the end of Close the signals that end the program are held
// back, so no way out leaves a temporary file or a half-written target.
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

  bool is_open() const { return fd_ >= 0; }

 private:
  void Discard() noexcept;
  void OpenInPlace();
  void DropTemporaryFile() noexcept;
  void CommitReplace();
  void CommitInPlace();

  std::string name_;    // the name as given, for error reports
  std::string target_;  // the file that Close writes, links already followed
  std::string temp_;    // the temporary file; empty when the target is rewritten in place
  int fd_ = -1;         // the temporary file, or the target itself in place
  std::string buffer_;
  std::unique_ptr<EndingSignalsBlocked> blocked_signals_;  // from Open to the end of Close
};

}  // namespace tintora
