// The file dialogs taking a file or not: cancelling, the dialog as shown and its titles, a file
// taken from the list, missing files, vanished and unreadable directories, names with bad bytes.
#include "forms/file_dialog.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/allocations.h"
#include "forms/fit_path.h"
#include "support/child.h"
#include "support/file_dialog_desk.h"
#include "support/golden.h"

namespace tintora::testing {
namespace {

namespace fs = std::filesystem;
using Desk = FileDialogDesk;

// These tests play a queued script against a real dialog over temporary directories, and look at
// both the screen while it is open and the answer it returns. Failures follow one path: a message
// box opens over the dialog, Enter closes it, and the dialog must still be usable until Esc or a
// taken name ends it. Conditions that would spoil the test process, such as a changed user or a
// lowered descriptor limit, are set up in a child, which sends back what it saw as a string for
// the parent to compare.
constexpr uid_t kNobody = 65534;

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
         // Two Tabs lead from the name box over the file list to the directories.
         d.Press(Key::kTab, false, 2);
         d.Press(Key::kEsc);
       }},
      {"click on Abbrechen", true, [](Desk& d) { d.ClickOn("Abbrechen"); }},
      {"Enter on Abbrechen", false,
       [](Desk& d) {
         // The fifth Tab stop after the name box is the cancel button, so Enter must press that
         // one and not act as OK.
         d.Press(Key::kTab, false, 5);
         d.Press(Key::kEnter);
       }},
      {"Space on Abbrechen", true,
       [](Desk& d) {
         // One step backwards from the name box wraps round to the last stop, again the cancel
         // button.
         d.Press(Key::kTab, true, 1);
         d.Type(U" ");
       }},
  };
  dir.File("a.tnt");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    Desk desk;
    // This only queues the steps; the dialog itself starts in Open or Save below.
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
  // An empty title makes the dialog choose its own, which differs between opening and saving. A
  // given title is shown as it is.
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
      // A failed ASSERT leaves only this lambda, so the Esc queued after it still closes the
      // dialog. It has to come before the scans below, which read the row that was found.
      ASSERT_GE(title.row, 0);
      // The title bar in screen colors 1 and 2, the window centered across the screen.
      int first = 0, last = Screen::kCols - 1;
      while (first < Screen::kCols && s.At(first, title.row).back != 3) ++first;
      while (last >= 0 && s.At(last, title.row).back != 3) --last;
      EXPECT_EQ(s.At(title.col, title.row).fore, 15);
      // Compares the free columns left and right of the window. They may differ by one, since an
      // odd remainder cannot be halved.
      EXPECT_LE(std::abs(first - (Screen::kCols - 1 - last)), 1) << first << ".." << last;
      // The same for the title within its bar, measured in characters: "Öffnen" has 6 but takes 7
      // bytes. In a window 67 wide, "Farben laden" leaves 55 cells, which split into 27 and 28.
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
      // One cell for the frame and five for "*.TNT".
      EXPECT_EQ(s.caret_col, label.col + 1 + 5);
      EXPECT_EQ(s.At(label.col + 1, label.row + 2).back, 15) << "selected text inverted";
    });
    desk.Press(Key::kEsc);
    Answer in{"*.tnt", dir.path()};
    c.open ? desk.Open(in, "*.tnt", c.title) : desk.Save(in, "*.tnt", c.title);
  }
}

// Puts text over width cells of a row, keeping their colors.
void Mask(Screen& screen, int col, int row, int width, std::u32string_view text) {
  for (int i = 0; i < width; ++i) {
    // Blanks fill up a short text, so that nothing of the masked path is left behind. A longer
    // text is cut at the width.
    screen.At(col + i, row).ch = i < static_cast<int>(text.size()) ? text[i] : U' ';
  }
}

