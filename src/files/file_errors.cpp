#include "files/file_errors.h"

#include "app/main_window.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tintora {

void ShowingFileErrors(MainWindow& window, const std::function<void()>& command) {
  try {
    command();
  } catch (const FormsError& error) {
    if (error.number() == kErrInvalidPropertyValue) throw;  // not a file error
    MessageBox(window.facility(), error.text(), 0, "Fehler");
  }
}

}  // namespace tintora
