// The include file "tintora.cfg" that the mailer takes into its configuration.
#pragma once

namespace tintora {

class MainWindow;

// Writes "tintora.cfg" into the current directory from the scheme. A file error is shown in a
// message box ("Fehler"); the old file and everything else stay as they were.
void WriteIncludeFile(MainWindow& window);

}  // namespace tintora
