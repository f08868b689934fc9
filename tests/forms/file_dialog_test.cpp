// The file dialogs headless: a facility over a scripted terminal, real files in a temporary
// directory, the screen read back like a user would; and their controls and patterns alone.
#include "platform/file_dialog.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forms/desk.h"
#include "forms/failing_new.h"
#include "platform/dir_listing.h"
#include "platform/facility.h"
#include "platform/form.h"
#include "platform/list_box.h"
#include "platform/scripted_terminal.h"
#include "platform/text_box.h"
#include "platform/text_file.h"
#include "platform/utf8.h"
#include "support/files.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;

struct Pos {
  int col = -1, row = -1;
};

// Where a text first appears on the screen at or right of a column, or row -1.
Pos Find(const Screen& screen, std::string_view text, int from_col = 0) {
  const std::u32string wanted = Utf8ToU32(text);
  for (int row = 0; row < Screen::kRows; ++row) {
    const size_t col = screen.RowText(row).find(wanted, from_col);
    if (col != std::u32string::npos) return {static_cast<int>(col), row};
  }
  return {};
}

int Count(const Screen& screen, std::string_view text) {
  int count = 0;
  for (int row = 0; row < Screen::kRows; ++row) {
    const std::u32string line = screen.RowText(row);
    for (size_t at = line.find(Utf8ToU32(text)); at != std::u32string::npos;
         at = line.find(Utf8ToU32(text), at + 1)) {
      ++count;
    }
  }
  return count;
}

// count cells from (col, row), without trailing blanks.
std::string Cells(const Screen& screen, int col, int row, int count) {
  std::u32string text = screen.RowText(row).substr(col, count);
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return U32ToUtf8(text);
}

struct Answer {
  std::string file_name;
  std::string directory;
  int cancelled = 1;  // neither answer, so that a missing write shows
};

// The file dialog on a scripted desk, and what it shows.
class Desk : public testing::ScriptedDesk {
 public:
  void Type(std::u32string text) {
    Do([this, text] { terminal.Type(text); });
  }
  // A double click is two clicks, the second one marked as completing it.
  void Click(Pos pos, bool double_click) {
    ASSERT_GE(pos.row, 0) << "nothing to click";
    if (double_click) terminal.Click(pos.col, pos.row);
    terminal.Click(pos.col, pos.row, double_click);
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

// Every dialog test also checks that the process's current directory stayed.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { cwd_ = CurrentDirectory(); }
  void TearDown() override { EXPECT_EQ(CurrentDirectory(), cwd_); }
  TempDir dir;
  std::string cwd_;
};

TEST_F(FileDialogTest, CancelLeavesTheArguments) {
  struct Case {
    const char* how;
    bool open;
    std::function<void(Desk&)> script;
  };
  const Case kCases[] = {
      {"Esc", true, [](Desk& d) { d.Press(Key::kEsc); }},
      {"Esc in a list", false,
       [](Desk& d) {
         d.Press(Key::kTab, false, 2);
         d.Press(Key::kEsc);
       }},
      {"click on Abbrechen", true, [](Desk& d) { d.ClickOn("Abbrechen"); }},
      {"Enter on Abbrechen", false,
       [](Desk& d) {
         d.Press(Key::kTab, false, 5);
         d.Press(Key::kEnter);
       }},
      {"Space on Abbrechen", true,
       [](Desk& d) {
         d.Press(Key::kTab, true, 1);
         d.Type(U" ");
       }},
  };
  dir.File("a.tnt");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    Desk desk;
    c.script(desk);
    const Answer in{"*.tnt", dir.path()};
    Answer out = c.open ? desk.Open(in) : desk.Save(in);
    EXPECT_EQ(out.cancelled, -1);
    EXPECT_EQ(out.file_name, in.file_name);
    EXPECT_EQ(out.directory, in.directory);
  }
}

