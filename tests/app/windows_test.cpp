// The Info, Help and exit windows: layout, texts, first use, closing keys, and how the modal
// windows keep the main window still.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/commands_harness.h"
#include "platform/command_button.h"
#include "platform/label.h"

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

// ---- Layout ----

constexpr int kNoColor = -1;

struct ExpectedControl {
  std::string name;
  bool button;
  int left, top, width, height, back, fore, tab_index;
  std::optional<std::string> caption;  // none: the implementer's text, checked for fit only
};

struct ExpectedWindow {
  Opener opener;
  int left, top, width, height, back, fore;
  std::vector<ExpectedControl> controls;
};

const std::vector<std::string> kHelpText = {
    "Mit  Tintora  können die Farb-Einstellungen von Korvan  bequem geändert",
    "werden.  Tintora muß im Haupt-Verzeichnis  von Korvan gestartet werden,",
    "dort erstellt es die Datei TINTORA.CFG, die mit einer Include-Anweisung",
    "in das Config-File (KORVANx.CFG) aufgenommen werden muß.",
    "Die Farben werden verändert,  indem der Name des gewünschten Feldes mit",
    "den Radio-Buttons  rechts ausgewählt  oder das  Feld  direkt angeklickt",
    "wird und die Vorder- und Hintergrundfarbe mit den beiden Schiebereglern",
    "eingestellt wird.  Durch Ausführen des Befehls \"Benutzen\" im Pull-Down-",
    "Menü wird die Include-Datei TINTORA.CFG erstellt,  durch  Ausführen des",
    "Befehls \"Speichern\" werden  die gewählten  Farben in eine Datei mit dem",
    "Suffix *.TNT gesichert.",
};
const int kHelpTops[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18};

std::vector<ExpectedWindow> ExpectedWindows() {
  ExpectedWindow info{
      kInfo,
      19,
      3,
      41,
      17,
      3,
      3,
      {
          {"bz_version", false, 12, 2, 17, 1, 3, 15, 3, "Tintora v1.04b02"},
          {"Bezeichnung2", false, 2, 4, 37, 1, 3, 8, 2, "Ändern der Farbeinstellung von Korvan"},
          {"Bezeichnung1", false, 7, 7, 28, 1, 3, 11, 1, std::nullopt},
          {"Bezeichnung4", false, 10, 9, 22, 1, 3, 0, 4, std::nullopt},
          {"Bezeichnung5", false, 11, 10, 17, 1, 3, 0, 5, std::nullopt},
          {"bu_info", true, 14, 13, 13, 3, 3, kNoColor, 0, "Okay!"},
      }};
  ExpectedWindow help{kHelp, 1, 2, 76,
                      21,    3, 0, {{"bu_ok", true, 60, 15, 12, 3, 3, kNoColor, 0, "OK"}}};
  for (int i = 0; i < 15; ++i) {
    int fore = i < 4 ? 15 : i < 11 ? 11 : 0;
    int width = i < 11 ? 71 : 52;
    std::optional<std::string> text;
    if (i < 11) text = kHelpText[i];
    help.controls.push_back({"Bezeichnung" + std::to_string(i + 1), false, 2, kHelpTops[i], width,
                             1, 3, fore, i + 1, text});
  }
  ExpectedWindow exit{
      kExit,
      16,
      6,
      43,
      10,
      3,
      15,
      {
          {"Bezeichnung1", false, 9, 2, 25, 1, 3, 15, 1, "Tintora wirklich beenden?"},
          {"be_nein", true, 6, 5, 12, 3, 3, kNoColor, 0, "Nein"},
          {"be_ja", true, 25, 5, 12, 3, 3, kNoColor, 2, "Ja"},
      }};
  return {info, help, exit};
}

int Cells(const std::string& utf8) { return static_cast<int>(Utf8ToU32(utf8).size()); }

class WindowsTest : public InTempDir {};

TEST_F(WindowsTest, EveryControlAtItsPlace) {
  for (const ExpectedWindow& expected : ExpectedWindows()) {
    SCOPED_TRACE(expected.opener.form);
    CommandsProgram program;
    Open(program, expected.opener);
    program.Drive();
    Form* form = WindowOf(program, expected.opener.form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->name(), expected.opener.form);
    EXPECT_EQ(form->left(), expected.left);
    EXPECT_EQ(form->top(), expected.top);
    EXPECT_EQ(form->width(), expected.width);
    EXPECT_EQ(form->height(), expected.height);
    EXPECT_EQ(form->BackColor(), expected.back);
    EXPECT_EQ(form->ForeColor(), expected.fore);
    EXPECT_FALSE(form->title_bar);
    EXPECT_EQ(form->menu_bar(), nullptr);
    EXPECT_EQ(form->ClientTop(), form->top());
    EXPECT_EQ(form->Controls().size(), expected.controls.size());
    for (const ExpectedControl& c : expected.controls) {
      SCOPED_TRACE(c.name);
      Control* control = form->Find(c.name);
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->left(), c.left);
      EXPECT_EQ(control->top(), c.top);
      EXPECT_EQ(control->width(), c.width);
      EXPECT_EQ(control->height(), c.height);
      EXPECT_EQ(control->BackColor(), c.back);
      if (c.fore != kNoColor) {
        EXPECT_EQ(control->ForeColor(), c.fore);
      }
      EXPECT_EQ(control->tab_index, c.tab_index);
      EXPECT_TRUE(control->visible);
      EXPECT_TRUE(control->enabled);
      std::string caption;
      if (c.button) {
        auto* button = dynamic_cast<CommandButton*>(control);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->tab_stop);
        // Esc presses the button that closes the window, or "Nein".
        EXPECT_EQ(form->DefaultButton() == button, c.name == "be_ja");
        EXPECT_EQ(form->CancelButton() == button, c.name != "be_ja");
        caption = button->Caption();
      } else {
        auto* label = dynamic_cast<Label*>(control);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->Focusable());
        caption = label->Caption();
      }
      if (c.caption) {
        EXPECT_EQ(caption, *c.caption);
      } else {
        EXPECT_GT(Cells(caption), 0);
        EXPECT_LE(Cells(caption), c.width);
      }
    }
  }
}