// The open dialog at its place, its name box with the focus, the access letter of "Datei&name:"
// marked and the drive of its directory ("/") marked. The directory line and the home directory
// among the drives are temporary directories, and masked.
TEST_F(FileDialogTest, TheOpenDialogAsShown) {
  dir.File("a.tnt");
  dir.File("b.tnt");
  dir.Dir("sub");
  Desk desk;
  desk.Do([&] {
    // A copy, because Mask writes into it.
    Screen screen = desk.shown();
    // The window starts in column 6 and the line two cells further in. Its 63 cells are the
    // window's 67 less a margin of two on each side.
    Mask(screen, 8, 6, 63, U"<the directory>");
    // The second entry of the drives list: 28 cells into the window, 21 wide.
    Mask(screen, 34, 18, 21, U"<home>");
    // The area is column 6, row 0, 67 wide and 21 high. The second block has a letter for each
    // cell, and its first line gives the letters' foreground and background. The "b" falls on the
    // "n" of "Dateiname:", and "d" marks the selected text and the chosen drive by swapped colors.
    ExpectScreen(screen, {6, 0, 67, 21},
                 {Lines({
                      "                           Farben laden                            ",
                      "                                                                   ",
                      "  Dateiname:                                                       ",
                      "  ╔══════════════════════════════════════════════╗  ┌───────────┐  ",
                      "  ║*.TNT                                         ║  │    OK     │  ",
                      "  ╚══════════════════════════════════════════════╝  └───────────┘  ",
                      "  <the directory>                                                  ",
                      "  Dateien                  Verzeichnisse            ┌───────────┐  ",
                      "  ┌─────────────────────┐  ┌─────────────────────┐  │ Abbrechen │  ",
                      "  │a.tnt                │  │..                   │  └───────────┘  ",
                      "  │b.tnt                │  │sub                  │                 ",
                      "  │                     │  │                     │                 ",
                      "  │                     │  │                     │                 ",
                      "  │                     │  │                     │                 ",
                      "  │                     │  └─────────────────────┘                 ",
                      "  │                     │  Laufwerke                               ",
                      "  │                     │  ┌─────────────────────┐                 ",
                      "  │                     │  │/                    │                 ",
                      "  │                     │  │<home>               │                 ",
                      "  └─────────────────────┘  └─────────────────────┘                 ",
                      "                                                                   ",
                  }),
                  Lines({
                      "a=15/3 b=14/3 c=0/3 d=3/15",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaabaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacccccccccccccaa",
                      "aaadddddaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacccccccccccccaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacccccccccccccaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacccccccccccccaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacccccccccccccaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaacccccccccccccaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaadddddddddddddddddddddaaaaaaaaaaaaaaaaaa",  // "/"
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                  })});
  });
  desk.Press(Key::kEsc);
  desk.Open({"*.tnt", dir.path()});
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
  // Closes the message box only; the checks below find the dialog still open.
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_LT(Find(desk.shown(), "Datei nicht gefunden").row, 0);
    // The name stays as typed and can be corrected. The upper case applies to the initial text
    // alone.
    EXPECT_EQ(desk.NameBox(), "nope.tnt");
  });
  desk.Press(Key::kEsc);
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, -1);
}