TEST_F(FileDialogTest, LayoutColorsAndDefaultTitles) {
  struct Case {
    bool open;
    const char* title;
    const char* shown;
  };
  const Case kCases[] = {
      {true, "", "Öffnen"},
      {false, "", "Speichern als"},
      {true, "Farben laden", "Farben laden"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    Desk desk;
    desk.Do([&] {
      const Screen& s = desk.shown();
      Pos title = Find(s, c.shown);
      ASSERT_GE(title.row, 0);
      // The title bar in screen colors 1 and 2, the window centered across the screen.
      int first = 0, last = Screen::kCols - 1;
      while (first < Screen::kCols && s.At(first, title.row).back != 3) ++first;
      while (last >= 0 && s.At(last, title.row).back != 3) --last;
      EXPECT_EQ(s.At(title.col, title.row).fore, 15);
      EXPECT_LE(std::abs(first - (Screen::kCols - 1 - last)), 1) << first << ".." << last;
      EXPECT_LE(std::abs(title.col - first -
                         (last - title.col - static_cast<int>(Utf8ToU32(c.shown).size()) + 1)),
                1);
      // The dialog's colors for its parts, the buttons' foreground their own.
      Pos label = Find(s, "Dateiname:");
      ASSERT_GT(label.row, title.row);
      EXPECT_EQ(s.At(label.col, label.row).fore, 15);
      EXPECT_EQ(s.At(label.col, label.row).back, 3);
      Pos ok = desk.OkPos();
      ASSERT_GE(ok.row, 0);
      EXPECT_EQ(s.At(ok.col, ok.row).back, 3);
      EXPECT_NE(s.At(ok.col, ok.row).fore, 15);
      for (const char* part : {"Dateien", "Verzeichnisse", "Laufwerke", "Abbrechen"}) {
        EXPECT_GE(Find(s, part).row, 0) << part;
      }
      // Nothing of it in the last row, which a 24-row terminal does not show.
      for (int col = 0; col < Screen::kCols; ++col) {
        EXPECT_EQ(s.At(col, Screen::kRows - 1).back, 0) << "column " << col;
      }
      // The name box has the focus: the caret stands in it, after the selected text.
      EXPECT_TRUE(s.caret_visible);
      EXPECT_EQ(s.caret_row, label.row + 2);
      EXPECT_EQ(s.caret_col, label.col + 1 + 5);
      EXPECT_EQ(s.At(label.col + 1, label.row + 2).back, 15) << "selected text inverted";
    });
    desk.Press(Key::kEsc);
    Answer in{"*.tnt", dir.path()};
    c.open ? desk.Open(in, "*.tnt", c.title) : desk.Save(in, "*.tnt", c.title);
  }
}

TEST_F(FileDialogTest, OpenAnswersAMissingFileAndStays) {
  dir.File("there.tnt");
  Desk desk;
  desk.Type(U"nope.tnt");
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_GE(Find(desk.shown(), "Datei nicht gefunden").row, 0);
    EXPECT_EQ(Count(desk.shown(), "Farben laden"), 2) << "the message box under the same title";
  });
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_LT(Find(desk.shown(), "Datei nicht gefunden").row, 0);
    EXPECT_EQ(desk.NameBox(), "nope.tnt");
  });
  desk.Press(Key::kEsc);
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, -1);
}

TEST_F(FileDialogTest, PatternsInTheNameBoxChangeTheList) {
  for (const char* name : {"a.tnt", "MINE.TNT", "b.txt", "C.TXT", "README", ".hidden.tnt"}) {
    dir.File(name);
  }
  Desk desk;
  desk.Do([&] {
    EXPECT_EQ(desk.List("Dateien"), (std::vector<std::string>{"a.tnt", "MINE.TNT"}));
    EXPECT_EQ(desk.NameBox(), "*.TNT");
  });
  desk.Type(U"*.txt");
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_EQ(desk.List("Dateien"), (std::vector<std::string>{"b.txt", "C.TXT"}));
    EXPECT_EQ(desk.NameBox(), "*.txt");
  });
  desk.Type(U"*.*");  // the focus stayed, the text is selected again
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_EQ(desk.List("Dateien"),
              (std::vector<std::string>{"a.tnt", "b.txt", "C.TXT", "MINE.TNT", "README"}));
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, EnterInTheDirectoryListChangesDirectory) {
  dir.Dir("sub");
  dir.File("top.tnt");
  dir.File("sub/inner.tnt");
  Desk desk;
  desk.Do([&] {
    EXPECT_EQ(desk.List("Verzeichnisse"), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(desk.DirectoryLine(), dir.path());
  });
  desk.Press(Key::kTab, false, 2);
  desk.Press(Key::kDown, false, 2);
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_EQ(desk.DirectoryLine(), dir / "sub");
    EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{"inner.tnt"});
    EXPECT_EQ(desk.List("Verzeichnisse"), std::vector<std::string>{".."});
    EXPECT_EQ(desk.NameBox(), "*.tnt") << "the pattern as given, not upper-cased";
  });
  desk.Press(Key::kTab, true, 2);  // back to the name box, which selects its text
  desk.Type(U"inner.tnt");
  desk.Press(Key::kEnter);
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.directory, dir / "sub");
  EXPECT_EQ(out.file_name, "inner.tnt");
  EXPECT_TRUE(fs::is_regular_file(JoinPath(out.directory, out.file_name)));
}

