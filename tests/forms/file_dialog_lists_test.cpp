// The file dialogs' lists: moving through directories and drives by keys, clicks and typed
// names, the focus going round, a long list scrolling; and the list box alone.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "forms/allocations.h"
#include "forms/file_dialog.h"
#include "forms/list_box.h"
#include "support/child.h"
#include "support/desk.h"
#include "support/file_dialog_desk.h"

namespace tintora::testing {
namespace {

namespace fs = std::filesystem;
using Desk = FileDialogDesk;

// Do(), Press(), Type() and the clicks only queue steps; Open() or Save() at the end shows the
// dialog and plays them in order. What a Do() step captures by reference must therefore live until
// that call.
TEST_F(FileDialogTest, EnterInTheDirectoryListChangesDirectory) {
  dir.Dir("sub");
  dir.File("top.tnt");
  dir.File("sub/inner.tnt");
  Desk desk;
  desk.Do([&] {
    EXPECT_EQ(desk.List("Verzeichnisse"), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(desk.DirectoryLine(), dir.path());
  });
  // From the name box the first Tab reaches the file list and the second the directory list.
  desk.Press(Key::kTab, false, 2);
  // A list starts without a highlight, so the first Down lands on ".." and the second on "sub".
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
  // The directory and the name are returned apart; joined, they must lead to the real file below
  // the directory the user moved to, not below the start directory.
  EXPECT_TRUE(fs::is_regular_file(JoinPath(out.directory, out.file_name)));
}

// ".." is item 0 in both directories, so item 1 is "sub" at first and "deeper" after the first
// double click.
TEST_F(FileDialogTest, DoubleClicksEnterADirectoryAndTakeAFile) {
  dir.Dir("sub/deeper");
  // The upper-case extension shows that "*.tnt" finds names regardless of case, while the answer
  // keeps the spelling on disk.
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
  // Only the initial text is shown in upper case; names picked from the list replace it with their
  // own spelling.
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "*.TNT"); });
  desk.ClickItem("Dateien", 0);
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "MiXed.tnt"); });
  desk.Press(Key::kDown);  // the file list has the focus now
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "other.tnt"); });
  // Back to the first file, so that OK must take the name the box shows last and not the one
  // clicked or reached before.
  desk.Press(Key::kUp);
  desk.ClickOk();
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.file_name, "MiXed.tnt");
}

TEST_F(FileDialogTest, ATypedDirectoryNameChangesDirectory) {
  dir.Dir("sub");
  // Relative, with a trailing slash, with dots and absolute: the four spellings must end in the
  // same directory line, since the path is resolved before it is shown.
  const std::string kTyped[] = {"sub", "sub/", "./sub/../sub", dir / "sub"};
  for (const std::string& typed : kTyped) {
    SCOPED_TRACE(typed);
    Desk desk;
    desk.Type(Utf8ToU32(typed));
    desk.Press(Key::kEnter);
    desk.Do([&] {
      EXPECT_EQ(desk.DirectoryLine(), dir / "sub");
      // After the change the box returns to the pattern as given, and its text is selected: the
      // ".." typed next replaces it instead of being added behind it.
      EXPECT_EQ(desk.NameBox(), "*.tnt");
    });
    desk.Type(U"..");
    desk.Press(Key::kEnter);
    desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), dir.path()); });
    desk.Press(Key::kEsc);
    EXPECT_EQ(desk.Save({"*.tnt", dir.path()}).cancelled, -1);
  }
}

// The drive list holds "/" and the home directory, where that is a directory other than "/",
// cut to the list's width.
std::vector<std::string> Drives(const std::string& home) {
  std::vector<std::string> drives = {"/"};
  if (!home.empty()) drives.push_back(home.substr(0, 21));
  return drives;
}

TEST_F(FileDialogTest, TheDriveListOffersAHomeOnlyWhereItIsADirectory) {
  dir.Dir("home");
  dir.File("plain");
  // Without an absolute HOME, the password database's home, where that is a directory.
  const passwd* user = getpwuid(getuid());
  std::string database = user && user->pw_dir ? ResolvePath("/", user->pw_dir) : "";
  if (database == "/" || !fs::is_directory(database)) database.clear();
  struct Case {
    std::optional<std::string> home;  // HOME, or unset
    std::string offered;
  };
  const Case kCases[] = {
      {dir / "home", dir / "home"},
      {dir / "home/", dir / "home"},
      {dir / "nonexistent", ""},
      {dir / "plain", ""},
      {"/", ""},
      {"home", database},
      {std::nullopt, database},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.home.value_or("(unset)"));
    ScopedHome home(c.home ? c.home->c_str() : nullptr);
    Desk desk;
    desk.Do([&] { EXPECT_EQ(desk.List("Laufwerke"), Drives(c.offered)); });
    desk.Press(Key::kEsc);
    EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
  }
}