TEST_F(FileDialogTest, EnterInTheFileListTakesTheName) {
  dir.File("first.tnt");
  Desk desk;
  desk.Press(Key::kTab);
  // With a single file in the list, Down ends on it. Enter then both takes the name and closes the
  // dialog, as the script has no further key.
  desk.Press(Key::kDown);
  desk.Press(Key::kEnter);
  Answer out = desk.Open({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.file_name, "first.tnt");
}

TEST_F(FileDialogTest, ADirectoryThatVanishedIsReportedAndTheDialogStays) {
  dir.Dir("gone");
  Desk desk;
  desk.Press(Key::kTab, false, 2);
  // The list holds ".." and "gone", so the second Down reaches "gone".
  desk.Press(Key::kDown, false, 2);
  // Removed in a step, after the dialog has read its lists. Removed any earlier, "gone" would not
  // be there to choose.
  desk.Do([&] { fs::remove(dir / "gone"); });
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_GE(Find(desk.shown(), "Pfad nicht gefunden").row, 0);
    EXPECT_EQ(Count(desk.shown(), "Farben laden"), 2);
  });
  desk.Press(Key::kEnter);
  desk.Do([&] {
    EXPECT_EQ(desk.DirectoryLine(), dir.path());
    // A failed change leaves the old listing alone, so "gone" still shows although it no longer
    // exists.
    EXPECT_EQ(desk.List("Verzeichnisse"), (std::vector<std::string>{"..", "gone"}));
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

// What the open dialog shows when it starts in `start` that cannot be listed: the message over
// it, then its lists; the user leaves by "..".
std::string UnlistedStartShows(const std::string& start, const std::string& message) {
  // Findings are gathered as text and not checked here, because some callers run this in a child
  // process and pass the string to the parent, which does the comparing.
  std::string seen;
  Desk desk;
  desk.Do([&] {
    seen += Find(desk.shown(), message).row >= 0 ? message : "no \"" + message + "\"";
    // Two titles mean that the dialog is drawn beneath the message box; one alone would be the box
    // without it.
    seen += Count(desk.shown(), "Farben laden") == 2 ? " over the dialog" : " without the dialog";
  });
  desk.Press(Key::kEnter);
  desk.Do([&] {
    seen += "; line " + desk.DirectoryLine() + "; files";
    for (const std::string& item : desk.List("Dateien")) seen += " " + item;
    seen += "; directories";
    for (const std::string& item : desk.List("Verzeichnisse")) seen += " " + item;
  });
  desk.Press(Key::kEsc);
  // The steps above run during this call, so the string is complete only after it.
  desk.Open({"*.tnt", start});
  return seen;
}

// The text UnlistedStartShows gives when all is right: for "/x", "... over the dialog; line /x;
// files; directories ..". The start has to fit the 63 cells of the directory line, or the line
// would show it shortened.
std::string Unlisted(const std::string& message, const std::string& start) {
  return message + " over the dialog; line " + start + "; files; directories ..";
}

TEST_F(FileDialogTest, AStartDirectoryThatIsMissingIsReportedAndDotDotStays) {
  const std::string missing = dir / "missing";
  EXPECT_EQ(UnlistedStartShows(missing, "Pfad nicht gefunden"),
            Unlisted("Pfad nicht gefunden", missing));
  // Typing a name there says again what is wrong, and the dialog stays.
  Desk desk;
  // Closes the message shown at the start, so that the "x" goes into the name box.
  desk.Press(Key::kEnter);
  desk.Type(U"x");
  desk.Press(Key::kEnter);
  desk.Do([&] { EXPECT_GE(Find(desk.shown(), "Pfad nicht gefunden").row, 0); });
  // Closes the second message; the Esc after it is for the dialog.
  desk.Press(Key::kEnter);
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Save({"*.tnt", missing}).cancelled, -1);
}

// As an ordinary user (root drops to nobody in a child), a directory without read permission.
TEST_F(FileDialogTest, AStartDirectoryThatMayNotBeReadIsReported) {
  TempDir top;
  const std::string locked = top / "locked";
  // Mode 0311 lets the owner enter and write but not read: the directory can be reached, but its
  // names cannot be listed.
  ASSERT_EQ(mkdir(locked.c_str(), 0311), 0);
  // Root reads a directory whatever its mode, so the test would prove nothing as root.
  const bool root = geteuid() == 0;
  if (root) {
    // The other user must be able to pass through the parent directory to reach the locked one.
    ASSERT_EQ(chmod(top.path().c_str(), 0711), 0);
    ASSERT_EQ(chown(locked.c_str(), kNobody, kNobody), 0);
  }
  // A process that has given up root cannot take it back, so only the child does so and the test
  // process keeps its rights.
  const std::string report = RunInChild([&]() -> std::string {
    // The user id goes last: once it is changed, the process may no longer change its groups.
    if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      return Skip(std::string("cannot become uid 65534: ") + std::strerror(errno));
    }
    if (access(locked.c_str(), X_OK) != 0) return Skip("the temporary directory is out of reach");
    // Some users read past the mode even without being root, and then no refusal would come.
    if (access(locked.c_str(), R_OK) == 0) return Skip("this user reads any directory");
    return UnlistedStartShows(locked, "Zugriff verweigert");
  });
  // The child can only return a string, so a reason to skip travels in it and is turned into a
  // real skip here.
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, Unlisted("Zugriff verweigert", locked));
}