TEST_F(FileDialogTest, DoubleClicksEnterADirectoryAndTakeAFile) {
  dir.Dir("sub/deeper");
  dir.File("sub/deeper/Found.TNT");
  Desk desk;
  desk.ClickItem("Verzeichnisse", 1, true);
  desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), dir / "sub"); });
  desk.ClickItem("Verzeichnisse", 1);  // a single click only highlights
  desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), dir / "sub"); });
  desk.ClickItem("Verzeichnisse", 1, true);
  desk.Do([&] { EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{"Found.TNT"}); });
  desk.ClickItem("Dateien", 0, true);
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.directory, dir / "sub/deeper");
  EXPECT_EQ(out.file_name, "Found.TNT");
}

TEST_F(FileDialogTest, ClickAndArrowsPutTheExactNameIntoTheBox) {
  dir.File("MiXed.tnt");
  dir.File("other.tnt");
  Desk desk;
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "*.TNT"); });
  desk.ClickItem("Dateien", 0);
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "MiXed.tnt"); });
  desk.Press(Key::kDown);  // the file list has the focus now
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "other.tnt"); });
  desk.Press(Key::kUp);
  desk.ClickOk();
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.file_name, "MiXed.tnt");
}

TEST_F(FileDialogTest, EnterInTheFileListTakesTheName) {
  dir.File("first.tnt");
  Desk desk;
  desk.Press(Key::kTab);
  desk.Press(Key::kDown);
  desk.Press(Key::kEnter);
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.file_name, "first.tnt");
}

TEST_F(FileDialogTest, InitialTextShowsInUpperCase) {
  struct Case {
    const char* given;
    const char* shown;
  };
  const Case kCases[] = {{"*.tnt", "*.TNT"}, {"abc.Tnt", "ABC.TNT"}, {"grüße.tnt", "GRÜßE.TNT"}};
  for (const Case& c : kCases) {
    Desk desk;
    desk.Do([&] { EXPECT_EQ(desk.NameBox(), c.shown); });
    desk.Press(Key::kEsc);
    Answer out = desk.Open({c.given, dir.path()});
    EXPECT_EQ(out.file_name, c.given) << "unchanged after cancel";
  }
}

TEST_F(FileDialogTest, SaveTakesATypedNameAsItIs) {
  dir.Dir("sub");
  dir.File("exists.tnt");
  struct Case {
    std::string typed;
    std::string directory, file_name;
  };
  const std::string base = LastComponent(dir.path());
  const Case kCases[] = {
      {"neu", dir.path(), "neu"},
      {"Lower.Tnt", dir.path(), "Lower.Tnt"},
      {"exists.tnt", dir.path(), "exists.tnt"},
      {"sub/x.tnt", dir / "sub", "x.tnt"},
      {dir / "sub/y", dir / "sub", "y"},
      {"../" + base + "/./z", dir.path(), "z"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    Desk desk;
    desk.Type(Utf8ToU32(c.typed));
    desk.Press(Key::kEnter);
    Answer out = desk.Save({"*.tnt", dir.path()});
    EXPECT_EQ(out.cancelled, 0);
    EXPECT_EQ(out.directory, c.directory);
    EXPECT_EQ(out.file_name, c.file_name);
  }
  EXPECT_FALSE(fs::exists(dir / "neu")) << "the dialog creates nothing";
}

TEST_F(FileDialogTest, ATypedDirectoryNameChangesDirectory) {
  dir.Dir("sub");
  const std::string kTyped[] = {"sub", "sub/", "./sub/../sub", dir / "sub"};
  for (const std::string& typed : kTyped) {
    SCOPED_TRACE(typed);
    Desk desk;
    desk.Type(Utf8ToU32(typed));
    desk.Press(Key::kEnter);
    desk.Do([&] {
      EXPECT_EQ(desk.DirectoryLine(), dir / "sub");
      EXPECT_EQ(desk.NameBox(), "*.tnt");
    });
    desk.Type(U"..");
    desk.Press(Key::kEnter);
    desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), dir.path()); });
    desk.Press(Key::kEsc);
    EXPECT_EQ(desk.Save({"*.tnt", dir.path()}).cancelled, -1);
  }
}

