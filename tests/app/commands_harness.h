// The whole program headless with its menu commands wired, each test in an empty directory.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/golden.h"
#include "support/harness.h"
#include "windows/menu_commands.h"

namespace tintora::testing {

struct CommandsProgram : Program {
  MenuCommands commands{main};
  std::optional<int> exit_code;  // set once the program has ended

  // As Program::Drive, and also stops when the program ends.
  void Drive() {
    try {
      Program::Drive();
    } catch (const Facility::EndRequest& end) {
      exit_code = end.exit_code;
      facility.Paint();
    }
  }
  MenuBar& bar() { return *main.form().menu_bar(); }
  MenuItem& Item(const std::string& name) { return bar().Item(name); }
  // The names of the shown forms other than the main window, bottom to top.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const Form* form : facility.ZOrder()) {
      if (form->name() != "Tintora") names.push_back(form->name());
    }
    return names;
  }
  std::string Active() const {
    return facility.ActiveForm() ? facility.ActiveForm()->name() : std::string();
  }
};

// The program with every menu item's Click recorded. The file commands' own steps are left out
// (they would open file dialogs); the window commands run as wired.
struct RecordingProgram : CommandsProgram {
  std::vector<std::string> clicks;
  RecordingProgram() {
    for (Menu& menu : bar().menus) {
      for (MenuItem& item : menu.items) {
        if (item.separator) continue;
        auto wired = item.on_click;
        bool file =
            item.name == "mn_datlad" || item.name == "mn_datspe" || item.name == "mn_datuse";
        item.on_click = [this, name = item.name, wired, file] {
          clicks.push_back(name);
          if (!file) wired();
        };
      }
    }
  }
  // Opens a menu and chooses an item with two clicks.
  void ClickItem(int menu, int index) {
    terminal.Click(bar().TitleColumn(menu), 0);
    terminal.Click(bar().PullDownLeft(menu) + 2, 2 + index);
  }
};

// Every cell alike, characters and colors, and the caret shown or not alike.
inline void ExpectSameScreen(const Screen& actual, const Screen& expected) {
  ExpectSameLines(actual.TextDump(), expected.TextDump(), "text");
  ExpectSameLines(actual.ColorDump(), expected.ColorDump(), "colors");
  EXPECT_EQ(actual.caret_visible, expected.caret_visible);
}

}  // namespace tintora::testing