// A lookup of the home that failed for want of a descriptor is made again at the next opening.
TEST_F(FileDialogTest, AFailedLookupOfTheHomeIsMadeAgain) {
  const passwd* user = getpwuid(getuid());
  const std::string database = user && user->pw_dir ? ResolvePath("/", user->pw_dir) : "";
  if (database == "/" || !fs::is_directory(database)) {
    GTEST_SKIP() << "the user's home in the password database is no directory";
  }
  const std::string missing = dir / "missing";
  const std::string report = RunInChild([&]() -> std::string {
    std::string seen;
    auto drives = [&](const std::string& start) {
      Desk desk;
      desk.Press(Key::kEnter);  // away with the message that `start` cannot be listed, if any
      desk.Do([&] {
        for (const std::string& drive : desk.List("Laufwerke")) seen += " " + drive;
        seen += ";";
      });
      desk.Press(Key::kEsc);
      desk.Open({"*.tnt", start});
    };
    // Once with a missing home and start first, so that a sanitizer has checked every type it
    // meets while it could still open what it needs for that.
    setenv("HOME", missing.c_str(), 1);
    drives(missing);
    unsetenv("HOME");
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return Skip("the descriptor limit is unknown");
    const rlimit full = limit;
    const int free_fd = dup(0);
    if (free_fd < 0) return Skip("no descriptor to spare");
    close(free_fd);
    limit.rlim_cur = static_cast<rlim_t>(free_fd);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return Skip("the descriptor limit stays");
    drives("/");  // no descriptor for the password database, none to list "/"
    if (setrlimit(RLIMIT_NOFILE, &full) != 0) return "the descriptor limit cannot be raised again";
    drives("/");
    return seen;
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, " /; /; / " + database.substr(0, 21) + ";");
}

TEST_F(FileDialogTest, TheRootDriveChangesToTheRoot) {
  Desk desk;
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

TEST_F(FileDialogTest, TabGoesRoundAndAltNReturnsToTheNameBox) {
  // The top-left corner of each part, relative to the label "Dateiname:", drawn with double lines
  // while it has the focus.
  const Pos kCorners[] = {{0, 1}, {0, 6}, {25, 6}, {25, 14}, {50, 1}, {50, 5}, {0, 1}};
  Desk desk;
  // Seven rounds for six parts: the last entry of kCorners repeats the first, so round 6 checks
  // that Tab has come back to the name box. The remainder by 6 makes entries 0 and 6 count as the
  // same part.
  for (int tabs = 0; tabs < static_cast<int>(std::size(kCorners)); ++tabs) {
    // tabs is captured by value because the step runs after the loop has ended.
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
  // The loop pressed Tab seven times, which leaves the focus on the file list; two steps back pass
  // the name box and go round to the last button.
  desk.Press(Key::kTab, true, 2);  // Shift+Tab: Abbrechen
  desk.Do([&] { desk.terminal.Char(U'n', true); });
  // Alt+N selects the text as well, otherwise "typed" would be joined to the pattern.
  desk.Type(U"typed");
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), "typed"); });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, ALongFileListScrolls) {
  // The leading zero makes the order by name the same as the order by number: f00 to f29.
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
  // Home goes to f00. PgDn moves by the ten visible rows to f10 and scrolls just far enough to
  // show it in the last row, so f01 stands on top.
  desk.Press(Key::kHome);
  desk.Press(Key::kPgDn);
  desk.Do([&] { EXPECT_EQ(desk.List("Dateien").back(), "f10.tnt"); });
  desk.Press(Key::kEnter);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).file_name, "f10.tnt");
}

TEST(ListBoxTest, KeysMoveTheHighlightAndScroll) {
  struct Case {
    std::vector<Key> keys;
    int highlight, top;
  };
  // Height 7 less two edges leaves five rows for the 20 items. Six Downs go from -1 to 5, one past
  // the last visible row, so the top becomes 1. End shows 15 to 19; PgUp then goes to 14, which
  // lies above the top and becomes it.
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
    // Qualified, because plain Desk means FileDialogDesk in this file.
    testing::Desk desk;
    Facility& facility = desk.facility;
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
    // on_change must have run when something is highlighted, and must stay silent while no key has
    // moved the highlight from -1.
    EXPECT_EQ(changes > 0, c.highlight >= 0);
  }
}