TEST_F(FileDialogTest, TheRootDriveAndTheHomeDirectory) {
  Desk desk;
  desk.Do([&] {
    std::vector<std::string> drives = desk.List("Laufwerke");
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0], "/");
    const passwd* user = getpwuid(getuid());
    if (user && std::string(user->pw_dir) != "/") {
      ASSERT_EQ(drives.size(), 2u);
      EXPECT_EQ(drives[1], std::string(user->pw_dir).substr(0, 21));
    }
  });
  desk.ClickItem("Laufwerke", 0, true);
  desk.Do([&] {
    EXPECT_EQ(desk.DirectoryLine(), "/");
    std::vector<std::string> dirs = desk.List("Verzeichnisse");
    ASSERT_FALSE(dirs.empty());
    EXPECT_NE(dirs[0], "..") << "the root has no parent";
  });
  desk.Press(Key::kTab, true, 3);  // drive list to name box
  desk.Type(U"zz-tintora-test");
  desk.Press(Key::kEnter);
  Answer out = desk.Save({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.directory, "/");
  EXPECT_EQ(JoinPath(out.directory, out.file_name), "/zz-tintora-test");
}

TEST_F(FileDialogTest, ADirectoryThatVanishedIsReportedAndTheDialogStays) {
  dir.Dir("gone");
  Desk desk;
  desk.Press(Key::kTab, false, 2);
  desk.Press(Key::kDown, false, 2);
  desk.Do([&] { fs::remove(dir / "gone"); });
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_GE(Find(desk.shown(), "Pfad nicht gefunden").row, 0);
    EXPECT_EQ(Count(desk.shown(), "Farben laden"), 2);
  });
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_EQ(desk.DirectoryLine(), dir.path());
    EXPECT_EQ(desk.List("Verzeichnisse"), (std::vector<std::string>{"..", "gone"}));
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, OutOfMemoryWhileChangingDirectoryIsReportedAndTheDialogStays) {
  // The listing of "big" needs one allocation larger than any other the dialog makes.
  dir.Dir("big");
  for (int i = 0; i < 3000; ++i) dir.File("big/f" + std::to_string(100000 + i) + ".tnt");
  dir.File("a.tnt");
  {
    Desk desk;
    std::unique_ptr<testing::FailingAllocations> failing;
    desk.Do([&] { failing = std::make_unique<testing::FailingAllocations>(64 * 1024); });
    desk.ClickItem("Verzeichnisse", 1, true);  // "big"
    desk.Do([&] {
      failing.reset();
      EXPECT_GE(Find(desk.shown(), "Nicht genügend Speicher").row, 0);
      EXPECT_EQ(Count(desk.shown(), "Farben laden"), 2);  // the dialog's and the box's title
    });
    desk.Press(Key::kEnter);
    desk.Do([&] {
      EXPECT_EQ(desk.DirectoryLine(), dir.path());
      EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{"a.tnt"});
    });
    desk.ClickItem("Dateien", 0, true);
    Answer out = desk.Open({"*.tnt", dir.path()});
    EXPECT_EQ(out.cancelled, 0);
    EXPECT_EQ(out.file_name, "a.tnt");
  }
}

