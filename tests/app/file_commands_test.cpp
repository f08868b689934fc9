// The three file commands end to end in-process: the dialogs, the bytes written and read, and
// what the user sees when a file fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/preview.h"
#include "model/scheme.h"
#include "support/program.h"

namespace tintora {
namespace {

using testing::CommandsProgram;
using testing::ReadFile;
using testing::WriteFile;

const std::string kDefaultSet =
    "14 0410 0215 0311 0314 0315 0111 0114 0115 0311 0314 0315 0513 0514 0515 0709 0714 0714 01"
    "\r\n";

std::vector<std::string> DirEntries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FileCommands : public testing::InTempDir {
 protected:
  CommandsProgram p;

  // Queues the check that a message box with the text and title is shown at this point of the
  // script, and the Enter that closes it.
  void ExpectError(const std::string& text, const std::string& title = "Fehler") {
    p.terminal.Then([this, text, title] {
      bool shown = false, titled = false;
      for (int row = 0; row < Screen::kRows; ++row) {
        shown = shown || p.terminal.screen().RowUtf8(row).find(text) != std::string::npos;
        titled = titled || p.terminal.screen().RowUtf8(row).find(title) != std::string::npos;
      }
      EXPECT_TRUE(shown && titled) << "no message box \"" << text << "\"";
      ++errors_seen;
    });
    p.terminal.Key(Key::kEnter);
  }
  void Save(const std::u32string& name, const std::string& error = "") {
    p.terminal.Key(Key::kF2);
    p.terminal.Type(name);  // the name box's text is selected: typing replaces "*.TNT"
    p.terminal.Key(Key::kEnter);
    if (!error.empty()) ExpectError(error);
    p.Drive();
  }
  void Load(const std::u32string& name, const std::string& error = "") {
    p.terminal.Key(Key::kF2, false, /*ctrl=*/true);
    p.terminal.Type(name);
    p.terminal.Key(Key::kEnter);
    if (!error.empty()) ExpectError(error);
    p.Drive();
  }
  int errors_seen = 0;
};

TEST_F(FileCommands, IncludeFileBytes) {
  // Defaults, then after an edit (bz_head to 13 on 4) and with a string not in composed form.
  p.terminal.Char(U'd', /*alt=*/true);
  p.terminal.Char(U'b');
  p.Drive();
  std::string file = ReadFile("tintora.cfg");
  const std::string line6 =
      "Color  14 04  10 02  15 03  11 03  14 03  15 01  11 01  14 01  15 03  11 03  14 03  15 05"
      "  13 05  14 05  15 07  09 07  14 07  14 01\r\n";
  EXPECT_EQ(file.substr(0, 61), "; TINTORA.CFG - Includedatei zur Farbeinstellung von Korvan\r\n");
  size_t line3_end = file.find("\r\n", 64);
  EXPECT_EQ(file.substr(61, 3), ";\r\n");
  EXPECT_EQ(file.substr(64, 9), "; Tintora");
  EXPECT_EQ(file.substr(line3_end, 2 + 6), "\r\n;\r\n;\r\n");
  EXPECT_EQ(file.substr(line3_end + 8), line6);
  EXPECT_EQ(file.size(), 205 + (line3_end - 64));
  EXPECT_TRUE(p.Shown().empty());  // nothing is shown on success

  WriteFile("tintora.cfg", std::string(1000, 'x'));  // a longer old file is cut down
  p.Click("bz_head");                                // "head" current
  p.Drive();
  p.main.fore_bar().SetValue(13);
  p.main.scheme().SetPair("sele", " 9  1");
  p.terminal.Char(U'd', true);
  p.terminal.Char(U'b');
  p.Drive();
  std::string edited = ReadFile("tintora.cfg");
  EXPECT_EQ(edited.size(), file.size());
  EXPECT_EQ(edited.substr(edited.size() - 133, 12), "Color  13 04");
  EXPECT_EQ(edited.substr(edited.size() - 7), " 9  1\r\n");
}

// A loaded string with a line break that no bar had to move for (the bars stand at 15 and 0
// after the start) stays raw in the scheme and in a saved color set, but the include file takes
// it as its two numbers: the Color line stays one line.
TEST_F(FileCommands, ALoadedLineBreakDoesNotSplitTheColorLine) {
  WriteFile("broken.tnt", "15\r\n0" + kDefaultSet.substr(5));
  Load(U"broken.tnt");
  ASSERT_EQ(p.main.scheme().Pair("head"), "15\r\n0");
  p.terminal.Char(U'd', true);
  p.terminal.Char(U'b');  // "Farben benutzen"
  p.Drive();
  const std::string file = ReadFile("tintora.cfg");
  ASSERT_GE(file.size(), 133u);
  EXPECT_EQ(file.substr(file.size() - 133, 21), "Color  15 00  10 02  ");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 6);
  Save(U"again.tnt");
  EXPECT_EQ(ReadFile("again.tnt"), "15\r\n0" + kDefaultSet.substr(5));
}

TEST_F(FileCommands, SaveWritesTheSetAsNamedAndLoadBringsItBack) {
  Save(U"mein.tnt");
  EXPECT_EQ(ReadFile("mein.tnt"), kDefaultSet);
  Save(U"ohne");  // no extension is added
  EXPECT_EQ(ReadFile("ohne"), kDefaultSet);

  // Edit, save, go back to defaults by loading the first file, then load the edited one.
  p.Click("bz_wifr3");
  p.Click("hb_hind", -1);  // its right arrow: wifr 15 02
  p.Drive();
  Save(U"blau.tnt");
  Load(U"mein.tnt");
  EXPECT_EQ(p.main.scheme().Pair("wifr"), "15 01");
  Load(U"blau.tnt");
  EXPECT_EQ(p.main.scheme().Pair("wifr"), "15 02");
  EXPECT_TRUE(testing::PreviewAgrees(p.main));
  // The refresh leaves "sele" current, and op_sele is marked to match.
  EXPECT_EQ(p.main.scheme().current_key, "sele");
  EXPECT_TRUE(p.main.option("op_sele").Value());
  EXPECT_FALSE(p.main.option("op_wifr").Value());
  EXPECT_EQ(p.main.fore_bar().Value(), 14);
  EXPECT_EQ(p.main.back_bar().Value(), 1);
}

TEST_F(FileCommands, LoadReadsTheFirst90BytesByPosition) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string head, stat, sele;  // after the refresh
  };
  std::string ninety = kDefaultSet.substr(0, 90);
  const Case kCases[] = {
      {"90 bytes without CR LF", ninety, "14 04", "10 02", "14 01"},
      {"longer file", std::string("12 06") + ninety.substr(5) + "\r\nrest of the file", "12 06",
       "10 02", "14 01"},
      // A blank after the first field shifts every field after it by one byte: stat reads
      // " 10 0" (1 and 0), sele "714 0" (71, limited to 15, and 0); a string whose numbers
      // moved a bar is composed anew.
      {"separators shift the fields", "14 04 10 02" + ninety.substr(10) + "x", "14 04", "01 00",
       "15 00"},
      {"out of range numbers are limited", "99 99-5 -5" + ninety.substr(10), "15 07", "00 00",
       "14 01"},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    WriteFile("case.tnt", test.bytes);
    Load(U"case.tnt");
    EXPECT_EQ(p.main.scheme().Pair("head"), test.head);
    EXPECT_EQ(p.main.scheme().Pair("stat"), test.stat);
    EXPECT_EQ(p.main.scheme().Pair("sele"), test.sele);
    EXPECT_TRUE(testing::PreviewAgrees(p.main));
  }
  // A string read unchanged stays as it was read when no bar had to move for it.
  WriteFile("case.tnt", std::string(" 9  1") + ninety.substr(5));
  p.main.fore_bar().SetValue(9);
  p.main.back_bar().SetValue(1);
  Load(U"case.tnt");
  EXPECT_EQ(p.main.scheme().Pair("head"), " 9  1");
}

