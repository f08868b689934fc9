/*
 * Turns operating-system errors into the program's own error numbers and those into German texts,
 * which both exception classes take as their message. Several errno values share one number, so
 * the original cause can't be recovered from it.
 */
#include "base/errors.h"

#include <cerrno>
#include <utility>

namespace tintora {

std::string ErrorText(int number) {
  switch (number) {
    case kErrOutOfMemory:
      return "Nicht genügend Speicher";
    case kErrFileNotFound:
      return "Datei nicht gefunden";
    case kErrDeviceIo:
      return "Geräte-E/A-Fehler";
    case kErrDiskFull:
      return "Diskette/Festplatte voll";
    case kErrInputPastEnd:
      return "Eingabe über das Ende der Datei hinaus";
    case kErrBadFileName:
      return "Dateiname falsch";
    case kErrTooManyFiles:
      return "Zu viele Dateien geöffnet";
    case kErrPermissionDenied:
      return "Zugriff verweigert";
    case kErrDiskNotReady:
      return "Diskette nicht bereit";
    case kErrPathFileAccess:
      return "Pfad/Datei-Zugriffsfehler";
    case kErrPathNotFound:
      return "Pfad nicht gefunden";
    case kErrInvalidPropertyValue:
      return "Ungültiger Eigenschaftswert";
    default:
      // An unlisted number still gets a text: 5 gives "Fehler 5".
      return "Fehler " + std::to_string(number);
  }
}

int ErrorFromErrno(int err, Missing missing) {
  switch (err) {
    case ENOENT:
      // With the default argument ENOENT becomes 76; only a caller that passes kFile gets 53.
      return missing == Missing::kFile ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kErrPermissionDenied;
    case ENOSPC:
    // A used-up quota or a file over the size limit is reported as a full disk, like ENOSPC.
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kErrBadFileName;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kErrDiskNotReady;
    case EIO:
      return kErrDeviceIo;
    case EMFILE:  // the process's descriptors, or the system's, are used up
    case ENFILE:
      return kErrTooManyFiles;
    case ENOMEM:
      return kErrOutOfMemory;
    default:  // EISDIR, ELOOP, a device or pipe where a file belongs, and all the rest
      return kErrPathFileAccess;
  }
}

// The place stays out of what(), which holds just the number's text; a caller that wants it asks
// where().
FormsError::FormsError(int number, std::string where)
    : std::runtime_error(ErrorText(number)), number_(number), where_(std::move(where)) {}

FileError::FileError(int number, std::string path, bool file_damaged)
    : std::runtime_error(ErrorText(number)),
      number_(number),
      path_(std::move(path)),
      file_damaged_(file_damaged) {}

}  // namespace tintora