TEST_F(FileDialogTest, AClickOnTheListsMarksNeverTakesAFile) {
  // Twelve color sets, more than the file list shows: "▼" stands at its right edge.
  for (int i = 1; i <= 12; ++i) dir.File("f" + std::to_string(i + 10) + ".tnt");
  Desk desk;
  auto mark = [&desk](const char* label, int row) {
    Pos at = Find(desk.shown(), label);
    return Pos{at.col + 22, at.row + 1 + row};
  };
  desk.Do([&] {
    const Pos down = mark("Dateien", 10);
    EXPECT_EQ(desk.shown().At(down.col, down.row).ch, U'▼');
    desk.Click(down, false);
    desk.Click(down, true);  // a quick double click on it
  });
  desk.Do([&] {
    EXPECT_EQ(desk.List("Dateien").front(), "f13.tnt");  // scrolled by two rows
    EXPECT_EQ(desk.NameBox(), "*.TNT");
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Save({"*.TNT", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, TheNameLabelMarksItsAccessLetterAndTheDriveOfTheDirectoryIsMarked) {
  Desk desk;
  desk.Do([&] {
    const Pos label = Find(desk.shown(), "Dateiname:");
    ASSERT_GE(label.row, 0);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(desk.shown().At(label.col + i, label.row).fore, i == 5 ? 14 : 15) << i;
    }
    // The directory lies under "/" (and not under the home directory): "/" is marked.
    const Pos drives = Find(desk.shown(), "Laufwerke");
    EXPECT_EQ(desk.shown().At(drives.col + 1, drives.row + 2).back, 15);
    EXPECT_EQ(desk.shown().At(drives.col + 1, drives.row + 3).back, 3);
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, ALongDirectoryIsCutInTheMiddle) {
  const std::string deep =
      dir / (std::string(30, 'a') + "/" + std::string(20, 'b') + "/last-folder");
  fs::create_directories(deep);
  Desk desk;
  desk.Do([&] {
    const std::string line = desk.DirectoryLine();
    EXPECT_EQ(Utf8ToU32(line).size(), 63u);
    EXPECT_EQ(line.substr(0, 10), deep.substr(0, 10));  // the start of the path
    EXPECT_NE(line.find("..."), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 12), "/last-folder");
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", deep}).cancelled, -1);
}

TEST_F(FileDialogTest, BlanksAroundTheNameAreDroppedAndBlanksAloneDoNothing) {
  Desk desk;
  desk.Type(U"   ");
  desk.Press(Key::kEnter);
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), ""); });  // still open, the blanks still typed
  desk.Press(Key::kHome);
  desk.Type(U"  new.tnt");
  desk.Press(Key::kEnter);
  Answer out = desk.Save({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.file_name, "new.tnt");
  EXPECT_EQ(out.directory, dir.path());
}

TEST_F(FileDialogTest, AnUnreadableStartDirectoryShowsEmptyLists) {
  Desk desk;
  desk.Do([&] {
    EXPECT_EQ(desk.DirectoryLine(), dir / "missing");
    EXPECT_TRUE(desk.List("Dateien").empty());
    EXPECT_TRUE(desk.List("Verzeichnisse").empty());
  });
  desk.Type(U"x");  // its directory does not exist
  desk.Press(Key::kEnter);
  desk.Do([&] { EXPECT_GE(Find(desk.shown(), "Pfad nicht gefunden").row, 0); });
  desk.Press(Key::kEnter);
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Save({"*.tnt", dir / "missing"}).cancelled, -1);
}

TEST_F(FileDialogTest, AnEmptyStartDirectoryIsTheCurrentOne) {
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const std::string here = CurrentDirectory();
  Desk desk;
  desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), here); });
  desk.Type(U"new.tnt");
  desk.Press(Key::kEnter);
  Answer out = desk.Save({"*.tnt", ""});
  ASSERT_EQ(chdir(cwd_.c_str()), 0);
  EXPECT_EQ(out.directory, here);
}

TEST_F(FileDialogTest, BadBytesAndControlsShowReplacedAndNamesAreTakenWithTheirBytes) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case kCases[] = {
      {"bad\xFF.tnt", "bad\uFFFD.tnt"},
      {"esc\x1B[2J.tnt", "esc\uFFFD[2J.tnt"},
      {"tab\t.tnt", "tab\uFFFD.tnt"},
      {"csi\xC2\x9B"
       "1m.tnt",
       "csi\uFFFD1m.tnt"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    TempDir here;
    here.File(c.name);
    const std::string folder = std::string("d\x07") + "\xFE";
    here.Dir(folder);
    Desk desk;
    desk.Do([&] {
      EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{c.shown});
      EXPECT_EQ(desk.List("Verzeichnisse"), (std::vector<std::string>{"..", "d\uFFFD\uFFFD"}));
    });
    desk.ClickItem("Dateien", 0);
    desk.Do([&] { EXPECT_EQ(desk.NameBox(), c.shown); });
    desk.Press(Key::kEnter);
    Answer out = desk.Open({"*.tnt", here.path()});
    EXPECT_EQ(out.cancelled, 0);
    EXPECT_EQ(out.file_name, c.name);
  }
  // The directory line shows a directory's name as the lists do.
  const std::string folder = "d\x1B[31m";
  dir.Dir(folder);
  Desk desk;
  desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), dir.path() + "/d\uFFFD[31m"); });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir / folder}).cancelled, -1);
}