// A number outside its bar's range is limited; where the limit is the value the bar already
// shows, no bar moves and no Change runs, yet the string is composed from the bars all the same:
// edte's "99 07" after edfr's "15 07", sele's "14 09" after edti's "14 07".
TEST_F(FileCommands, ALimitedNumberThatMovesNoBarIsStillWrittenComposed) {
  std::string bytes = kDefaultSet;
  bytes.replace(75, 5, "99 07");
  bytes.replace(85, 5, "14 09");
  WriteFile("limited.tnt", bytes);
  Load(U"limited.tnt");
  Save(U"saved.tnt");
  std::string expected = kDefaultSet;  // edte and sele as the bars show them
  expected.replace(75, 5, "15 07");
  expected.replace(85, 5, "14 07");
  EXPECT_EQ(ReadFile("saved.tnt"), expected);
  EXPECT_TRUE(testing::PreviewAgrees(p.main));
}

// The refresh after a load selects the elements in its own order, zoom window before window.
// A string is kept as read only where the bars already stand at its numbers, that is where the
// element selected just before it has the same numbers: " 5  2" after "05 02" stays, after any
// other pair it is composed anew as "05 02". So each step of the order shows in one load.
TEST_F(FileCommands, RefreshOrderDecidesWhichStringsStayAsRead) {
  constexpr const char* kRefreshOrder[kElementCount] = {
      "head", "stat", "lofr", "lote", "loti", "zofr", "zote", "zoti", "wifr",
      "wite", "witi", "trfr", "trte", "trti", "edfr", "edte", "edti", "sele"};
  for (int step = 0; step < kElementCount; ++step) {
    SCOPED_TRACE(kRefreshOrder[step]);
    // The defaults hold no "05 02"; the element before this step gets it (before the first
    // step, the bars themselves stand at 5 and 2).
    std::array<std::string, kElementCount> pairs;
    for (int i = 0; i < kElementCount; ++i) pairs[i] = std::string(kElements[i].default_pair);
    if (step > 0) pairs[*FindElement(kRefreshOrder[step - 1])] = "05 02";
    pairs[*FindElement(kRefreshOrder[step])] = " 5  2";
    std::string bytes;
    for (const std::string& pair : pairs) bytes += pair;
    WriteFile("order.tnt", bytes + "\r\n");
    p.main.fore_bar().SetValue(5);
    p.main.back_bar().SetValue(2);
    Load(U"order.tnt");
    EXPECT_EQ(p.main.scheme().Pair(kRefreshOrder[step]), " 5  2");
    if (step > 0) {
      EXPECT_EQ(p.main.scheme().Pair(kRefreshOrder[step - 1]), "05 02");
    }
  }
}

