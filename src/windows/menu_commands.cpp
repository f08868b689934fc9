/*
 * Connects three menu items, looked up by name, to the file commands.
 */
#include "windows/menu_commands.h"

#include "files/color_set_file.h"
#include "files/include_file.h"

namespace tintora {

MenuCommands::MenuCommands(MainWindow& window) : window_(window) {
  MenuBar& menu = *window_.form().menu_bar;
  // The handlers capture this, so the object must outlive them at its address.
  menu.FindItem("mn_datlad")->on_click = [this] { LoadColorSet(window_); };
  menu.FindItem("mn_datspe")->on_click = [this] { SaveColorSet(window_); };
  menu.FindItem("mn_datuse")->on_click = [this] { WriteIncludeFile(window_); };
}

}  // namespace tintora
