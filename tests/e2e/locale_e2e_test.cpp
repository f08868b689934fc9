// The program in a locale without UTF-8 (LANG=C): every window reads as meant, German letters
// written out (ä as "ae"), the mark of the chosen element as "(*)", no "?" that the text does
// not have, and every line of a frame or border in the column it has in UTF-8.
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

struct ScreenCase {
  const char* name;
  std::vector<std::string> keys;  // sent one after the other, each waited for
  const char* shown;              // a text of the screen in the UTF-8 locale, to wait for
  const char* plain;              // a text of it as the C locale shows it
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

size_t CountQuestionMarks(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += c == '?';
  return count;
}

// Where the lines of frames and borders stand: the cells that show a box-drawing character,
// as (row, col).
std::set<std::pair<int, int>> LineCells(const PaneCells& cells) {
  std::set<std::pair<int, int>> lines;
  for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
    for (int col = 0; col < static_cast<int>(cells[row].size()); ++col) {
      const char32_t ch = cells[row][col].ch;
      if (ch >= U'\u2500' && ch <= U'\u257f') lines.insert({row, col});
    }
  }
  return lines;
}

// The first cell that holds a line on one screen and not on the other, or "".
std::string FirstLineApart(const PaneCells& utf8, const PaneCells& plain) {
  const std::set<std::pair<int, int>> meant = LineCells(utf8), shown = LineCells(plain);
  for (const auto& [from, to, what] :
       {std::tuple(&meant, &shown, "UTF-8 only"), std::tuple(&shown, &meant, "C only")}) {
    for (const auto& [row, col] : *from) {
      if (!to->contains({row, col})) {
        return std::string(what) + ": a line at column " + std::to_string(col) + ", row " +
               std::to_string(row);
      }
    }
  }
  return "";
}

// The command that starts the program in the C locale, in a terminal of the type given.
std::string PlainLocaleProgram(const std::string& term) {
  return "LANG=C LC_ALL=C TERM=" + term + " exec " + Quote(TINTORA_BINARY);
}