// With every descriptor in use, the dialog says so instead of showing empty lists.
TEST_F(FileDialogTest, RunningOutOfDescriptorsIsReportedAsSuch) {
  // The directory has a file that would be listed, so the empty list expected below can come only
  // from the failure.
  dir.File("a.tnt");
  const std::string report = RunInChild([&]() -> std::string {
    // Once through the same steps first, so that a sanitizer has checked every type it meets
    // while it could still open what it needs for that.
    UnlistedStartShows(dir / "missing", "Pfad nicht gefunden");
    // dup takes the lowest free number. With 0, 1 and 2 in use it gives 3, which shows that every
    // number below is taken.
    const int free_fd = dup(0);
    if (free_fd < 0) return Skip("no descriptor to spare");
    close(free_fd);
    // The limit is one more than the highest number allowed. With 3 free and a limit of 3, the
    // next open fails. The hard limit drops as well, which an ordinary process cannot undo, hence
    // the child.
    const rlimit limit{static_cast<rlim_t>(free_fd), static_cast<rlim_t>(free_fd)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return Skip("the descriptor limit stays");
    return UnlistedStartShows(dir.path(), "Zu viele Dateien geöffnet");
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, Unlisted("Zu viele Dateien geöffnet", dir.path()));
}

// Directories nested below `top` until the path is longer than one system call takes, made a
// level at a time; the deepest holds "deep.tnt" and "inner". Their path.
std::string MakeDeepDirectory(const std::string& top) {
  // Each level adds 51 bytes with its slash. From a top of 6 bytes, 98 levels give 5004, the first
  // length over 5000.
  const std::string level(50, 'd');
  std::string path = top;
  int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
  while (fd >= 0 && path.size() <= 5000) {
    // Relative to the open parent, so the call sees a name of 50 bytes and never the whole path.
    // If this fails, the openat below fails too and ends the loop.
    mkdirat(fd, level.c_str(), 0755);
    const int next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    // The parent is closed once the child is open, so no more than two descriptors are held
    // however deep it goes.
    close(fd);
    fd = next;
    path += "/" + level;
  }
  EXPECT_GE(fd, 0) << std::strerror(errno);
  EXPECT_EQ(mkdirat(fd, "inner", 0755), 0);
  const int file = openat(fd, "deep.tnt", O_WRONLY | O_CREAT, 0644);
  EXPECT_GE(file, 0);
  close(file);
  close(fd);
  return path;
}

// Goes into "inner" and back, and takes `name` typed into the name box.
Answer WalkAndTake(const std::string& start, const std::string& deep, bool open,
                   const std::u32string& name) {
  Desk desk;
  desk.Do([&] {
    EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{"deep.tnt"});
    EXPECT_EQ(desk.List("Verzeichnisse"), (std::vector<std::string>{"..", "inner"}));
    // The path is far longer than the line, so the expected text is shortened to 63 cells by
    // FitPath.
    EXPECT_EQ(desk.DirectoryLine(), FitPath(deep, 63));
  });
  // Item 0 is "..", so "inner" is item 1. The last argument makes it a double click, which enters
  // the directory.
  desk.ClickItem("Verzeichnisse", 1, true);
  desk.Do([&] {
    EXPECT_EQ(desk.List("Verzeichnisse"), std::vector<std::string>{".."});
    EXPECT_EQ(desk.DirectoryLine(), FitPath(deep + "/inner", 63));
  });
  desk.ClickItem("Verzeichnisse", 0, true);
  desk.Do([&] { EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{"deep.tnt"}); });
  desk.Press(Key::kTab, true, 2);  // back to the name box, which selects its text
  desk.Type(name);
  desk.Press(Key::kEnter);
  return open ? desk.Open({"*.tnt", start}) : desk.Save({"*.tnt", start});
}

TEST_F(FileDialogTest, ADirectoryDeeperThanOneCallTakesIsListedAndItsFilesAreTaken) {
  const std::string deep = MakeDeepDirectory(dir.path());
  // Without this, a larger PATH_MAX would let a single call take the path and the test would prove
  // nothing.
  ASSERT_GT(deep.size(), static_cast<size_t>(PATH_MAX));
  Answer out = WalkAndTake(deep, deep, true, U"deep.tnt");
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.directory, deep);
  EXPECT_EQ(out.file_name, "deep.tnt");
  // As the current directory, reached a level at a time.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // What follows the temporary directory and its slash: only the generated levels.
  std::string_view rest = std::string_view(deep).substr(dir.path().size() + 1);
  while (!rest.empty()) {
    // After the last level no slash is found, and the minimum turns npos into the end of the text.
    const size_t slash = std::min(rest.find('/'), rest.size());
    ASSERT_EQ(chdir(std::string(rest.substr(0, slash)).c_str()), 0);
    // Drops the level with its slash. The last level has none, so the count is held to what is
    // left.
    rest.remove_prefix(std::min(slash + 1, rest.size()));
  }
  // The empty start must come back as the full path, though that is too long for one call.
  out = WalkAndTake("", deep, false, U"new.tnt");
  // The current directory belongs to the whole process, so it is restored before the checks and
  // the tests that follow.
  ASSERT_EQ(chdir(cwd_.c_str()), 0);
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.directory, deep);
  EXPECT_EQ(out.file_name, "new.tnt");
}

