// The standard file dialogs: modal windows that ask the user for a file to open or to save.
#pragma once

#include <string>

#include "platform/facility.h"

namespace tintora {

// Both dialogs take the same arguments:
//   file_name  in: the name box's first text, shown in upper case; out: the name taken, without
//              its directory.
//   directory  in: where the lists start, empty for the current directory; out: the absolute
//              directory of the file taken ("/" for the root). JoinPath gives the full name.
//   pattern    the file list shows the names matching it (see MatchesPattern); empty: "*.*".
//   title      empty: "Öffnen" or "Speichern als".
//   fore, back the colors of the dialog and its parts (the buttons take only the background).
//   flags      no effect.
//   cancelled  out: -1 when nothing was taken, 0 when a file was taken.
// file_name and directory change only when a file was taken. Neither dialog changes the
// process's current directory.
//
// The open dialog takes only a file that exists; the save dialog takes any name in an existing
// directory. A name with "*" or "?" becomes the list's pattern; a directory's name changes to it.
void AskOpenFile(Facility& facility, std::string& file_name, std::string& directory,
                 const std::string& pattern, const std::string& title, int fore, int back,
                 int flags, int& cancelled);
void AskSaveFile(Facility& facility, std::string& file_name, std::string& directory,
                 const std::string& pattern, const std::string& title, int fore, int back,
                 int flags, int& cancelled);

}  // namespace tintora
