// The file dialogs' name box: patterns that change the list, a typed name taken as it is, the
// selection, long pastes; and the text box and the file patterns alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/file_dialog.h"
#include "forms/text_box.h"
#include "support/desk.h"
#include "support/file_dialog_desk.h"

namespace tintora::testing {
namespace {

namespace fs = std::filesystem;
using Desk = FileDialogDesk;

// Each dialog test here scripts a whole run: Press, Type and Do queue steps on the desk, and the
// closing Open or Save starts the dialog, plays the steps and returns the answer. Checks on the
// shown dialog therefore sit inside Do, while checks on the answer follow the call. A script has
// to end the dialog, by Esc or by a name that is taken. The text box tests need no script: they
// dispatch keys straight to a box on a bare form.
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
    // "*.*" also takes README, which has no dot, but not ".hidden.tnt". The order ignores case, or
    // "C.TXT" would come before "a.tnt".
    EXPECT_EQ(desk.List("Dateien"),
              (std::vector<std::string>{"a.tnt", "b.txt", "C.TXT", "MINE.TNT", "README"}));
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
}

// A pattern after a directory lists that directory by the pattern alone, without the slash.
TEST_F(FileDialogTest, APatternAfterADirectoryListsThatDirectory) {
  dir.Dir("sub");
  dir.File("top.tnt");
  dir.File("sub/in.tnt");
  dir.File("sub/in.txt");
  struct Case {
    std::string typed;
    std::string directory, pattern;
    std::vector<std::string> files;
  };
  // The directory part is resolved before it is shown: the doubled slash goes, and "sub/.." leads
  // back to the start. The pattern stays in the box as typed, yet "*.TXT" still finds "in.txt".
  const Case kCases[] = {
      {"sub/*.tnt", dir / "sub", "*.tnt", {"in.tnt"}},
      {"sub//in.*", dir / "sub", "in.*", {"in.tnt", "in.txt"}},
      {dir / "sub/*.TXT", dir / "sub", "*.TXT", {"in.txt"}},
      {"sub/../*.tnt", dir.path(), "*.tnt", {"top.tnt"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    Desk desk;
    desk.Type(Utf8ToU32(c.typed));
    desk.Press(Key::kEnter);
    desk.Do([&] {
      EXPECT_EQ(desk.DirectoryLine(), c.directory);
      EXPECT_EQ(desk.NameBox(), c.pattern);
      EXPECT_EQ(desk.List("Dateien"), c.files);
    });
    desk.Press(Key::kEsc);
    EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
  }
}

TEST_F(FileDialogTest, InitialTextShowsInUpperCase) {
  struct Case {
    const char* given;
    const char* shown;
  };
  // "ü" becomes "Ü", but "ß" has no capital of one character in the simple case mapping and stays.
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
  // "neu" gets no extension, and "exists.tnt" is taken without a question, since the script holds
  // no key to answer one. The last name climbs out of the directory and comes back in by the
  // directory's own name.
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

TEST_F(FileDialogTest, AClickIntoTheNameBoxSelectsAllOnlyWhenItGivesTheFocus) {
  Desk desk;
  desk.Press(Key::kTab);  // the file list
  // The step runs only when Open plays the script, after this call has returned, so it holds its
  // own copy of the cell and looks for the label then.
  auto click_box = [&desk](int cell) {
    desk.Do([&desk, cell] {
      const Pos label = Find(desk.shown(), "Dateiname:");
      // The frame starts in the label's column, so the text starts one further right. The frame's
      // top edge lies between label and text, hence two rows down.
      desk.Click({label.col + 1 + cell, label.row + 2}, false);
    });
  };
  // If this click only set the caret, the "x" would go in at cell 2 and give "*.xTNT".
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
    // A message box would bear the same title and make the count 2.
    EXPECT_EQ(Count(desk.shown(), "Farben laden"), 1) << "no message box";
    EXPECT_EQ(desk.DirectoryLine(), dir.path());
  });
  desk.Press(Key::kEsc);
  EXPECT_EQ(desk.Open({"*.tnt", dir.path()}).cancelled, -1);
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
      // The box is 46 cells wide and the caret takes the last one, so 45 characters show. Cutting
      // one character's bytes from a string of 46 gives just that.
      EXPECT_EQ(desk.NameBox(), U32ToUtf8(std::u32string(46, c.ch)).substr(c.bytes));
    });
    desk.Press(Key::kEnter);
    Answer out = desk.Save({"*.tnt", dir.path()});
    // The limit counts bytes, so half as many "ä" fit as "a". An odd limit could not be filled
    // with whole "ä".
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
  // Carets count characters, not bytes: in "äöü", End and Left give 2, and Backspace takes the "ö"
  // and leaves 1. An invalid byte counts as one character and stays in the text. Its literal is
  // split because "\xFFb" would read the "b" as another hex digit.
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
    // Qualified, because plain Desk means FileDialogDesk in this file.
    testing::Desk desk;
    Facility& facility = desk.facility;
    Form form("form", 0, 0, 20, 3);
    TextBox& box = form.Add<TextBox>("box", 1, 1, 8, 1);
    // Set before Start, so that the box can take the focus there.
    box.tab_stop = true;
    box.SetText(c.initial);
    facility.Start(form);  // the focus selects the whole text
    for (const KeyEvent& key : c.keys) facility.Dispatch(key);
    EXPECT_EQ(box.Text(), c.text);
    EXPECT_EQ(box.Caret(), c.caret);
  }
}

TEST(TextBoxTest, ScrollsToTheCaretAndShowsBadBytesReplaced) {
  testing::Desk desk;
  Facility& facility = desk.facility;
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
  // The box begins in column 1, and the caret at 11 less the offset of 4 stands 7 cells into it.
  EXPECT_EQ(facility.screen().caret_col, 8);
  facility.Dispatch(MakeKey(Key::kHome));
  facility.Paint();
  EXPECT_EQ(facility.screen().RowText(1).substr(1, 8), U"01234567");
  EXPECT_EQ(facility.screen().caret_col, 1);
}

TEST_F(FileDialogTest, BlanksAroundTheNameAreDroppedAndBlanksAloneDoNothing) {
  Desk desk;
  desk.Type(U"   ");
  desk.Press(Key::kEnter);
  desk.Do([&] { EXPECT_EQ(desk.NameBox(), ""); });  // still open, the blanks still typed
  // Home puts the caret before the three blanks, so the text becomes "  new.tnt   ", with blanks
  // on both sides to drop.
  desk.Press(Key::kHome);
  desk.Type(U"  new.tnt");
  desk.Press(Key::kEnter);
  Answer out = desk.Save({"*.tnt", dir.path()});
  EXPECT_EQ(out.cancelled, 0);
  EXPECT_EQ(out.file_name, "new.tnt");
  EXPECT_EQ(out.directory, dir.path());
}

}  // namespace
}  // namespace tintora::testing