// "Farben laden" takes an include file, whatever its name, as it takes a color set: its 18
// strings, then the refresh. A file that only looks like one is read as a color set.
TEST_F(FileCommands, IncludeFileLoadsBack) {
  p.Click("bz_wifr3");
  p.Click("hb_hind", -1);  // its right arrow: wifr 15 02
  p.terminal.Char(U'd', true);
  p.terminal.Char(U'b');  // "Farben benutzen"
  p.Drive();
  const std::string include = ReadFile("tintora.cfg");
  std::string lf_only = include;
  for (size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) lf_only.erase(at, 1);
  WriteFile("standard.tnt", kDefaultSet);
  WriteFile("farben.tnt", lf_only);
  for (const char* name : {"tintora.cfg", "farben.tnt"}) {
    SCOPED_TRACE(name);
    Load(U"standard.tnt");
    ASSERT_EQ(p.main.scheme().Pair("wifr"), "15 01");
    Load(std::u32string(name, name + std::strlen(name)));
    EXPECT_EQ(p.main.scheme().Pair("wifr"), "15 02");
    EXPECT_EQ(p.main.scheme().current_key, "sele");
    EXPECT_TRUE(p.main.option("op_sele").Value());
    EXPECT_TRUE(testing::PreviewAgrees(p.main));
  }
  // A string is kept as read where no bar had to move for it, as from a color set.
  const size_t line6 = include.size() - 133;
  std::string odd = include;
  odd.replace(line6 + 7, 5, " 9  1");
  WriteFile("tintora.cfg", odd);
  p.main.fore_bar().SetValue(9);
  p.main.back_bar().SetValue(1);
  Load(U"tintora.cfg");
  EXPECT_EQ(p.main.scheme().Pair("head"), " 9  1");
  EXPECT_EQ(p.main.scheme().Pair("wifr"), "15 02");

  // A "Color" line with one string too few: read as a color set, its first 90 bytes the
  // comment's letters, which hold no digits: "; TIN" moves the bars to 0 and 0 and is composed
  // anew, "tei z" for wifr moves none and stays as read.
  std::string broken = include;
  broken.erase(include.size() - 9, 7);
  WriteFile("tintora.cfg", broken);
  Load(U"tintora.cfg");
  EXPECT_EQ(p.main.scheme().Pair("head"), "00 00");
  EXPECT_EQ(p.main.scheme().Pair("wifr"), "tei z");
}

