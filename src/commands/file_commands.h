// The file commands of the menu: ask for a name, read or write the file, show a file error, and
// hand loaded pairs to the main window.
#pragma once

#include "app/main_window.h"

namespace tintora {

// Asks for a name with the save dialog and writes the 92-byte color set. A file error is shown
// in a message box; the old file stays as it was.
void SaveColorSet(MainWindow& window);
// Asks for a file with the open dialog and reads it: the 18 strings of an include file, else the
// first 90 bytes of a color set. Only when that read succeeded, hands the pairs to the main
// window. A file error is shown in a message box.
void LoadColorSet(MainWindow& window);
// Writes "tintora.cfg" into the current directory from the scheme. A file error is shown in a
// message box; the old file and everything else stay as they were.
void WriteIncludeFile(MainWindow& window);

}  // namespace tintora