TEST_F(FileDialogTest, TabGoesRoundAndAltNReturnsToTheNameBox) {
  // The top-left corner of each part, relative to the label "Dateiname:", drawn with double lines
  // while it has the focus.
  const Pos kCorners[] = {{0, 1}, {0, 6}, {25, 6}, {25, 14}, {50, 1}, {50, 5}, {0, 1}};
  Desk desk;
  for (int tabs = 0; tabs < static_cast<int>(std::size(kCorners)); ++tabs) {
    desk.Do([&, tabs] {
      SCOPED_TRACE(tabs);
      const Pos label = Find(desk.shown(), "Dateiname:");
      for (int i = 0; i < static_cast<int>(std::size(kCorners)); ++i) {
        const char32_t corner =
            desk.shown().At(label.col + kCorners[i].col, label.row + kCorners[i].row).ch;
        EXPECT_EQ(corner, (i % 6) == (tabs % 6) ? U'╔' : U'┌') << "part " << i;
      }
      EXPECT_EQ(desk.shown().caret_visible, tabs % 6 == 0);
    });
    desk.Press(Key::kTab);
  }
  desk.Press(Key::kTab, true, 2);  // Shift+Tab: Abbrechen
  desk.Do([&] { desk.terminal.Char(U'n', true); });
  desk.Type(U"typed");
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "typed"); });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, AClickIntoTheNameBoxSelectsAllOnlyWhenItGivesTheFocus) {
  Desk desk;
  desk.Press(Key::kTab);  // the file list
  auto click_box = [&desk](int cell) {
    desk.Do([&desk, cell] {
      const Pos label = Find(desk.shown(), "Dateiname:");
      desk.Click({label.col + 1 + cell, label.row + 2}, false);
    });
  };
  click_box(2);
  desk.Type(U"x");  // replaces the whole text
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "x"); });
  click_box(0);  // the box has the focus already: the caret goes where clicked
  desk.Type(U"y");
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "yx"); });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, AnEmptyNameDoesNothing) {
  Desk desk;
  desk.Press(Key::kDelete);  // the selected text
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_EQ(Count(desk.shown(), "Farben laden"), 1) << "no message box";
    EXPECT_EQ(desk.DirectoryLine(), dir.path());
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, ALongFileListScrolls) {
  for (int i = 0; i < 30; ++i)
    dir.File("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tnt");
  Desk desk;
  desk.Press(Key::kTab);
  desk.Press(Key::kEnd);
  desk.Do([&] {
    std::vector<std::string> shown = desk.List("Dateien");
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "f20.tnt");
    EXPECT_EQ(shown.back(), "f29.tnt");
    EXPECT_EQ(desk.NameBox(), "f29.tnt");
  });
  desk.Press(Key::kHome);
  desk.Press(Key::kPgDn);
  desk.Do([&] { EXPECT_EQ(desk.List("Dateien").back(), "f10.tnt"); });
  desk.Press(Key::kEnter);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).file_name, "f10.tnt");
}

TEST_F(FileDialogTest, ALongPasteIsCutAndKeepsTheLayout) {
  struct Case {
    char32_t ch;
    size_t bytes;  // of one character
  };
  for (const Case& c : {Case{U'a', 1}, Case{U'ä', 2}}) {
    Desk desk;
    Pos ok_before;
    desk.Do([&] { ok_before = desk.OkPos(); });
    desk.Type(std::u32string(10000, c.ch));
    desk.Do([&] {
      const Pos ok = desk.OkPos();
      EXPECT_EQ(ok.col, ok_before.col);
      EXPECT_EQ(ok.row, ok_before.row);
      const Pos label = Find(desk.shown(), "Dateiname:");
      EXPECT_EQ(desk.shown().At(label.col + 47, label.row + 2).ch, U'║') << "right edge";
      EXPECT_EQ(desk.shown().caret_col, label.col + 46) << "the caret in the last cell";
      EXPECT_EQ(desk.NameBox(), U32ToUtf8(std::u32string(46, c.ch)).substr(c.bytes));
    });
    desk.Press(Key::kEnter);
    Answer out = desk.Save({"*.tnt", dir.path()});
    EXPECT_EQ(out.file_name.size(), TextBox::kMaxBytes);
  }
}

