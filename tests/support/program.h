// The program's test kit: the whole program headless on a desk (see desk.h), with its menu
// commands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/preview.h"
#include "app/theme.h"
#include "commands/menu_commands.h"
#include "support/desk.h"

namespace tintora::testing {

// The whole program headless: the main window on a desk.
struct Program : Desk {
  MainWindow main{facility};

  Program() : Desk(kTintoraTheme) {
    facility.Start(main.form());
    Drive();
  }
  // A click on a control of the main window by its name (see ControlCell).
  void Click(std::string_view name, int col = 0, int row = 0) {
    ClickControl(main.form(), name, col, row);
  }
};

// Whether every preview label shows the colors read from its element's string, and, with an
// element current, the scroll bars show its numbers.
inline ::testing::AssertionResult PreviewAgrees(MainWindow& main) {
  for (const PreviewLabel& place : kPreviewLabels) {
    const std::string& pair = main.scheme().Pair(place.key);
    Label& label = main.label(place.name);
    if (label.ForeColor() != PairFore(pair) || label.BackColor() != PairBack(pair)) {
      return ::testing::AssertionFailure()
             << place.name << " shows " << label.ForeColor() << "/" << label.BackColor()
             << ", its element \"" << place.key << "\" holds \"" << pair << "\"";
    }
  }
  const std::string& current = main.scheme().current_key;
  if (!current.empty()) {
    const std::string& pair = main.scheme().Pair(current);
    if (main.fore_bar().Value() != PairFore(pair) || main.back_bar().Value() != PairBack(pair)) {
      return ::testing::AssertionFailure()
             << "the bars show " << main.fore_bar().Value() << "/" << main.back_bar().Value()
             << ", the current element \"" << current << "\" holds \"" << pair << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// The program with its menu commands wired.
struct CommandsProgram : Program {
  MenuCommands commands{main};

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
  // Opens a menu and chooses an item with two clicks.
  void ClickItem(int menu, int index) {
    terminal.Click(bar().TitleColumn(menu), 0);
    terminal.Click(bar().PullDownLeft(menu) + 2, 2 + index);
  }
};

// The program with every menu item's Click recorded. The file commands' own steps are left out
// (they would open file dialogs); the window commands run as wired.
struct RecordingProgram : CommandsProgram {
  std::vector<std::string> clicks;
  RecordingProgram() {
    for (Menu& menu : bar().menus) {
      for (MenuItem& item : menu.items) {
        if (item.separator()) continue;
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
};

}  // namespace tintora::testing
