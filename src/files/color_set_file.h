// Saving and loading color sets (".TNT" files) through the file dialogs.
#pragma once

namespace tintora {

class MainWindow;

// Asks for a name with the save dialog and writes the 92-byte color set. A file error is shown
// in a message box; the old file stays as it was.
void SaveColorSet(MainWindow& window);
// Asks for a file with the open dialog, reads its first 90 characters and, only when that read
// succeeded, replaces the scheme and shows it. A file error is shown in a message box.
void LoadColorSet(MainWindow& window);

}  // namespace tintora