// The name box alone: editing keys on a one-line box of 8 cells.
TEST(TextBoxTest, EditingKeys) {
  struct Case {
    const char* initial;
    std::vector<KeyEvent> keys;
    const char* text;
    int caret;
  };
  const KeyEvent home = MakeKey(Key::kHome), end = MakeKey(Key::kEnd), left = MakeKey(Key::kLeft),
                 right = MakeKey(Key::kRight), shift_left = MakeKey(Key::kLeft, true),
                 back = MakeKey(Key::kBackspace), del = MakeKey(Key::kDelete);
  const Case kCases[] = {
      {"abc", {MakeChar(U'x')}, "x", 1},  // focus selected everything
      {"abc", {home, right, MakeChar(U'X')}, "aXbc", 2},
      {"abc", {left, MakeChar(U'X')}, "Xabc", 1},  // Left ends the selection at its start
      {"abc", {right, back}, "ab", 2},
      {"abc", {home, del}, "bc", 0},
      {"abc", {home, back, end, del}, "abc", 3},  // nothing before or after
      {"abcd", {end, shift_left, shift_left, MakeChar(U'Z')}, "abZ", 3},
      {"äöü", {end, left, back}, "äü", 1},
      {"", {MakeChar(U'€'), MakeChar(U'\t'), MakeChar(U'x', false, true)}, "€", 1},
      {"a\xFF"
       "b",
       {end},
       "a\xFF"
       "b",
       3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.initial);
    ScriptedTerminal terminal;
    Facility facility(terminal);
    Form form("form", 0, 0, 20, 3);
    TextBox& box = form.Add<TextBox>("box", 1, 1, 8, 1);
    box.tab_stop = true;
    box.SetText(c.initial);
    facility.Start(form);  // the focus selects the whole text
    for (const KeyEvent& key : c.keys) facility.Dispatch(key);
    EXPECT_EQ(box.Text(), c.text);
    EXPECT_EQ(box.Caret(), c.caret);
  }
}

TEST(TextBoxTest, ScrollsToTheCaretAndShowsBadBytesReplaced) {
  ScriptedTerminal terminal;
  Facility facility(terminal);
  Form form("form", 0, 0, 20, 3);
  TextBox& box = form.Add<TextBox>("box", 1, 1, 8, 1);
  box.tab_stop = true;
  box.SetText("0123456789\xC3");
  facility.Start(form);
  facility.Dispatch(MakeKey(Key::kEnd));
  facility.Paint();
  // Eleven characters and the caret behind them: the last seven show.
  EXPECT_EQ(box.ScrollOffset(), 4);
  EXPECT_EQ(facility.screen().RowText(1).substr(1, 8), U"456789\uFFFD ");
  EXPECT_EQ(facility.screen().caret_col, 8);
  facility.Dispatch(MakeKey(Key::kHome));
  facility.Paint();
  EXPECT_EQ(facility.screen().RowText(1).substr(1, 8), U"01234567");
  EXPECT_EQ(facility.screen().caret_col, 1);
}

