/*
 * Binds menu items, looked up by name, to their commands: the file commands run on the main
 * window, the others show windows that this object owns and builds on demand. The handlers capture
 * `this`, so the object must outlive their last call.
 */
#include "commands/menu_commands.h"

#include "commands/file_commands.h"

namespace tintora {

// The form must have its menu bar by now, as the handlers are attached to its items here.
MenuCommands::MenuCommands(MainWindow& window) : window_(window) {
  MenuBar& menu = *window_.form().menu_bar();
  menu.Item("mn_datlad").on_click = [this] { LoadColorSet(window_); };
  menu.Item("mn_datspe").on_click = [this] { SaveColorSet(window_); };
  menu.Item("mn_datuse").on_click = [this] { WriteIncludeFile(window_); };
  menu.Item("mn_datinf").on_click = [this] { ShowInfo(); };
  MenuItem& end = menu.Item("mn_datend");
  end.on_click = [this] { ShowExit(); };
  // Ctrl+C arrives as a key of its own; it asks before ending, as F4 does.
  end.shortcuts.push_back(MakeChar(U'c', false, true));
  menu.Item("mn_hiltnt").on_click = [this] { ShowHelp(); };
}

void MenuCommands::ShowInfo() {
  if (!info_) info_ = std::make_unique<InfoWindow>(window_.facility());
  info_->Show();
}

void MenuCommands::ShowHelp() {
  if (!help_) help_ = std::make_unique<HelpWindow>(window_.facility());
  help_->Show();
}

void MenuCommands::ShowExit() {
  if (!exit_) exit_ = std::make_unique<ExitWindow>(window_.facility());
  exit_->Show();
}

}  // namespace tintora
