// The menu commands of the main window and the windows they show.
#pragma once

#include <memory>

#include "app/main_window.h"
#include "windows/exit_window.h"
#include "windows/help_window.h"
#include "windows/info_window.h"

namespace tintora {

// Wires every menu item and shortcut key of the main window to its command, and holds the
// Info, Help and exit windows: each is built on its first use and kept from then on.
class MenuCommands {
 public:
  explicit MenuCommands(MainWindow& window);
  MenuCommands(const MenuCommands&) = delete;
  MenuCommands& operator=(const MenuCommands&) = delete;

  // The commands that the menu runs besides the file commands.
  void ShowInfo();  // modal: returns when the Info window is closed
  void ShowHelp();  // modal: returns when the Help window is closed
  void ShowExit();  // modeless: returns at once

  // The windows, null until first shown.
  InfoWindow* info_window() const { return info_.get(); }
  HelpWindow* help_window() const { return help_.get(); }
  ExitWindow* exit_window() const { return exit_.get(); }

 private:
  MainWindow& window_;
  std::unique_ptr<InfoWindow> info_;
  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<ExitWindow> exit_;
};

}  // namespace tintora
