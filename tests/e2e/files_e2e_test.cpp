// The file commands on a real terminal: saving and loading a color set through the dialogs, and
// writing the include file from the menu, in the program's working directory.
#include <string>
#include <vector>

#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

constexpr char kDefaultColorSet[] =
    "14 0410 0215 0311 0314 0315 0111 0114 0115 0311 0314 0315 0513 0514 0515 0709 0714 0714 01"
    "\r\n";

class FilesE2eTest : public ProgramE2eTest {
 protected:
  // Waits until the file exists and returns its bytes.
  std::string AwaitFile(const std::string& name) {
    std::string bytes;
    const bool there = tmux_.WaitUntil([&] {
      bool found = false;
      bytes = ReadFile(dir_ / name, &found);
      return found;
    });
    EXPECT_TRUE(there) << name << " not written; screen: " << tmux_.Joined();
    return bytes;
  }
};

TEST_F(FilesE2eTest, SaveWritesTheSchemeUnderTheTypedName) {
  tmux_.Send(kF2);
  ASSERT_TRUE(tmux_.WaitFor("Farben speichern")) << tmux_.Joined();
  ASSERT_TRUE(tmux_.WaitFor("*.TNT"));
  tmux_.Send("MEIN.TNT");  // replaces the selected "*.TNT"
  ASSERT_TRUE(tmux_.WaitFor("MEIN.TNT")) << tmux_.Joined();
  tmux_.Send("\r");
  EXPECT_EQ(AwaitFile("MEIN.TNT"), kDefaultColorSet);
  EXPECT_TRUE(tmux_.WaitGone("Farben speichern")) << tmux_.Joined();
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"MEIN.TNT"});
}

// Loads the file through the open dialog (where its list shows the file, after it shows it),
// then expects every element in 12 on 6.
void ExpectLoadedAs1206(Tmux& tmux, const std::string& name, bool listed) {
  tmux.Send(kCtrlF2);
  ASSERT_TRUE(tmux.WaitFor("Farben laden")) << tmux.Joined();
  if (listed) {
    ASSERT_TRUE(tmux.WaitFor(name)) << tmux.Joined();
  }
  tmux.Send(name);
  tmux.Send("\r");
  ASSERT_TRUE(tmux.WaitGone("Farben laden")) << tmux.Joined();
  EXPECT_TRUE(ShowsCells(tmux,
                         {
                             {2, 2, U'K', 12, 6},    // bz_head
                             {2, 17, U'A', 12, 6},   // bz_stat
                             {1, 9, U'┌', 12, 6},    // bz_lofr1
                             {24, 3, U'─', 12, 6},   // bz_wifr3
                             {2, 3, U'S', 12, 6},    // bz_witi1
                             {38, 4, U'S', 12, 6},   // bz_trte1
                             {44, 10, U'2', 12, 6},  // bz_zote1
                             {15, 11, U'A', 12, 6},  // bz_edfr5
                             {15, 13, U'Z', 12, 6},  // bz_sele
                         },
                         false));
  // The load ends with the last element current: the scroll bars show its colors.
  const PaneCells cells = tmux.Cells();
  EXPECT_EQ(TextAt(cells, 40, 20, 7), "Hellrot");
  EXPECT_EQ(TextAt(cells, 40, 22, 5), "Braun");
}

TEST_F(FilesE2eTest, LoadShowsTheColorsOfTheFile) {
  std::string other;
  for (int i = 0; i < 18; ++i) other += "12 06";
  WriteFile(dir_ / "ANDERS.TNT", other + "\r\n");
  ExpectLoadedAs1206(tmux_, "ANDERS.TNT", true);
  EXPECT_EQ(ReadFile(dir_ / "ANDERS.TNT"), other + "\r\n");  // only read
}

TEST_F(FilesE2eTest, LoadTakesTheColorsOfAnIncludeFile) {
  std::string line = "Color  12 06";
  for (int i = 1; i < 18; ++i) line += "  12 06";
  const std::string include = "; TINTORA.CFG\r\n;\r\n; Tintora\r\n;\r\n;\r\n" + line + "\r\n";
  WriteFile(dir_ / "tintora.cfg", include);
  ExpectLoadedAs1206(tmux_, "tintora.cfg", false);     // "*.tnt" does not list it
  EXPECT_EQ(ReadFile(dir_ / "tintora.cfg"), include);  // only read
}

TEST_F(FilesE2eTest, UseFromTheMenuWritesTheIncludeFile) {
  tmux_.Send(
      "\x1b"
      "d");  // Alt+D opens "Datei"
  ASSERT_TRUE(tmux_.WaitFor("Farben benutzen")) << tmux_.Joined();
  tmux_.Send("b");
  const std::string text = AwaitFile("tintora.cfg");
  EXPECT_TRUE(tmux_.WaitGone("Farben benutzen")) << tmux_.Joined();
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "no CR LF after the last line: " << text.substr(at);
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 6u) << text;
  EXPECT_EQ(lines[0], "; TINTORA.CFG - Includedatei zur Farbeinstellung von Korvan");
  EXPECT_EQ(lines[1], ";");
  EXPECT_EQ(lines[2].rfind("; Tintora", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], ";");
  EXPECT_EQ(lines[4], ";");
  EXPECT_EQ(lines[5].rfind("Color  14 04  10 02", 0), 0u) << lines[5];
  EXPECT_EQ(lines[5],
            "Color  14 04  10 02  15 03  11 03  14 03  15 01  11 01  14 01  15 03  11 03  14 03  "
            "15 05  13 05  14 05  15 07  09 07  14 07  14 01");
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"tintora.cfg"});
}

}  // namespace
}  // namespace tintora::e2e
