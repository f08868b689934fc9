// The menu commands of the main window and the windows they show.
#pragma once

#include "app/main_window.h"

namespace tintora {

// Wires every menu item and shortcut key of the main window to its command.
class MenuCommands {
 public:
  explicit MenuCommands(MainWindow& window);

 private:
  MainWindow& window_;
};

}  // namespace tintora
