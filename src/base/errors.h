// The facility's errors: an error number with its German message text, for a property that was
// given a value it does not take and for a file or directory that could not be used.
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
  kErrTooManyFiles = 67,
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

// A property, control or setting given something it does not take (380 and its kind); `where`
// names it where the thrower knows it.
class FormsError : public std::runtime_error {
 public:
  explicit FormsError(int number, std::string where = {});
  int number() const { return number_; }
  const std::string& where() const { return where_; }
  std::string text() const { return ErrorText(number_); }

 private:
  int number_;
  std::string where_;
};

// A file or directory that could not be read, written or listed: the error number, the path as
// the user named it (empty where none was named) and whether the file was left damaged.
class FileError : public std::runtime_error {
 public:
  explicit FileError(int number, std::string path = {}, bool file_damaged = false);
  int number() const { return number_; }
  const std::string& path() const { return path_; }
  std::string text() const { return ErrorText(number_); }
  // The file holds neither its old nor its new contents.
  bool file_damaged() const { return file_damaged_; }

 private:
  int number_;
  std::string path_;
  bool file_damaged_;
};

}  // namespace tintora
