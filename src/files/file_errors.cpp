#include "files/file_errors.h"

#include <string>

#include "app/main_window.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tintora {

void ShowingFileErrors(MainWindow& window, const std::function<void()>& command) {
  try {
    command();
  } catch (const FormsError& error) {
    if (error.number() == kErrInvalidPropertyValue) throw;  // not a file error
    // The file's name on a line of its own says which file it was (for the include file the
    // user chose none).
    std::string message = error.text();
    if (!error.where().empty()) message += "\nDatei: " + error.where();
    MessageBox(window.facility(), message, 0, "Fehler");
  }
}

}  // namespace tintora
