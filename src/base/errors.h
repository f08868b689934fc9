// The facility's one error type: an error number with its German message text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tintora {

enum ErrorNumber : int {
  kErrOutOfMemory = 7,
  kErrDeviceIo = 57,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadFileName = 64,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrFileNotFound = 53,
  kErrInvalidPropertyValue = 380,
};

// The German text of an error number ("Datei nicht gefunden" for 53 and so on).
std::string ErrorText(int number);

// What an ENOENT means where it was met: a directory of the path is missing, or the file itself
// is missing from a directory that exists (only an open for input can tell the two apart).
enum class Missing { kPath, kFile };

// The error number for an operating-system error (an errno value) met on a file.
int ErrorFromErrno(int err, Missing missing = Missing::kPath);

// Said besides the error where a file that was being rewritten could not be given its old
// contents back.
inline constexpr std::string_view kFileDamagedText =
    "Der alte Inhalt der Datei ließ sich nicht wiederherstellen.";

class FormsError : public std::runtime_error {
 public:
  explicit FormsError(int number, std::string where = {}, bool file_damaged = false);
  int number() const { return number_; }
  const std::string& where() const { return where_; }
  std::string text() const { return ErrorText(number_); }
  // The file named by where() holds neither its old nor its new contents.
  bool file_damaged() const { return file_damaged_; }

 private:
  int number_;
  std::string where_;
  bool file_damaged_;
};

}  // namespace tintora