TEST(ListBoxTest, LettersJumpAndEdgesScroll) {
  testing::Desk desk;
  Facility& facility = desk.facility;
  Form form("form", 0, 0, 30, 10);
  ListBox& list = form.Add<ListBox>("list", 0, 0, 10, 4, true);  // two rows
  list.tab_stop = true;
  list.SetItems({"apple", "Berry", "banana", "cherry"});
  facility.Start(form);
  // A letter looks for the next item after the highlight that starts with it, in either case:
  // Berry, then banana, then round to Berry.
  facility.Dispatch(MakeChar(U'b'));
  EXPECT_EQ(list.Highlight(), 1);
  facility.Dispatch(MakeChar(U'B'));
  EXPECT_EQ(list.Highlight(), 2);
  facility.Dispatch(MakeChar(U'b'));
  EXPECT_EQ(list.Highlight(), 1) << "round again";
  facility.Paint();
  // Going to banana scrolled the two rows down by one, and going back to Berry needed no
  // scrolling. One item is now hidden on each side, so both marks show.
  EXPECT_EQ(facility.screen().At(9, 1).ch, U'▲');
  EXPECT_EQ(facility.screen().At(9, 2).ch, U'▼');
  facility.Dispatch(MouseEvent{3, 3, MouseAction::kPress});  // the bottom edge
  facility.Dispatch(MouseEvent{3, 3, MouseAction::kRelease});
  EXPECT_EQ(list.TopIndex(), 2);
  EXPECT_EQ(list.Highlight(), 1) << "scrolling leaves the highlight";
}

TEST_F(FileDialogTest, AClickOnTheListsMarksNeverTakesAFile) {
  // Twelve color sets, more than the file list shows: "▼" stands at its right edge.
  for (int i = 1; i <= 12; ++i) dir.File("f" + std::to_string(i + 10) + ".tnt");
  Desk desk;
  // The list box begins in the label's column and is 23 cells wide, so its right edge is 22
  // further. The row after the label is the top edge; items count from 1 below it.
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
    // The files are f11 to f22. Each of the two clicks scrolls by one row, and the second must not
    // count as a double click on an item, which would close the dialog.
    EXPECT_EQ(desk.List("Dateien").front(), "f13.tnt");  // scrolled by two rows
    EXPECT_EQ(desk.NameBox(), "*.TNT");
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Save({"*.TNT", dir.path()}).cancelled, -1);
}

TEST_F(FileDialogTest, TheNameLabelMarksItsAccessLetter) {
  Desk desk;
  desk.Do([&] {
    const Pos label = Find(desk.shown(), "Dateiname:");
    ASSERT_GE(label.row, 0);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(desk.shown().At(label.col + i, label.row).fore, i == 5 ? 14 : 15) << i;
    }
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

// The drive that holds the directory is marked: the home where the directory is in it, by whole
// names ("al" does not hold "alfred"), else "/".
TEST_F(FileDialogTest, TheDriveThatHoldsTheDirectoryIsMarked) {
  dir.Dir("al/sub");
  dir.Dir("alfred");
  const ScopedHome home((dir / "al").c_str());
  struct Case {
    std::string directory;
    int marked;
  };
  const Case kCases[] = {
      {dir / "al", 1}, {dir / "al/sub", 1}, {dir / "alfred", 0}, {dir.path(), 0}, {"/", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.directory);
    Desk desk;
    desk.Do([&] {
      const Pos drives = Find(desk.shown(), "Laufwerke");
      for (int row = 0; row < 2; ++row) {
        const Cell& cell = desk.shown().At(drives.col + 1, drives.row + 2 + row);
        EXPECT_EQ(cell.back, row == c.marked ? 15 : 3) << row;
      }
    });
    desk.Press(Key::kEsc);
    EXPECT_EQ(desk.Open({"*.tnt", c.directory}).cancelled, -1);
  }
}

// A directory of many short names: listing and showing it costs about what the names cost, at
// its peak too, and nothing of it stays once the dialog is closed.
TEST_F(FileDialogTest, AListOfManyNamesCostsWhatItsNamesCost) {
  constexpr int kNames = 10000;
  constexpr std::size_t kBytesPerName = 60;  // "f000001.tnt" is 11 of them
  for (int i = 1; i <= kNames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%06d.tnt", i);
    dir.File(name);
  }
  Desk desk;
  // Measured after the files are made and the desk is set up, so that the differences below belong
  // to the dialog alone.
  const std::size_t before = LiveBytes();
  ResetPeakBytes();
  std::size_t shown = 0;
  desk.Do([&] {
    shown = LiveBytes();
    EXPECT_EQ(desk.List("Dateien").front(), "f000001.tnt");
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Save({"*.tnt", dir.path()}).cancelled, -1);
  // Eleven characters and a terminator make 12 bytes, so at least 120,000 bytes must be held while
  // the list shows. The peak may reach 600,000, which leaves no room for several full copies of
  // the names.
  EXPECT_GT(shown, before + kNames * 12) << "the names are not all held";
  EXPECT_LE(PeakBytes(), before + kNames * kBytesPerName);
  EXPECT_LE(LiveBytes(), before + 4096) << "the dialog left memory behind";
}

}  // namespace
}  // namespace tintora::testing