class PlainLocaleE2eTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PlainLocaleE2eTest, EveryCharacterHasAStandInThatReadsAsMeant) {
  const ScreenCase& c = GetParam();
  TempDir dir;
  Tmux utf8("LC_ALL=C.UTF-8 TERM=xterm-256color exec " + Quote(TINTORA_BINARY), 80, 25, dir.path());
  Tmux plain(PlainLocaleProgram("xterm-256color"), 80, 25, dir.path());
  ASSERT_TRUE(WaitMainWindow(utf8)) << utf8.Joined();
  ASSERT_TRUE(plain.WaitFor("Datei   Hilfe")) << plain.Joined();
  for (const std::string& key : c.keys) {
    utf8.Send(key);
    plain.Send(key);
  }
  ASSERT_TRUE(utf8.WaitFor(c.shown)) << utf8.Joined();
  ASSERT_TRUE(plain.WaitFor(c.plain)) << plain.Joined();
  const std::string meant = utf8.Joined();
  EXPECT_TRUE(plain.WaitUntil([&] {
    return CountQuestionMarks(plain.Joined()) == CountQuestionMarks(meant);
  })) << "UTF-8:\n"
      << meant << "\nC:\n"
      << plain.Joined();
  // Letters written as two take no cell of a line: frames and borders stand where they stand in
  // UTF-8.
  const PaneCells utf8_cells = utf8.Cells();
  std::string apart;
  EXPECT_TRUE(plain.WaitUntil([&] {
    return (apart = FirstLineApart(utf8_cells, plain.Cells())).empty();
  })) << apart
      << "\nUTF-8:\n"
      << meant << "\nC:\n"
      << plain.Joined();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlainLocaleE2eTest,
    ::testing::Values(ScreenCase{"Start", {}, "Headerline", "(*) Headerline"},
                      ScreenCase{"FileMenu",
                                 {"\x1b"
                                  "d"},
                                 "Info über Tintora",
                                 "Info ueber Tintora"},
                      ScreenCase{"HelpMenu",
                                 {"\x1b"
                                  "h"},
                                 "Hilfe über Tintora",
                                 "Hilfe ueber Tintora"},
                      ScreenCase{"Info",
                                 {"\x1b"
                                  "d",
                                  "i"},
                                 "Ändern der Farbeinstellung",
                                 "Aendern der Farbeinstellung"},
                      ScreenCase{"Help", {kF1}, "geändert", "geaendert"},
                      ScreenCase{"Exit", {kF4}, "Nein", "Nein"},
                      ScreenCase{"Save", {kF2}, "Farben speichern", "Farben speichern"},
                      ScreenCase{"Load", {kCtrlF2}, "Farben laden", "Farben laden"},
                      ScreenCase{"Colors", {kLeft, kLeft, kLeft, kLeft}, "Türkis", "Tuerkis"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the terminal draws lines with its line-drawing set, which has no double lines, the
// focused control's frame (double lines) is drawn bold, so that the focus still shows; where
// its cells are bold anyway (a bright foreground on 8 colors), in the ASCII look ("=").
class PlainLocaleFocusE2eTest : public ::testing::TestWithParam<TermType> {};

// The border cells of the framed control whose text stands at (col, row): bold ones and all,
// and the first cell of its top line.
struct Border {
  int cells = 0;
  int bold = 0;
  PaneCell top;
};

Border ButtonBorder(const PaneCells& cells, const std::string& caption) {
  int col = 0, row = 0;
  Border border;
  if (!Locate(cells, caption, col, row) || row == 0 || row + 1 >= static_cast<int>(cells.size())) {
    return border;
  }
  const std::vector<PaneCell>& middle = cells[row];
  int left = col, right = col;
  while (left > 0 && middle[left].ch != U'│') --left;
  while (right + 1 < static_cast<int>(middle.size()) && middle[right].ch != U'│') ++right;
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int c = left; c <= right; ++c) {
      if (r == row && c != left && c != right) continue;
      if (c >= static_cast<int>(cells[r].size())) continue;
      ++border.cells;
      border.bold += cells[r][c].bold;
    }
  }
  if (left + 1 < static_cast<int>(cells[row - 1].size())) border.top = cells[row - 1][left + 1];
  return border;
}

TEST_P(PlainLocaleFocusE2eTest, TheFocusedButtonHasABoldFrame) {
  TempDir dir;
  Tmux tmux(PlainLocaleProgram(GetParam().name), 80, 25, dir.path());
  ASSERT_TRUE(tmux.WaitFor("Datei   Hilfe")) << tmux.Joined();
  tmux.Send(kF4);
  ASSERT_TRUE(tmux.WaitFor("Nein")) << tmux.Joined();
  // The exit question starts on "Nein"; Tab moves the focus to "Ja", and on back.
  for (const char* focused : {"Nein", "Ja", "Nein"}) {
    const std::string other = std::string(focused) == "Ja" ? "Nein" : "Ja";
    Border shown, unfocused;
    EXPECT_TRUE(tmux.WaitUntil([&] {
      const PaneCells cells = tmux.Cells();
      shown = ButtonBorder(cells, focused);
      unfocused = ButtonBorder(cells, other);
      return shown.cells > 0 && shown.bold == shown.cells && unfocused.cells > 0 &&
             unfocused.bold == 0;
    })) << focused
        << ": " << shown.bold << " of " << shown.cells << " border cells bold; " << other << ": "
        << unfocused.bold << " of " << unfocused.cells;
    tmux.Send("\t");
  }
}

// The save dialog's frames are drawn in a bright foreground: on 8 colors bold shows it on every
// frame, so the focused name box must differ otherwise.
TEST_P(PlainLocaleFocusE2eTest, TheFocusedBoxLooksUnlikeTheOthersInTheDialog) {
  TempDir dir;
  Tmux tmux(PlainLocaleProgram(GetParam().name), 80, 25, dir.path());
  ASSERT_TRUE(tmux.WaitFor("Datei   Hilfe")) << tmux.Joined();
  tmux.Send(kF2);
  ASSERT_TRUE(tmux.WaitFor("Verzeichnisse")) << tmux.Joined();
  Border name, directories;
  EXPECT_TRUE(tmux.WaitUntil([&] {
    const PaneCells cells = tmux.Cells();
    name = ButtonBorder(cells, "*.TNT");      // the name box, focused
    directories = ButtonBorder(cells, "..");  // the directory list
    return name.cells > 0 && directories.cells > 0 && directories.top.ch == U'─' &&
           (name.top.ch != directories.top.ch || name.top.bold != directories.top.bold);
  })) << "name box: '"
      << U32ToUtf8(name.top.ch) << "' bold " << name.top.bold << "; directory list: '"
      << U32ToUtf8(directories.top.ch) << "' bold " << directories.top.bold;
}

INSTANTIATE_TEST_SUITE_P(Terms, PlainLocaleFocusE2eTest, ::testing::Values(kXterm, kScreen),
                         TermTypeName);

}  // namespace
}  // namespace tintora::e2e