TEST(ListBoxTest, KeysMoveTheHighlightAndScroll) {
  struct Case {
    std::vector<Key> keys;
    int highlight, top;
  };
  const Case kCases[] = {
      {{}, -1, 0},
      {{Key::kDown}, 0, 0},
      {{Key::kUp}, 0, 0},
      {{Key::kDown, Key::kDown, Key::kDown, Key::kDown, Key::kDown, Key::kDown}, 5, 1},
      {{Key::kEnd}, 19, 15},
      {{Key::kEnd, Key::kPgUp}, 14, 14},
      {{Key::kEnd, Key::kDown, Key::kHome}, 0, 0},
      {{Key::kPgDn}, 4, 0},
      {{Key::kPgDn, Key::kPgDn}, 9, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys.size()) + " keys, highlight " +
                 std::to_string(c.highlight));
    ScriptedTerminal terminal;
    Facility facility(terminal);
    Form form("form", 0, 0, 30, 10);
    ListBox& list = form.Add<ListBox>("list", 0, 0, 10, 7, true);
    list.tab_stop = true;
    std::vector<std::string> items;
    for (int i = 0; i < 20; ++i) items.push_back("item" + std::to_string(i));
    list.SetItems(items);
    int changes = 0;
    list.on_change = [&] { ++changes; };
    facility.Start(form);
    for (Key key : c.keys) facility.Dispatch(MakeKey(key));
    EXPECT_EQ(list.Highlight(), c.highlight);
    EXPECT_EQ(list.TopIndex(), c.top);
    EXPECT_EQ(changes > 0, c.highlight >= 0);
  }
}

TEST(ListBoxTest, LettersJumpAndEdgesScroll) {
  ScriptedTerminal terminal;
  Facility facility(terminal);
  Form form("form", 0, 0, 30, 10);
  ListBox& list = form.Add<ListBox>("list", 0, 0, 10, 4, true);  // two rows
  list.tab_stop = true;
  list.SetItems({"apple", "Berry", "banana", "cherry"});
  facility.Start(form);
  facility.Dispatch(MakeChar(U'b'));
  EXPECT_EQ(list.Highlight(), 1);
  facility.Dispatch(MakeChar(U'B'));
  EXPECT_EQ(list.Highlight(), 2);
  facility.Dispatch(MakeChar(U'b'));
  EXPECT_EQ(list.Highlight(), 1) << "round again";
  facility.Paint();
  EXPECT_EQ(facility.screen().At(9, 1).ch, U'▲');
  EXPECT_EQ(facility.screen().At(9, 2).ch, U'▼');
  facility.Dispatch(MouseEvent{3, 3, MouseAction::kPress});  // the bottom edge
  facility.Dispatch(MouseEvent{3, 3, MouseAction::kRelease});
  EXPECT_EQ(list.TopIndex(), 2);
  EXPECT_EQ(list.Highlight(), 1) << "scrolling leaves the highlight";
}

TEST(FilePatternTest, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case kCases[] = {
      {"*.tnt", "mine.tnt", true},
      {"*.tnt", "MINE.TNT", true},
      {"*.TNT", "mine.tnt", true},
      {"*.tnt", "mine.tn", false},
      {"*.tnt", "mine.tnt.bak", false},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"", "README", true},
      {"*.*", ".hidden", false},
      {".*", ".hidden", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"?", "ä", true},
      {"ä*", "Änderung", true},
      {"*x*y", "axbxcy", true},
      {"*x*y", "axbxcyz", false},
      {"x.*", "x", true},
      {"x.*", "xy", false},
      {"*.tnt;*.txt", "n.txt", true},
      {"*.tnt; *.txt", "n.dat", false},
      {"abc", "abc", true},
      {"abc", "abcd", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(FilePatternTest, ResolvesPaths) {
  struct Case {
    const char* base;
    const char* path;
    const char* resolved;
  };
  const Case kCases[] = {
      {"/a/b", "c", "/a/b/c"},
      {"/a/b", "..", "/a"},
      {"/a", "..", "/"},
      {"/", "..", "/"},
      {"/a/b", "/x//y/", "/x/y"},
      {"/a", "./c/../d", "/a/d"},
      {"/a", "...", "/a/..."},
      {"/", "", "/"},
      {"/a/b", "../../../x", "/x"},
      {"/a/", "b/.", "/a/b"},
      {"/a", "//b", "/b"},
      {"/", ".", "/"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ResolvePath(c.base, c.path), c.resolved) << c.base << " + " << c.path;
  }
  EXPECT_EQ(ParentDirectory("/a/b"), "/a");
  EXPECT_EQ(LastComponent("/a/b"), "b");
  EXPECT_EQ(LastComponent("/"), "");
  EXPECT_EQ(ParentDirectory("/"), "/");
  EXPECT_EQ(UpperCase("aäzß\xFF"), "AÄZß\xFF");
}

}  // namespace
}  // namespace tintora
