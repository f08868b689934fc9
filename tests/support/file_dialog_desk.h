// The file dialogs on a scripted desk, for the dialog tests: real files in a temporary directory
// and the screen read back like a user would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "forms/file_dialog.h"
#include "support/desk.h"
#include "support/files.h"
#include "system/dir_listing.h"

namespace tintora::testing {

// HOME set to `home`, or unset for nullptr, until the object goes.
class ScopedHome {
 public:
  explicit ScopedHome(const char* home) {
    if (const char* old = std::getenv("HOME")) old_ = old;
    Set(home);
  }
  ~ScopedHome() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  static void Set(const char* home) {
    if (home) {
      setenv("HOME", home, 1);
    } else {
      unsetenv("HOME");
    }
  }
  std::optional<std::string> old_;
};

struct Answer {
  std::string file_name;
  std::string directory;
  int cancelled = 1;  // neither answer, so that a missing write shows
};

// The file dialog on a scripted desk, and what it shows.
class FileDialogDesk : public ScriptedDesk {
 public:
  void Type(std::u32string text) {
    Do([this, text] { terminal.Type(text); });
  }
  void Click(Pos pos, bool double_click) {
    ASSERT_GE(pos.row, 0) << "nothing to click";
    if (double_click) {
      terminal.DoubleClick(pos.col, pos.row);
    } else {
      terminal.Click(pos.col, pos.row);
    }
  }
  void ClickOn(std::string text, bool double_click = false) {
    Do([this, text, double_click] { Click(Find(shown(), text), double_click); });
  }
  // A click on a row of the list under a label ("Dateien", "Verzeichnisse", "Laufwerke").
  void ClickItem(std::string label, int index, bool double_click = false) {
    Do([this, label, index, double_click] {
      Pos at = Find(shown(), label);
      ASSERT_GE(at.row, 0) << label;
      Click({at.col + 1, at.row + 2 + index}, double_click);
    });
  }
  void ClickOk() {
    Do([this] { Click(OkPos(), false); });
  }

  // What the dialog shows.
  std::string NameBox() const {
    Pos label = Find(shown(), "Dateiname:");
    return label.row < 0 ? "(no dialog)" : Cells(shown(), label.col + 1, label.row + 2, 46);
  }
  std::string DirectoryLine() const {
    Pos label = Find(shown(), "Dateiname:");
    return label.row < 0 ? "(no dialog)" : Cells(shown(), label.col, label.row + 4, 63);
  }
  std::vector<std::string> List(const std::string& label) const {
    std::vector<std::string> items;
    Pos at = Find(shown(), label);
    for (int row = at.row + 2; at.row >= 0 && row < Screen::kRows; ++row) {
      const char32_t edge = shown().At(at.col, row).ch;
      if (edge != U'│' && edge != U'║') break;
      std::string item = Cells(shown(), at.col + 1, row, 21);
      if (item.empty()) break;
      items.push_back(item);
    }
    return items;
  }
  // The OK button's caption: right of the name box.
  Pos OkPos() const {
    Pos label = Find(shown(), "Dateiname:");
    return Find(shown(), "OK", label.col + 49);
  }

  Answer Open(Answer in, const std::string& pattern = "*.tnt",
              const std::string& title = "Farben laden") {
    return Ask(true, std::move(in), pattern, title);
  }
  Answer Save(Answer in, const std::string& pattern = "*.tnt",
              const std::string& title = "Farben speichern") {
    return Ask(false, std::move(in), pattern, title);
  }

 private:
  Answer Ask(bool open, Answer in, const std::string& pattern, const std::string& title) {
    RunModal(
        [&] {
          const std::optional<ChosenFile> chosen =
              open ? AskOpenFile(facility, in.file_name, in.directory, pattern, title, 15, 3, 0)
                   : AskSaveFile(facility, in.file_name, in.directory, pattern, title, 15, 3, 0);
          in.cancelled = chosen ? 0 : -1;
          if (chosen) {
            in.file_name = chosen->file_name;
            in.directory = chosen->directory;
          }
        },
        "dialog");
    return in;
  }
};

// Every dialog test also checks that the process's current directory stayed. The home directory
// is one of the test's own, apart from `dir`, so that the drive list is the same on every machine:
// "/" and the home, "/" marked.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { cwd_ = CurrentDirectory(); }
  void TearDown() override { EXPECT_EQ(CurrentDirectory(), cwd_); }
  TempDir dir;
  TempDir home_dir{"tintora-home"};
  ScopedHome home{home_dir.path().c_str()};
  std::string cwd_;
};

}  // namespace tintora::testing
