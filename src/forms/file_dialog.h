// The standard file dialogs: modal windows that ask the user for a file to open or to save.
#pragma once

#include <optional>
#include <string>

#include "forms/facility.h"

namespace tintora {

// The file a dialog took: its name without the directory, and the absolute directory it is in
// ("/" for the root). JoinPath gives the full name.
struct ChosenFile {
  std::string file_name;
  std::string directory;
  bool operator==(const ChosenFile&) const = default;
};

// Both dialogs take the same arguments:
//   file_name  the name box's first text, shown in upper case.
//   directory  where the lists start, empty for the current directory.
//   pattern    the file list shows the names matching it (see MatchesPattern); empty: "*.*".
//   title      empty: "Öffnen" or "Speichern als".
//   fore, back the colors of the dialog and its parts (the buttons take only the background).
//   flags      no effect.
// They return the file taken, or nothing when the user cancelled. Neither dialog changes the
// process's current directory.
//
// The open dialog takes only a file that exists; the save dialog takes any name in an existing
// directory. A name with "*" or "?" becomes the list's pattern; a directory's name changes to it.
std::optional<ChosenFile> AskOpenFile(Facility& facility, const std::string& file_name,
                                      const std::string& directory, const std::string& pattern,
                                      const std::string& title, int fore, int back, int flags);
std::optional<ChosenFile> AskSaveFile(Facility& facility, const std::string& file_name,
                                      const std::string& directory, const std::string& pattern,
                                      const std::string& title, int fore, int back, int flags);

}  // namespace tintora