TEST_F(FileCommands, AFailedLoadChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* text;
  };
  std::string ninety = kDefaultSet.substr(0, 90);
  const Case kCases[] = {
      {"a file shorter than 90 bytes", "12 0612 06", "Eingabe über das Ende der Datei hinaus"},
      {"byte 26 among the first 90", "12 06" + std::string(1, '\x1a') + ninety,
       "Eingabe über das Ende der Datei hinaus"},
  };
  p.Click("bz_wifr3");  // wifr current, the scroll bars on it
  p.Drive();
  const Scheme before = p.main.scheme();
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    WriteFile("bad.tnt", test.bytes);
    Load(U"bad.tnt", test.text);
    EXPECT_EQ(p.main.scheme().pairs, before.pairs);
    EXPECT_EQ(p.main.scheme().current_key, "wifr");
    EXPECT_TRUE(p.main.option("op_wifr").Value());
  }
  // A name that does not exist: the open dialog says so and stays open; Esc then cancels.
  p.terminal.Key(Key::kF2, false, true);
  p.terminal.Type(U"fehlt.tnt");
  p.terminal.Key(Key::kEnter);
  p.terminal.Then([this] {
    bool missing = false;
    for (int row = 0; row < Screen::kRows; ++row) {
      missing = missing ||
                p.terminal.screen().RowUtf8(row).find("Datei nicht gefunden") != std::string::npos;
    }
    EXPECT_TRUE(missing);
  });
  p.terminal.Key(Key::kEnter);  // closes the message box; the dialog is still there
  p.terminal.Then([this] { EXPECT_EQ(p.Shown().size(), 1u); });
  p.terminal.Key(Key::kEsc);
  p.Drive();
  EXPECT_TRUE(p.Shown().empty());
  EXPECT_EQ(p.main.scheme().pairs, before.pairs);
  EXPECT_EQ(errors_seen, 2);
}

TEST_F(FileCommands, AFailedWriteKeepsTheOldFileAndTellsWhy) {
  // A directory where the include file should be: refused, left alone, the program goes on.
  std::filesystem::create_directory("tintora.cfg");
  p.terminal.Char(U'd', true);
  p.terminal.Char(U'b');
  ExpectError("Pfad/Datei-Zugriffsfehler");
  p.Drive();
  EXPECT_TRUE(std::filesystem::is_directory("tintora.cfg"));

  // A save into a directory that does not exist (the save dialog refuses it and stays open),
  // and a name too long for the file system.
  WriteFile("alt.tnt", "alt");
  p.terminal.Key(Key::kF2);
  p.terminal.Type(U"alt.tnt/x");
  p.terminal.Key(Key::kEnter);
  ExpectError("Pfad nicht gefunden", "Farben speichern");
  p.terminal.Key(Key::kEsc);
  p.Drive();
  Save(std::u32string(300, U'n'), "Dateiname falsch");
  EXPECT_EQ(ReadFile("alt.tnt"), "alt");
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"alt.tnt", "tintora.cfg"}));
  EXPECT_TRUE(p.Shown().empty());
  EXPECT_EQ(errors_seen, 3);
}

// A file error for a long path: the message shows the start of the path and its last folder,
// the file name whole, all on the line after "Datei:".
TEST_F(FileCommands, FileErrorShowsTheWholeNameOfALongPath) {
  const std::string folders =
      "ein-recht-langer-ordnername-fuer-farben/noch-ein-langer-ordnername/letzter-ordner";
  std::filesystem::create_directories(folders);
  WriteFile(folders + "/s.tnt", "zu kurz");
  const std::string path = (std::filesystem::current_path() / folders / "s.tnt").string();
  ASSERT_GT(path.size(), 80u);
  p.terminal.Key(Key::kF2, false, true);
  p.terminal.Type(Utf8ToU32(folders + "/s.tnt"));
  p.terminal.Key(Key::kEnter);
  p.terminal.Then([&] {
    std::string line;
    for (int row = 0; row < Screen::kRows; ++row) {
      const std::string text = p.terminal.screen().RowUtf8(row);
      if (text.find("Datei:") != std::string::npos) line = text;
    }
    EXPECT_NE(line.find("Datei: " + path.substr(0, 10)), std::string::npos) << line;
    EXPECT_NE(line.find("..."), std::string::npos) << line;
    EXPECT_NE(line.find("/letzter-ordner/s.tnt "), std::string::npos) << line;
  });
  ExpectError("Eingabe über das Ende der Datei hinaus");
  p.Drive();
  EXPECT_EQ(errors_seen, 1);
}

TEST_F(FileCommands, CancelChangesNothing) {
  const Screen before = p.screen();
  for (KeyEvent open : {MakeKey(Key::kF2), MakeKey(Key::kF2, false, true)}) {
    p.terminal.Push(open);
    p.terminal.Key(Key::kEsc);
    p.Drive();
  }
  testing::ExpectSameScreen(p.screen(), before);
  EXPECT_TRUE(DirEntries().empty());
}

}  // namespace
}  // namespace tintora
