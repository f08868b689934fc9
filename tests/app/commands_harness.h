// The whole program headless with its menu commands wired, each test in an empty directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
  MenuBar& bar() { return *main.form().menu_bar; }
  MenuItem& Item(const std::string& name) { return *bar().FindItem(name); }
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

// A whole file's bytes, and a file made of bytes.
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Every cell alike, characters and colors, and the caret shown or not alike.
inline void ExpectSameScreen(const Screen& actual, const Screen& expected) {
  for (int row = 0; row < Screen::kRows; ++row) {
    EXPECT_EQ(actual.RowUtf8(row), expected.RowUtf8(row)) << "row " << row;
    for (int col = 0; col < Screen::kCols; ++col) {
      if (!(actual.At(col, row) == expected.At(col, row))) {
        ADD_FAILURE() << "colors differ at column " << col << ", row " << row;
        return;
      }
    }
  }
  EXPECT_EQ(actual.caret_visible, expected.caret_visible);
}

// Runs each test in a fresh temporary directory, so that nothing a command writes is lost or
// left behind, and so that a test can see whether anything was written at all.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tintora-windows-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name.data();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  bool DirEmpty() const { return std::filesystem::is_empty(dir_); }

 private:
  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
};

}  // namespace tintora::testing
