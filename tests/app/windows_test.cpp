// The Info, Help and exit windows: as shown, the focus among their buttons, first use, closing
// keys, and how the modal windows keep the main window still.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/label.h"
#include "support/golden.h"
#include "support/program.h"

namespace tintora::testing {
namespace {

using Names = std::vector<std::string>;

KeyEvent Alt(char32_t ch) { return MakeChar(ch, true); }
KeyEvent Ctrl(char32_t ch) { return MakeChar(ch, false, true); }

// A window and how the main window opens it.
struct Opener {
  std::string form;
  std::string item;
  std::vector<KeyEvent> keys;
};

const Opener kInfo = {"Info", "mn_datinf", {Alt(U'd'), MakeChar(U'i')}};
const Opener kHelp = {"Help", "mn_hiltnt", {MakeKey(Key::kF1)}};
const Opener kExit = {"Tintorae", "mn_datend", {MakeKey(Key::kF4)}};

void Open(CommandsProgram& program, const Opener& opener) {
  for (const KeyEvent& key : opener.keys) program.terminal.Push(key);
}

Form* WindowOf(const CommandsProgram& program, const std::string& name) {
  const MenuCommands& c = program.commands;
  if (name == "Info") return c.info_window() ? &c.info_window()->form() : nullptr;
  if (name == "Help") return c.help_window() ? &c.help_window()->form() : nullptr;
  return c.exit_window() ? &c.exit_window()->form() : nullptr;
}

// The screen cell of a control of the window, moved by (col, row) (see ControlCell), as the
// window lays it out once opened.
Pos CellIn(const Opener& opener, std::string_view name, int col = 0, int row = 0) {
  CommandsProgram program;
  Open(program, opener);
  program.Drive();
  const Form* window = WindowOf(program, opener.form);
  if (window == nullptr) ADD_FAILURE() << opener.form << " did not open";
  return window ? ControlCell(*window, name, col, row) : Pos{};
}

// ---- The windows as shown ----

// Info: the version line, the description, three lines about the maker and "Okay!" with the
// focus; no frame, no title bar.
const GoldenScreen kInfoShown = {
    Lines({
        "                                         ",
        "                                         ",
        "            Tintora v1.04b02             ",
        "                                         ",
        "  Ändern der Farbeinstellung von Korvan  ",
        "                                         ",
        "                                         ",
        "       Geschrieben von T. Beispiel       ",
        "                                         ",
        "          tintora@example.org            ",
        "           Fido 2:9876/5432              ",
        "                                         ",
        "                                         ",
        "              ╔═══════════╗              ",
        "              ║   Okay!   ║              ",
        "              ╚═══════════╝              ",
        "                                         ",
    }),
    Lines({
        "a=3/3 b=15/3 c=8/3 d=11/3 e=0/3",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaabbbbbbbbbbbbbbbbbaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aacccccccccccccccccccccccccccccccccccccaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaddddddddddddddddddddddddddddaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaeeeeeeeeeeeeeeeeeeeeeeaaaaaaaaa",
        "aaaaaaaaaaaeeeeeeeeeeeeeeeeeaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaeeeeeeeeeeeeeaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaeeeebbbbbeeeeaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaeeeeeeeeeeeeeaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    }),
};

// Help: eleven lines on how to use the program (white, then light cyan), four on where to get
// it (black), rows 0, 5, 13 and 14 empty; "OK" with the focus right of the last four lines.
const GoldenScreen kHelpShown = {
    Lines({
        "                                                                            ",
        "  Mit  Tintora  können die Farb-Einstellungen von Korvan  bequem geändert   ",
        "  werden.  Tintora muß im Haupt-Verzeichnis  von Korvan gestartet werden,   ",
        "  dort erstellt es die Datei TINTORA.CFG, die mit einer Include-Anweisung   ",
        "  in das Config-File (KORVANx.CFG) aufgenommen werden muß.                  ",
        "                                                                            ",
        "  Die Farben werden verändert,  indem der Name des gewünschten Feldes mit   ",
        "  den Radio-Buttons  rechts ausgewählt  oder das  Feld  direkt angeklickt   ",
        "  wird und die Vorder- und Hintergrundfarbe mit den beiden Schiebereglern   ",
        "  eingestellt wird.  Durch Ausführen des Befehls \"Benutzen\" im Pull-Down-   ",
        "  Menü wird die Include-Datei TINTORA.CFG erstellt,  durch  Ausführen des   ",
        "  Befehls \"Speichern\" werden  die gewählten  Farben in eine Datei mit dem   ",
        "  Suffix *.TNT gesichert.                                                   ",
        "                                                                            ",
        "                                                                            ",
        "  Die jeweils neueste Version von Tintora gibt es           ╔══════════╗    ",
        "  per Datei-Request (Magic: TINTORA) bei 2:9876/5432        ║    OK    ║    ",
        "  oder auf Anfrage per E-Mail an tintora@example.org.       ╚══════════╝    ",
        "  Fragen und Hinweise bitte an dieselbe Adresse.                            ",
        "                                                                            ",
        "                                                                            ",
    }),
    Lines({
        "a=0/3 b=15/3 c=11/3",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaa",
        "aabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaa",
        "aabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaa",
        "aabbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aacccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    }),
};

// The exit confirmation: the question, "Nein" with the focus and "Ja".
const GoldenScreen kExitShown = {
    Lines({
        "                                           ",
        "                                           ",
        "         Tintora wirklich beenden?         ",
        "                                           ",
        "                                           ",
        "      ╔══════════╗       ┌──────────┐      ",
        "      ║   Nein   ║       │    Ja    │      ",
        "      ╚══════════╝       └──────────┘      ",
        "                                           ",
        "                                           ",
    }),
    Lines({
        "a=15/3 b=0/3",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaabbbbbbbbbbbbaaaaaaabbbbbbbbbbbbaaaaaa",
        "aaaaaabbbbaaaabbbbaaaaaaabbbbbbbbbbbbaaaaaa",
        "aaaaaabbbbbbbbbbbbaaaaaaabbbbbbbbbbbbaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    }),
};

class WindowsTest : public InTempDir {};

// Each window at its place, in its colors, over the main window, which stays as it was around it.
TEST_F(WindowsTest, EachWindowAsShown) {
  struct Case {
    Opener opener;
    Rect place;  // in screen cells
    const GoldenScreen* golden;
  };
  const Case kCases[] = {
      {kInfo, {19, 3, 41, 17}, &kInfoShown},
      {kHelp, {1, 2, 76, 21}, &kHelpShown},
      {kExit, {16, 6, 43, 10}, &kExitShown},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.opener.form);
    CommandsProgram program;
    // Behind an active window the main window shows no focus: hb_vord (row 20, columns 20 to
    // 37) takes the colors of hb_hind (row 22), its arrows those of the arrows, its thumb and
    // track those of the track. All else stays as it was.
    Screen behind = program.screen();
    for (int col = 20; col <= 37; ++col) {
      const Cell& like = behind.At(col == 20 || col == 37 ? 20 : 22, 22);
      behind.At(col, 20).fore = like.fore;
      behind.At(col, 20).back = like.back;
    }
    Open(program, test.opener);
    program.Drive();
    EXPECT_EQ(program.Active(), test.opener.form);
    ExpectScreen(program.screen(), test.place, *test.golden);
    ExpectSameOutside(program.screen(), behind, test.place);
    EXPECT_FALSE(program.screen().caret_visible);
  }
}

// Tab walks the buttons only, in their order: the labels never take the focus. The focused
// button is the one drawn with double lines; its top-left corner is the only '╔' on the screen.
TEST_F(WindowsTest, TabWalksTheButtonsOnly) {
  struct Case {
    Opener opener;
    Names focused;  // the button with the focus at the opening and after each Tab
  };
  const Case kCases[] = {
      {kInfo, {"bu_info", "bu_info"}},
      {kHelp, {"bu_ok", "bu_ok"}},
      {kExit, {"be_nein", "be_ja", "be_nein"}},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.opener.form);
    CommandsProgram program;
    Open(program, test.opener);
    std::vector<std::pair<int, int>> corners, expected;
    auto probe = [&] {
      std::pair<int, int> found = {-1, -1};
      for (int row = 0; row < Screen::kRows; ++row) {
        const size_t col = program.terminal.screen().RowText(row).find(U'╔');
        if (col != std::u32string::npos) {
          EXPECT_EQ(found.second, -1) << "a second focused button";
          found = {static_cast<int>(col), row};
        }
      }
      corners.push_back(found);
    };
    program.terminal.Then(probe);
    for (size_t i = 1; i < test.focused.size(); ++i) {
      program.terminal.Key(Key::kTab);
      program.terminal.Then(probe);
    }
    program.Drive();
    for (const std::string& name : test.focused) {
      const Pos at = CellIn(test.opener, name);
      expected.push_back({at.col, at.row});
    }
    EXPECT_EQ(corners, expected);
  }
}

// ---- First use and later Shows ----

TEST_F(WindowsTest, BuiltOnFirstUseAndKept) {
  for (const Opener& opener : {kInfo, kHelp, kExit}) {
    SCOPED_TRACE(opener.form);
    CommandsProgram program;
    EXPECT_EQ(WindowOf(program, opener.form), nullptr);
    Open(program, opener);
    program.terminal.Key(Key::kEsc);
    program.Drive();
    Form* first = WindowOf(program, opener.form);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->host(), &program.facility);
    EXPECT_FALSE(program.facility.IsShown(*first));
    Open(program, opener);
    program.Drive();
    EXPECT_EQ(WindowOf(program, opener.form), first);
    EXPECT_EQ(program.Shown(), Names{opener.form});
  }
}

// The version line is there on every opening; the Load step that puts it there runs only on
// the first: a caption changed in between stays.
TEST_F(WindowsTest, InfoLoadsOnce) {
  CommandsProgram program;
  std::vector<Screen> seen;
  auto probe = [&] { seen.push_back(program.terminal.screen()); };
  for (int opening = 0; opening < 2; ++opening) {
    Open(program, kInfo);
    program.terminal.Then(probe);
    program.terminal.Key(Key::kEnter);
  }
  program.Drive();
  ASSERT_EQ(seen.size(), 2u);
  Form& info = *WindowOf(program, "Info");
  Label& version = info.Get<Label>("bz_version");
  for (const Screen& screen : seen) EXPECT_TRUE(ShowsCaption(screen, info, "bz_version"));
  version.SetCaption("unverändert");
  Open(program, kInfo);
  program.Drive();
  EXPECT_EQ(version.Caption(), "unverändert");
  EXPECT_TRUE(ShowsCaption(program.screen(), info, "bz_version"));
}

// ---- Closing ----

// Info and Help close by their button, by Enter or Space on it and by Esc; other keys leave
// them open. The menu command returns only when the window has been closed.
TEST_F(WindowsTest, ModalWindowsCloseByButtonEnterSpaceAndEsc) {
  struct Closer {
    std::string name;
    std::vector<Event> events;
  };
  const std::vector<Closer> closers = {
      {"Enter", {MakeKey(Key::kEnter)}},
      {"Space", {MakeChar(U' ')}},
      {"Esc", {MakeKey(Key::kEsc)}},
      {"Tab Enter", {MakeKey(Key::kTab), MakeKey(Key::kEnter)}},
  };
  struct Button {
    Opener opener;
    std::string name;  // the window's button
  };
  for (const Button& window : {Button{kInfo, "bu_info"}, Button{kHelp, "bu_ok"}}) {
    std::vector<Closer> cases = closers;
    const Pos button = CellIn(window.opener, window.name, 6, 1);
    cases.push_back({"click",
                     {MouseEvent{button.col, button.row, MouseAction::kPress},
                      MouseEvent{button.col, button.row, MouseAction::kRelease}}});
    for (const Closer& closer : cases) {
      SCOPED_TRACE(window.opener.form + " by " + closer.name);
      CommandsProgram program;
      MenuItem& item = program.Item(window.opener.item);
      bool returned = false;
      auto wired = item.on_click;
      item.on_click = [&] {
        wired();
        returned = true;
      };
      Open(program, window.opener);
      for (KeyEvent key : {MakeChar(U'x'), MakeKey(Key::kF10), MakeKey(Key::kDown), Ctrl(U'c')}) {
        program.terminal.Push(key);
      }
      program.terminal.Then([&] {
        EXPECT_FALSE(returned);
        EXPECT_EQ(program.Active(), window.opener.form);
      });
      for (const Event& event : closer.events) program.terminal.Push(event);
      program.terminal.Then([&] {
        EXPECT_TRUE(returned);
        EXPECT_EQ(program.Active(), "Tintora");
        EXPECT_EQ(program.Shown(), Names{});
      });
      program.Drive();
      EXPECT_TRUE(returned);
      EXPECT_FALSE(program.exit_code);
    }
  }
}

// ---- Modal windows keep the main window still ----

// While Info or Help is open, the main window reacts to no key (its shortcut keys included) and
// no click, and it comes back exactly as it was.
TEST_F(WindowsTest, ModalWindowsBlockTheMainWindow) {
  for (const Opener& opener : {kInfo, kHelp}) {
    SCOPED_TRACE(opener.form);
    RecordingProgram program;
    program.Click("op_wifr");
    program.Click("hb_hind", -1);  // one step up
    const testing::Pos beside =
        testing::ControlCell(program.main.form(), "op_sele", -1);  // both windows
    program.terminal.Mouse(MouseAction::kMove, beside.col, beside.row);
    program.Drive();
    ASSERT_EQ(program.main.scheme().current_key, "wifr");
    const Screen before = program.screen();
    const Scheme scheme = program.main.scheme();
    const int fore = program.main.fore_bar().Value();
    const int back = program.main.back_bar().Value();
    const Control* focus = program.main.form().Focused();
    program.clicks.clear();

    Open(program, opener);
    for (KeyEvent key :
         {MakeKey(Key::kF1), MakeKey(Key::kF2), MakeKey(Key::kF2, false, true), MakeKey(Key::kF4),
          Ctrl(U'c'), Alt(U'd'), Alt(U'h'), MakeKey(Key::kF10), MakeKey(Key::kRight),
          MakeKey(Key::kLeft), MakeKey(Key::kPgUp), MakeKey(Key::kTab)}) {
      program.terminal.Push(key);
    }
    program.terminal.Click(1, 0);   // the title "Datei"
    program.terminal.Click(0, 10);  // the main window's background
    program.Click("op_sele", -1);
    program.terminal.Then([&] {
      EXPECT_EQ(program.Active(), opener.form);
      EXPECT_EQ(program.Shown(), Names{opener.form});
      EXPECT_EQ(program.clicks, Names{opener.item});
      EXPECT_FALSE(program.main.form().menu_bar()->IsOpen());
      EXPECT_EQ(program.main.scheme().current_key, "wifr");
      EXPECT_FALSE(program.main.option("op_sele").Value());
      EXPECT_EQ(program.main.fore_bar().Value(), fore);
      EXPECT_EQ(program.main.back_bar().Value(), back);
      EXPECT_EQ(program.commands.exit_window(), nullptr);
    });
    program.terminal.Key(Key::kEnter);
    program.Drive();

    EXPECT_EQ(program.clicks, Names{opener.item});
    EXPECT_EQ(program.Active(), "Tintora");
    EXPECT_EQ(program.main.form().Focused(), focus);
    EXPECT_EQ(program.main.scheme().pairs, scheme.pairs);
    EXPECT_EQ(program.main.scheme().current_key, scheme.current_key);
    EXPECT_TRUE(program.main.option("op_wifr").Value());
    EXPECT_EQ(program.main.fore_bar().Value(), fore);
    EXPECT_EQ(program.main.back_bar().Value(), back);
    ExpectSameScreen(program.screen(), before);
  }
}

}  // namespace
}  // namespace tintora::testing