// No border, no title bar: the window's first row is its own background, and its controls lie
// at their places relative to the window's top-left cell.
TEST_F(WindowsTest, WindowsArePaintedWithoutFrame) {
  for (const ExpectedWindow& expected : ExpectedWindows()) {
    SCOPED_TRACE(expected.opener.form);
    CommandsProgram program;
    Open(program, expected.opener);
    program.Drive();
    for (int col = expected.left; col < expected.left + expected.width; ++col) {
      const Cell& cell = program.screen().At(col, expected.top);
      EXPECT_EQ(cell.ch, U' ') << col;
      EXPECT_EQ(cell.back, expected.back) << col;
    }
    EXPECT_NE(program.screen().At(expected.left - 1, expected.top).back, expected.back);
    for (const ExpectedControl& c : expected.controls) {
      if (!c.caption || c.button) continue;
      EXPECT_EQ(program.Text(expected.left + c.left, expected.top + c.top, Cells(*c.caption)),
                *c.caption)
          << c.name;
      const Cell& first = program.screen().At(expected.left + c.left, expected.top + c.top);
      EXPECT_EQ(first.fore, c.fore) << c.name;
      EXPECT_EQ(first.back, c.back) << c.name;
    }
  }
}

// The Help lines as they stand on the screen: Help is at Left 1, Top 2, its labels at Left 2.
TEST_F(WindowsTest, HelpLinesAtTheirRows) {
  CommandsProgram program;
  Open(program, kHelp);
  program.Drive();
  const Form& help = *WindowOf(program, "Help");
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i + 1);
    const int width = i < 11 ? 71 : 52;
    const std::string shown = program.Text(1 + 2, 2 + kHelpTops[i], width);
    const std::string& caption = help.Get<Label>("Bezeichnung" + std::to_string(i + 1)).Caption();
    const std::string text = i < 11 ? kHelpText[i] : caption;
    EXPECT_EQ(shown, text + std::string(width - Cells(text), ' '));
    if (i < 11) {
      EXPECT_EQ(Cells(text) == width, i != 3 && i != 10);
    }
  }
  // Rows 0, 5, 13 and 14 of the window are empty; "OK" stands right of the last four lines.
  for (int row : {0, 5, 13, 14}) {
    EXPECT_EQ(program.Text(1, 2 + row, 76), std::string(76, ' ')) << row;
  }
  EXPECT_EQ(program.screen().RowText(2 + 16).substr(1 + 60, 12).find(U"OK"), 5u);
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
    EXPECT_TRUE(first->loaded());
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
  std::vector<std::string> seen;
  auto probe = [&] { seen.push_back(program.terminal.screen().RowUtf8(3 + 2)); };
  for (int opening = 0; opening < 2; ++opening) {
    Open(program, kInfo);
    program.terminal.Then(probe);
    program.terminal.Key(Key::kEnter);
  }
  program.Drive();
  ASSERT_EQ(seen.size(), 2u);
  for (const std::string& row : seen) {
    EXPECT_EQ(Utf8ToU32(row).substr(19 + 12, 17), U"Tintora v1.04b02 ");
  }
  Label& version = WindowOf(program, "Info")->Get<Label>("bz_version");
  version.SetCaption("unverändert");
  Open(program, kInfo);
  program.Drive();
  EXPECT_EQ(version.Caption(), "unverändert");
  EXPECT_EQ(program.Text(19 + 12, 3 + 2, 11), "unverändert");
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
    int col, row;  // a cell of the window's button
  };
  for (const Button& window :
       {Button{kInfo, 19 + 14 + 6, 3 + 13 + 1}, Button{kHelp, 1 + 60 + 6, 2 + 15 + 1}}) {
    std::vector<Closer> cases = closers;
    cases.push_back({"click",
                     {MouseEvent{window.col, window.row, MouseAction::kPress},
                      MouseEvent{window.col, window.row, MouseAction::kRelease}}});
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
    program.terminal.Click(70, 1 + 8);                       // op_wifr
    program.terminal.Click(20 + 9, 1 + 21);                  // hb_hind one step up
    program.terminal.Mouse(MouseAction::kMove, 77, 1 + 20);  // on op_sele, beside both windows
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
    program.terminal.Click(1, 0);        // the title "Datei"
    program.terminal.Click(0, 10);       // the main window's background
    program.terminal.Click(77, 1 + 20);  // op_sele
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
