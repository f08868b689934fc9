// How the file commands report a file error: a message box, and the program goes on.
#pragma once

#include <functional>

namespace tintora {

class MainWindow;

// Runs a file command; a file error it raises is shown in a message box titled "Fehler" with
// its German text, and the command ends there.
void ShowingFileErrors(MainWindow& window, const std::function<void()>& command);

}  // namespace tintora