TEST_F(FileDialogTest, AnEmptyStartDirectoryIsTheCurrentOne) {
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const std::string here = CurrentDirectory();
  Desk desk;
  desk.Do([&] { EXPECT_EQ(desk.DirectoryLine(), here); });
  desk.Type(U"new.tnt");
  desk.Press(Key::kEnter);
  // The empty directory given here is returned filled in with the current one.
  Answer out = desk.Save({"*.tnt", ""});
  ASSERT_EQ(chdir(cwd_.c_str()), 0);
  EXPECT_EQ(out.directory, here);
}

TEST_F(FileDialogTest, BadBytesAndControlsShowReplacedAndNamesAreTakenWithTheirBytes) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Each invalid byte or control character shows as one U+FFFD. "\xC2\x9B" is a single control
  // character in two bytes, so it gives one mark, not two. Its literal is split so that the "1" is
  // not read as a hex digit.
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
    // A directory of its own for each case, so that the lists hold just this file and this folder.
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
    // A name taken from the list shows as the list has it, not in upper case.
    desk.Do([&] { EXPECT_EQ(desk.NameBox(), c.shown); });
    desk.Press(Key::kEnter);
    Answer out = desk.Open({"*.tnt", here.path()});
    EXPECT_EQ(out.cancelled, 0);
    // The marks are for display only. Had the shown text been used as the name, Open would have
    // found no such file.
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

TEST_F(FileDialogTest, OutOfMemoryWhileChangingDirectoryIsReportedAndTheDialogStays) {
  // The listing of "big" needs one allocation larger than any other the dialog makes.
  dir.Dir("big");
  for (int i = 0; i < 3000; ++i) dir.File("big/f" + std::to_string(100000 + i) + ".tnt");
  dir.File("a.tnt");
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "its name typed" : "a double click on it");
    Desk desk;
    // Declared outside the steps, because one step creates it and a later one ends it.
    std::unique_ptr<FailingAllocations> failing;
    // Set in a step, so that the dialog opens with memory as usual and only the change of
    // directory meets the failure.
    desk.Do([&] { failing = std::make_unique<FailingAllocations>(32 * 1024); });
    if (typed) {
      desk.Type(U"big");
      desk.Press(Key::kEnter);
    } else {
      // Item 0 is "..", item 1 is "big".
      desk.ClickItem("Verzeichnisse", 1, true);
    }
    desk.Do([&] {
      // Ended before the checks, so that their own allocations cannot fail.
      failing.reset();
      EXPECT_GE(Find(desk.shown(), "Nicht genügend Speicher").row, 0);
      EXPECT_EQ(Count(desk.shown(), "Farben laden"), 2);  // the dialog's and the box's title
    });
    desk.Press(Key::kEnter);
    desk.Do([&] {
      // A typed name stays in the box, while a double click on a directory leaves the pattern
      // there.
      EXPECT_EQ(desk.NameBox(), typed ? "big" : "*.TNT");
      EXPECT_EQ(desk.DirectoryLine(), dir.path());
      EXPECT_EQ(desk.List("Dateien"), std::vector<std::string>{"a.tnt"});
    });
    // Taking a file from the old list shows that the dialog still works after the failure.
    desk.ClickItem("Dateien", 0, true);
    Answer out = desk.Open({"*.tnt", dir.path()});
    EXPECT_EQ(out.cancelled, 0);
    EXPECT_EQ(out.file_name, "a.tnt");
  }
}

TEST_F(FileDialogTest, ALongDirectoryIsCutInTheMiddle) {
  // These parts come to 64 characters with their slashes, so the path exceeds the 63 cells
  // whatever the temporary directory is called.
  const std::string deep =
      dir / (std::string(30, 'a') + "/" + std::string(20, 'b') + "/last-folder");
  // The directory has to exist, or a message box would open and take the Esc meant for the dialog.
  fs::create_directories(deep);
  Desk desk;
  desk.Do([&] {
    const std::string line = desk.DirectoryLine();
    // The shortened path fills the line exactly. It is counted in characters, as the line is
    // measured in cells.
    EXPECT_EQ(Utf8ToU32(line).size(), 63u);
    EXPECT_EQ(line.substr(0, 10), deep.substr(0, 10));  // the start of the path
    EXPECT_NE(line.find("..."), std::string::npos);
    // The last 12 characters, so the final directory's name survives whole.
    EXPECT_EQ(line.substr(line.size() - 12), "/last-folder");
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", deep}).cancelled, -1);
}

}  // namespace
}  // namespace tintora::testing
