// The menu tree by keyboard, mouse and shortcut key, and the exit confirmation beside the
// main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/theme.h"
#include "support/program.h"
#include "windows/exit_window.h"

namespace tintora::testing {
namespace {

using Names = std::vector<std::string>;

KeyEvent Alt(char32_t ch) { return MakeChar(ch, true); }
KeyEvent Ctrl(char32_t ch) { return MakeChar(ch, false, true); }
KeyEvent CtrlKey(Key key) { return MakeKey(key, false, true); }

struct ItemCase {
  std::string item;
  int menu, index;  // place in the menu tree
  KeyEvent access;  // chooses the item once its menu is open
  std::vector<KeyEvent> shortcuts;
  std::string window;  // the window the command shows; empty for a file command
};

const std::vector<ItemCase>& Items() {
  static const std::vector<ItemCase> items = {
      {"mn_datlad", 0, 0, MakeChar(U'l'), {CtrlKey(Key::kF2)}, ""},
      {"mn_datspe", 0, 1, MakeChar(U's'), {MakeKey(Key::kF2)}, ""},
      {"mn_datuse", 0, 2, MakeChar(U'b'), {}, ""},
      {"mn_datinf", 0, 4, MakeChar(U'i'), {}, "Info"},
      {"mn_datend", 0, 6, MakeChar(U'e'), {MakeKey(Key::kF4), Ctrl(U'c')}, "Tintorae"},
      {"mn_hiltnt", 1, 0, MakeKey(Key::kEnter), {MakeKey(Key::kF1)}, "Help"},
  };
  return items;
}

class MenuCommandsTest : public InTempDir {};

TEST_F(MenuCommandsTest, EveryItemIsWired) {
  CommandsProgram program;
  for (const ItemCase& c : Items()) {
    EXPECT_TRUE(program.Item(c.item).on_click) << c.item;
  }
  const MenuItem& end = program.Item("mn_datend");
  EXPECT_EQ(end.key_text, "F4");
  ASSERT_EQ(end.shortcuts.size(), 2u);
  EXPECT_EQ(end.shortcuts[0].key, Key::kF4);
  EXPECT_EQ(end.shortcuts[1].key, Key::kChar);
  EXPECT_EQ(end.shortcuts[1].ch, U'c');
  EXPECT_TRUE(end.shortcuts[1].ctrl);
}

// Each item, reached by its access letter, by two clicks and by each of its shortcut keys, runs
// its own Click once and nothing else.
TEST_F(MenuCommandsTest, KeyboardMouseAndShortcutRunExactlyTheirItem) {
  const char32_t menu_letters[] = {U'd', U'h'};
  for (const ItemCase& c : Items()) {
    std::vector<std::pair<std::string, KeyEvent>> routes = {{"keyboard", {}}, {"mouse", {}}};
    for (const KeyEvent& key : c.shortcuts) routes.emplace_back("shortcut", key);
    for (const auto& [route, key] : routes) {
      SCOPED_TRACE(c.item + " by " + route);
      RecordingProgram program;
      if (route == "keyboard") {
        program.terminal.Push(Alt(menu_letters[c.menu]));
        program.terminal.Push(c.access);
      } else if (route == "mouse") {
        program.ClickItem(c.menu, c.index);
      } else {
        program.terminal.Push(key);
      }
      program.Drive();
      EXPECT_EQ(program.clicks, Names{c.item});
      EXPECT_EQ(program.Shown(), c.window.empty() ? Names{} : Names{c.window});
      EXPECT_EQ(program.Active(), c.window.empty() ? "Tintora" : c.window);
      EXPECT_FALSE(program.bar().IsOpen());
      EXPECT_FALSE(program.exit_code);
    }
  }
}

// The two menus as they open: the title highlighted, the items with their access letters in
// yellow and their keys, the first item highlighted, separators as tees in the frame.
TEST_F(MenuCommandsTest, MenusAsShown) {
  struct Case {
    const char* name;
    char32_t letter;
    Rect place;  // the open title and the pull-down in screen cells
    GoldenScreen golden;
  };
  const Case kCases[] = {
      {"Datei",
       U'd',
       {1, 0, 26, 10},
       {Lines({
            " Datei   Hilfe            ",
            "┌────────────────────────┐",
            "│ Farben laden   Strg+F2 │",
            "│ Farben speichern    F2 │",
            "│ Farben benutzen        │",
            "├────────────────────────┤",
            "│ Info über Tintora      │",
            "├────────────────────────┤",
            "│ Ende                F4 │",
            "└────────────────────────┘",
        }),
        Lines({
            "a=15/3 b=14/3 c=7/1 d=14/1",
            "abaaaaaacdcccccccccccccccc",
            "cccccccccccccccccccccccccc",
            "caaaaaaaabaaaaaaaaaaaaaaac",
            "cccccccccdcccccccccccccccc",
            "cccccccccdcccccccccccccccc",
            "cccccccccccccccccccccccccc",
            "ccdccccccccccccccccccccccc",
            "cccccccccccccccccccccccccc",
            "ccdccccccccccccccccccccccc",
            "cccccccccccccccccccccccccc",
        })}},
      {"Hilfe",
       U'h',
       {9, 0, 27, 4},
       {Lines({
            " Hilfe                     ",
            "┌─────────────────────────┐",
            "│ Hilfe über Tintora   F1 │",
            "└─────────────────────────┘",
        }),
        Lines({
            "a=15/3 b=14/3 c=7/1",
            "abaaaaacccccccccccccccccccc",
            "ccccccccccccccccccccccccccc",
            "caaaaaaaaaaaaaaaaaaaaaaaaac",
            "ccccccccccccccccccccccccccc",
        })}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandsProgram program;
    program.terminal.Char(c.letter, /*alt=*/true);
    program.Drive();
    ExpectScreen(program.screen(), c.place, c.golden);
  }
}

TEST_F(MenuCommandsTest, SeparatorsRunNothing) {
  RecordingProgram program;
  for (int index : {3, 5}) {
    program.ClickItem(0, index);
    program.Drive();
    EXPECT_TRUE(program.clicks.empty()) << index;
    program.terminal.Key(Key::kEsc);
    program.Drive();
  }
}

// "Farben benutzen" runs the real WriteIncludeFile: "tintora.cfg" appears in the current
// directory at once, nothing is shown, and a second run writes the same file again.
TEST_F(MenuCommandsTest, BenutzenWritesTheIncludeFileAndShowsNothing) {
  CommandsProgram program;
  const std::filesystem::path file = std::filesystem::current_path() / "tintora.cfg";
  std::string first;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    program.terminal.Push(Alt(U'd'));
    program.terminal.Char(U'b');
    program.Drive();
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Color"), std::string::npos);
    if (run == 0) first = text;
    EXPECT_EQ(text, first);
    EXPECT_EQ(program.Shown(), Names{});
    EXPECT_EQ(program.Active(), "Tintora");
  }
}

// The two color set commands open their file dialogs, modal over the main window; cancelling
// returns to the main window with nothing changed and nothing written.
TEST_F(MenuCommandsTest, LoadAndSaveOpenTheirDialogs) {
  const std::vector<std::pair<KeyEvent, std::string>> cases = {
      {CtrlKey(Key::kF2), "Farben laden"}, {MakeKey(Key::kF2), "Farben speichern"}};
  for (const auto& [key, title] : cases) {
    SCOPED_TRACE(title);
    CommandsProgram program;
    const Scheme before = program.main.scheme();
    const Screen screen = program.screen();
    program.terminal.Push(key);
    program.terminal.Then([&] {
      ASSERT_NE(program.facility.ActiveForm(), nullptr);
      EXPECT_EQ(program.facility.ActiveForm()->title, title);
      EXPECT_EQ(program.Shown().size(), 1u);
    });
    program.terminal.Key(Key::kEsc);
    program.Drive();
    EXPECT_EQ(program.Shown(), Names{});
    EXPECT_EQ(program.Active(), "Tintora");
    EXPECT_EQ(program.main.scheme().pairs, before.pairs);
    ExpectSameScreen(program.screen(), screen);
    EXPECT_TRUE(DirEmpty());
  }
}

// The shortcut keys work wherever the focus is in the main window.
TEST_F(MenuCommandsTest, ShortcutsWorkWhereverTheFocusIs) {
  const std::vector<std::pair<KeyEvent, std::string>> file_keys = {
      {CtrlKey(Key::kF2), "mn_datlad"}, {MakeKey(Key::kF2), "mn_datspe"}};
  for (const char* focus : {"hb_vord", "hb_hind", "op_wifr"}) {
    SCOPED_TRACE(focus);
    RecordingProgram program;
    Form& form = program.main.form();
    form.SetFocus(form.Find(focus));
    ASSERT_EQ(form.Focused()->name(), focus);
    for (const auto& [key, item] : file_keys) program.terminal.Push(key);
    program.Drive();
    EXPECT_EQ(program.clicks, (Names{"mn_datlad", "mn_datspe"}));
    program.terminal.Key(Key::kF4);
    program.Drive();
    EXPECT_EQ(program.Active(), "Tintorae");
  }
}

// ---- The exit confirmation: modeless beside the main window ----

// The events before, then a click on the middle of the confirmation's button of that name,
// where the window's layout puts it.
std::vector<Event> ClickOnConfirmation(std::string_view name, std::vector<Event> before = {}) {
  Desk desk;
  ExitWindow exit(desk.facility);
  const Pos at = ControlCell(exit.form(), name, 5, 1);
  before.push_back(MouseEvent{at.col, at.row, MouseAction::kPress});
  before.push_back(MouseEvent{at.col, at.row, MouseAction::kRelease});
  return before;
}

// A main window cell no control covers.
constexpr int kMainBackCol = 0, kMainBackRow = 5;

TEST_F(MenuCommandsTest, ExitConfirmationOpensActiveWithNeinFocused) {
  CommandsProgram program;
  program.terminal.Key(Key::kF4);
  program.Drive();
  ASSERT_NE(program.commands.exit_window(), nullptr);
  Form& exit = program.commands.exit_window()->form();
  EXPECT_EQ(program.Active(), "Tintorae");
  EXPECT_EQ(program.Shown(), Names{"Tintorae"});
  ASSERT_NE(exit.Focused(), nullptr);
  EXPECT_EQ(exit.Focused()->name(), "be_nein");
  EXPECT_TRUE(ShowsCaption(program.screen(), exit, "Bezeichnung1"));
}

// Keys go to the active window only: while the confirmation is active, Tab moves its own focus
// and the main window's shortcut keys do nothing.
TEST_F(MenuCommandsTest, ExitConfirmationTakesTheKeys) {
  RecordingProgram program;
  Control* main_focus = program.main.form().Focused();
  program.terminal.Key(Key::kF4);
  program.terminal.Key(Key::kTab);
  program.Drive();
  Form& exit = program.commands.exit_window()->form();
  EXPECT_EQ(exit.Focused()->name(), "be_ja");
  EXPECT_EQ(program.main.form().Focused(), main_focus);
  for (KeyEvent key : {MakeKey(Key::kF1), MakeKey(Key::kF2), CtrlKey(Key::kF2), MakeKey(Key::kF4),
                       Ctrl(U'c'), Alt(U'd')}) {
    program.terminal.Push(key);
  }
  program.Drive();
  EXPECT_EQ(program.clicks, Names{"mn_datend"});
  EXPECT_EQ(program.Shown(), Names{"Tintorae"});
  EXPECT_FALSE(program.main.form().menu_bar()->IsOpen());
  EXPECT_EQ(program.commands.help_window(), nullptr);
}

// A click on the main window brings it to the front over the confirmation, which stays shown;
// the main window then works as ever, and F4 or Ctrl+C brings the one confirmation back.
TEST_F(MenuCommandsTest, MainWindowWorksBesideTheConfirmation) {
  for (KeyEvent again : {MakeKey(Key::kF4), Ctrl(U'c')}) {
    SCOPED_TRACE(again.key == Key::kF4 ? "F4" : "Ctrl+C");
    RecordingProgram program;
    program.terminal.Key(Key::kF4);
    program.terminal.Key(Key::kF4);  // goes to the confirmation, which ignores it
    program.Drive();
    Form* exit = &program.commands.exit_window()->form();
    EXPECT_EQ(program.Shown(), Names{"Tintorae"});

    program.terminal.Click(kMainBackCol, kMainBackRow);
    program.Drive();
    EXPECT_EQ(program.Active(), "Tintora");
    EXPECT_EQ(program.facility.ZOrder().back(), &program.main.form());
    EXPECT_TRUE(program.facility.IsShown(*exit));
    EXPECT_FALSE(ShowsCaption(program.screen(), *exit, "Bezeichnung1"));

    program.Click("op_wifr");
    program.terminal.Key(Key::kF2);
    program.Drive();
    EXPECT_EQ(program.main.scheme().current_key, "wifr");
    EXPECT_TRUE(program.main.option("op_wifr").Value());
    EXPECT_EQ(program.clicks, (Names{"mn_datend", "mn_datspe"}));

    program.terminal.Push(again);
    program.Drive();
    EXPECT_EQ(&program.commands.exit_window()->form(), exit);
    EXPECT_EQ(program.Shown(), Names{"Tintorae"});
    EXPECT_EQ(program.facility.ZOrder().back(), exit);
    EXPECT_EQ(program.Active(), "Tintorae");
    EXPECT_EQ(exit->Focused()->name(), "be_nein");
    EXPECT_TRUE(ShowsCaption(program.screen(), *exit, "Bezeichnung1"));
  }
}

// Every way of answering "Nein" hides the confirmation and leaves the colors as they are; a
// stray Enter right after F4 is one of them, also when "Ja" had the focus the time before.
TEST_F(MenuCommandsTest, NeinAndEscGoOn) {
  struct Case {
    std::string name;
    std::vector<Event> answer;
  };
  const std::vector<Case> cases = {
      {"Enter", {MakeKey(Key::kEnter)}},
      {"Space", {MakeChar(U' ')}},
      {"Esc", {MakeKey(Key::kEsc)}},
      {"Esc on Ja", {MakeKey(Key::kTab), MakeKey(Key::kEsc)}},
      {"click", ClickOnConfirmation("be_nein")},
      {"Enter after Ja had the focus",
       {MakeKey(Key::kTab), MakeKey(Key::kEsc), MakeKey(Key::kF4), MakeKey(Key::kEnter)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandsProgram program;
    program.Click("op_wifr");
    program.Drive();
    const Scheme before = program.main.scheme();
    program.terminal.Key(Key::kF4);
    for (const Event& event : c.answer) program.terminal.Push(event);
    program.Drive();
    EXPECT_FALSE(program.exit_code);
    ASSERT_NE(program.commands.exit_window(), nullptr);
    EXPECT_FALSE(program.facility.IsShown(program.commands.exit_window()->form()));
    EXPECT_EQ(program.Active(), "Tintora");
    EXPECT_EQ(program.main.scheme().pairs, before.pairs);
    EXPECT_EQ(program.main.scheme().current_key, before.current_key);
    EXPECT_TRUE(DirEmpty());
  }
}

// "Ja" ends the whole run with exit code 0 and writes nothing, also after colors were changed.
TEST_F(MenuCommandsTest, JaEndsWithExitCodeZeroAndWritesNothing) {
  struct Case {
    std::string name;
    std::vector<Event> script;
  };
  const std::vector<Case> cases = {
      {"F4 Tab Enter", {MakeKey(Key::kF4), MakeKey(Key::kTab), MakeKey(Key::kEnter)}},
      {"F4 Tab Space", {MakeKey(Key::kF4), MakeKey(Key::kTab), MakeChar(U' ')}},
      {"F4 click Ja", ClickOnConfirmation("be_ja", {MakeKey(Key::kF4)})},
      {"Ctrl+C Tab Enter", {Ctrl(U'c'), MakeKey(Key::kTab), MakeKey(Key::kEnter)}},
      {"menu Ende, Tab Enter",
       {Alt(U'd'), MakeChar(U'e'), MakeKey(Key::kTab), MakeKey(Key::kEnter)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal;
    Facility facility(terminal, kTintoraTheme);
    MainWindow main(facility);
    MenuCommands commands(main);
    for (const testing::Pos at : {testing::ControlCell(main.form(), "op_wifr"),
                                  testing::ControlCell(main.form(), "hb_hind", -1)}) {
      terminal.Click(at.col, at.row);  // wifr, and its background one step up
    }
    for (const Event& event : c.script) terminal.Push(event);
    int code = -1;
    try {
      code = facility.Run(main.form());
    } catch (const ScriptedTerminal::Exhausted&) {
      ADD_FAILURE() << "the program did not end";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(terminal.restores(), 1);
    EXPECT_TRUE(terminal.report().empty());
    EXPECT_EQ(main.scheme().current_key, "wifr");
    ASSERT_NE(commands.exit_window(), nullptr);
    EXPECT_FALSE(commands.exit_window()->form().visible());
    EXPECT_TRUE(DirEmpty());
  }
}

}  // namespace
}  // namespace tintora::testing
