// The forms layer on forms made for the test: Value rules, groups, menus, focus, Show and End,
// and the error report.
#include "forms/facility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/layout.h"
#include "forms/option_button.h"
#include "forms/scroll_bar.h"
#include "forms/text_box.h"
#include "support/desk.h"
#include "support/scripted_terminal.h"

namespace tintora {
namespace {

// A form at the top-left with a menu bar, two bars, a frame group and a form group.
constexpr MenuRow kTestMenu[] = {
    {"", "mn_one", "&One"},   {"mn_one", "mn_alpha", "&Alpha", "Strg+F2", Key::kF2, true},
    {"mn_one", "mn_sep", ""}, {"mn_one", "mn_beta", "&Beta", "F4", Key::kF4},
    {"", "mn_two", "T&wo"},   {"mn_two", "mn_gamma", "Gamma"},
};

constexpr ControlKind kOption = ControlKind::kOptionButton;
constexpr ControlRow kTestControls[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption, bar values,
    // border, frame
    {ControlKind::kScrollBar, "hb_a", 2, 2, 18, 1, kOwnColor, kOwnColor, 2, "", {0, 15, 1, 1, 5}},
    {ControlKind::kScrollBar, "hb_b", 2, 4, 10, 1, kOwnColor, kOwnColor, 0, "", {0, 7, 1, 1, 0}},
    {ControlKind::kFrame, "ra", 40, 2, 20, 5, kOwnColor, kOwnColor, 0, "Gruppe"},
    {kOption, "op_x", 41, 3, 10, 1, kOwnColor, kOwnColor, 1, "X", {}, false, "ra"},
    {kOption, "op_y", 41, 4, 10, 1, kOwnColor, kOwnColor, 0, "Y", {}, false, "ra"},
    {kOption, "op_p", 2, 8, 10, 1, kOwnColor, kOwnColor, 0, "P"},
    {kOption, "op_q", 2, 9, 10, 1, kOwnColor, kOwnColor, 0, "Q"},
    {ControlKind::kCommandButton, "bu_ok", 30, 10, 8, 3, kOwnColor, kOwnColor, 3, "OK"},
};

struct TestForm : testing::Desk {
  Form form{"Test", 0, 0, 80, 25};
  std::vector<std::string> log;

  ScrollBar* a;
  ScrollBar* b;
  OptionButton *x, *y, *p, *q;
  CommandButton* ok;

  TestForm() {
    auto bar = std::make_unique<MenuBar>();
    AddMenus(*bar, kTestMenu);
    for (Menu& menu : bar->menus) {
      for (MenuItem& item : menu.items) {
        item.on_click = [this, name = item.name] { log.push_back(name); };
      }
    }
    form.SetMenuBar(std::move(bar));
    AddControls(form, kTestControls);
    a = &form.Get<ScrollBar>("hb_a");
    b = &form.Get<ScrollBar>("hb_b");
    x = &form.Get<OptionButton>("op_x");
    y = &form.Get<OptionButton>("op_y");
    p = &form.Get<OptionButton>("op_p");
    q = &form.Get<OptionButton>("op_q");
    ok = &form.Get<CommandButton>("bu_ok");
    a->on_change = [this] { log.push_back("a=" + std::to_string(a->Value())); };
    b->on_change = [this] { log.push_back("b=" + std::to_string(b->Value())); };
    for (OptionButton* option : {x, y, p, q}) {
      option->on_click = [this, option] { log.push_back(option->name()); };
    }
    x->tab_stop = true;  // the frame group's tab stop, though none of it is selected yet
    ok->on_click = [this] { log.push_back("ok"); };
    facility.Start(form);
  }
  std::string Focused() const { return form.Focused() ? form.Focused()->name() : ""; }
};

TEST(ScrollBarValue, SettingRunsChangeOnlyWhenTheValueMoves) {
  TestForm t;
  t.a->SetValue(5);  // its present value: nothing
  EXPECT_TRUE(t.log.empty());
  t.a->SetValue(9);
  EXPECT_EQ(t.log, (std::vector<std::string>{"a=9"}));  // the value is stored before Change
  for (int bad : {-1, 16, 1000}) {
    try {
      t.a->SetValue(bad);
      ADD_FAILURE() << bad;
    } catch (const FormsError& error) {
      EXPECT_EQ(error.number(), 380);
      EXPECT_EQ(error.text(), "Ungültiger Eigenschaftswert");
    }
  }
  EXPECT_EQ(t.a->Value(), 9);
  EXPECT_THROW(t.a->SetForeColor(16), FormsError);
  EXPECT_THROW(t.facility.SetScreenColor(18, 1), FormsError);
}

TEST(ScrollBarValue, ChangeRunsNestedInsideTheSettingStatement) {
  TestForm t;
  t.a->on_change = [&] {
    t.log.push_back("a in " + std::to_string(t.a->Value()));
    t.b->SetValue(t.a->Value() / 2);
    t.log.push_back("a out b=" + std::to_string(t.b->Value()));
  };
  t.a->SetValue(8);
  EXPECT_EQ(t.log, (std::vector<std::string>{"a in 8", "b=4", "a out b=4"}));
}

TEST(ScrollBarUser, MouseAndKeysStepWithinRange) {
  TestForm t;
  // hb_a: its arrows at its first and last cell, value v at cell 1 + v.
  t.ClickControl(t.form, "hb_a", -1);  // right arrow: 6
  t.ClickControl(t.form, "hb_a");      // left arrow: 5
  t.ClickControl(t.form, "hb_a", 13);  // track right of the thumb: a page of 1 toward it
  const testing::Pos thumb = testing::ControlCell(t.form, "hb_a", 1 + 6);
  t.terminal.Mouse(MouseAction::kPress, thumb.col, thumb.row);  // the thumb, dragged
  t.terminal.Mouse(MouseAction::kDrag, thumb.col + 6, thumb.row);
  t.terminal.Mouse(MouseAction::kDrag, 40, thumb.row);  // past the end: the maximum
  t.terminal.Mouse(MouseAction::kRelease, 40, thumb.row);
  t.ClickControl(t.form, "hb_a", -1);  // at the maximum already: no Change
  t.terminal.Key(Key::kHome);
  t.terminal.Key(Key::kLeft);  // at the minimum: no Change
  t.terminal.Key(Key::kPgDn);
  t.terminal.Key(Key::kEnd);
  t.Drive();
  EXPECT_EQ(t.log,
            (std::vector<std::string>{"a=6", "a=5", "a=6", "a=12", "a=15", "a=0", "a=1", "a=15"}));
  EXPECT_EQ(t.Focused(), "hb_a");  // a click gives the bar the focus
}

TEST(OptionGroup, ValueRuleAndGroups) {
  TestForm t;
  t.x->SetValue(true);
  t.x->SetValue(true);   // already selected: nothing
  t.x->SetValue(false);  // ignored
  t.p->SetValue(true);   // another group: x stays selected
  t.y->SetValue(true);
  EXPECT_EQ(t.log, (std::vector<std::string>{"op_x", "op_p", "op_y"}));
  EXPECT_FALSE(t.x->Value());
  EXPECT_TRUE(t.y->Value());
  EXPECT_TRUE(t.p->Value());
  EXPECT_TRUE(t.y->tab_stop);  // the group's one tab stop follows the selection
  EXPECT_FALSE(t.x->tab_stop);
}

TEST(OptionGroup, ClickAndArrowKeysSelect) {
  TestForm t;
  t.ClickControl(t.form, "op_q", 1);
  t.terminal.Key(Key::kUp);  // moves to op_p and selects it
  t.terminal.Key(Key::kUp);  // wraps round to op_q
  t.Drive();
  EXPECT_EQ(t.log, (std::vector<std::string>{"op_q", "op_p", "op_q"}));
  EXPECT_EQ(t.Focused(), "op_q");
}

TEST(Focus, TabOrderByTabIndex) {
  TestForm t;
  EXPECT_EQ(t.Focused(), "hb_b");  // tab index 0
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    t.terminal.Key(Key::kTab);
    t.Drive();
    order.push_back(t.Focused());
  }
  t.terminal.Key(Key::kTab, /*shift=*/true);
  t.Drive();
  order.push_back(t.Focused());
  EXPECT_EQ(order, (std::vector<std::string>{"op_x", "hb_a", "bu_ok", "hb_b", "bu_ok"}));
  EXPECT_EQ(t.log, std::vector<std::string>{"op_x"});  // focus selects the option button
  t.terminal.Key(Key::kEnter);
  t.terminal.Char(U' ');
  t.Drive();
  EXPECT_EQ(t.log, (std::vector<std::string>{"op_x", "ok", "ok"}));
}

// The focus never stays on a control the user cannot reach; keys go where it went.
TEST(Focus, HidingOrDisablingTheFocusedControlMovesTheFocusOn) {
  TestForm t;
  t.terminal.Key(Key::kTab);
  t.terminal.Key(Key::kTab);
  t.Drive();
  ASSERT_EQ(t.Focused(), "hb_a");
  t.q->SetVisible(false);  // not focused: the focus stays
  EXPECT_EQ(t.Focused(), "hb_a");
  t.a->SetEnabled(false);
  EXPECT_EQ(t.Focused(), "hb_b");  // the first tab stop
  t.terminal.Key(Key::kRight);
  t.Drive();
  t.b->SetVisible(false);
  EXPECT_EQ(t.Focused(), "op_x");  // the first one left
  t.a->SetEnabled(true);           // able again, but it takes no focus by that
  EXPECT_EQ(t.Focused(), "op_x");
  t.terminal.Key(Key::kTab);
  t.Drive();
  EXPECT_EQ(t.Focused(), "hb_a");
  EXPECT_EQ(t.log, (std::vector<std::string>{"op_x", "b=1"}));  // op_x when Tab passed it
}

TEST(Menu, KeyboardMouseAndShortcuts) {
  struct Case {
    const char* name;
    std::function<void(ScriptedTerminal&)> script;
    std::vector<std::string> log;
  };
  const Case kCases[] = {
      {"Alt+letter then access letter",
       [](ScriptedTerminal& s) {
         s.Char(U'o', true);
         s.Char(U'b');
       },
       {"mn_beta"}},
      {"Alt+letter, Down over the separator, Enter",
       [](ScriptedTerminal& s) {
         s.Char(U'O', true);
         s.Key(Key::kDown);
         s.Key(Key::kEnter);
       },
       {"mn_beta"}},
      {"F10, Right, Enter opens the second menu; Enter chooses",
       [](ScriptedTerminal& s) {
         s.Key(Key::kF10);
         s.Key(Key::kRight);
         s.Key(Key::kEnter);
         s.Key(Key::kEnter);
       },
       {"mn_gamma"}},
      {"Esc closes without choosing",
       [](ScriptedTerminal& s) {
         s.Char(U'o', true);
         s.Key(Key::kEsc);
         s.Char(U'b');
       },
       {}},
      {"shortcut keys without opening the menu",
       [](ScriptedTerminal& s) {
         s.Key(Key::kF2, false, true);
         s.Key(Key::kF4);
         s.Key(Key::kF2);  // not a shortcut
       },
       {"mn_alpha", "mn_beta"}},
      {"mouse: title, then item",
       [](ScriptedTerminal& s) {
         s.Click(2, 0);  // "One"
         s.Click(3, 4);  // third row of the pull-down: Beta
       },
       {"mn_beta"}},
      {"mouse: the separator and a click outside choose nothing",
       [](ScriptedTerminal& s) {
         s.Click(2, 0);
         s.Click(3, 3);    // the separator
         s.Click(70, 20);  // outside: closes
         s.Char(U'b');
       },
       {}},
      {"mouse: press on the title, drag to the item, release",
       [](ScriptedTerminal& s) {
         s.Mouse(MouseAction::kPress, 2, 0);
         s.Mouse(MouseAction::kDrag, 3, 2);
         s.Mouse(MouseAction::kRelease, 3, 2);
       },
       {"mn_alpha"}},
  };
  for (const Case& test : kCases) {
    TestForm t;
    test.script(t.terminal);
    t.Drive();
    EXPECT_EQ(t.log, test.log) << test.name;
    EXPECT_FALSE(t.form.menu_bar()->IsOpen()) << test.name;
  }
}

TEST(Menu, ItemsAndControlsAreFoundByNameOrTheErrorNamesThem) {
  TestForm t;
  EXPECT_EQ(t.form.menu_bar()->Item("mn_beta").caption, "&Beta");
  EXPECT_EQ(&t.form.Get<ScrollBar>("hb_a"), t.a);
  const Form& shown = t.form;
  EXPECT_EQ(&shown.Get<ScrollBar>("hb_b"), t.b);
  try {
    t.form.menu_bar()->Item("mn_none");
    ADD_FAILURE() << "no error";
  } catch (const FormsError& error) {
    EXPECT_EQ(error.number(), kErrInvalidPropertyValue);
    EXPECT_EQ(error.where(), "mn_none");
  }
  EXPECT_THROW(t.form.Get<ScrollBar>("bu_ok"), FormsError);  // a button, not a bar
}

TEST(Menu, PullDownDrawsCaptionsAndKeyTexts) {
  TestForm t;
  t.terminal.Char(U'o', true);
  t.Drive();
  EXPECT_EQ(t.facility.screen().RowText(1).substr(0, 20), U" ┌─────────────────┐");
  EXPECT_EQ(t.facility.screen().RowText(2).substr(0, 20), U" │ Alpha   Strg+F2 │");
  EXPECT_EQ(t.facility.screen().RowText(3).substr(0, 20), U" ├─────────────────┤");
  EXPECT_EQ(t.facility.screen().RowText(4).substr(0, 20), U" │ Beta         F4 │");
}

struct ShowForms : testing::Desk {
  Form main{"Main", 0, 0, 80, 25};
  Form dialog{"Dialog", 10, 5, 30, 8};
  std::vector<std::string> log;
  ShowForms() {
    auto& hit = main.Add<Label>("bz_hit", 0, 0, 5, 1, "hit");
    hit.on_click = [this] { log.push_back("main click"); };
    auto& close = dialog.Add<CommandButton>("bu_close", 2, 2, 10, 3, "Zu");
    close.tab_stop = true;
    close.on_click = [this] {
      log.push_back("close");
      facility.Hide(dialog);
    };
    dialog.on_load = [this] { log.push_back("load"); };
  }
};

TEST(Show, ModalServesOnlyItsFormUntilHidden) {
  ShowForms s;
  s.facility.Start(s.main);
  s.terminal.Click(0, 0);  // the main form takes no input while the dialog is shown
  s.terminal.Then([&] { s.log.push_back("probe"); });
  s.terminal.Key(Key::kEnter);  // the dialog's focused button
  s.terminal.Click(0, 0);
  s.log.push_back("show");
  s.facility.Execute(s.dialog);
  s.log.push_back("returned");
  s.Drive();
  EXPECT_EQ(s.log,
            (std::vector<std::string>{"show", "load", "probe", "close", "returned", "main click"}));
  EXPECT_FALSE(s.dialog.visible());
  EXPECT_EQ(s.facility.ActiveForm(), &s.main);
  s.terminal.Key(Key::kEnter);
  s.facility.Execute(s.dialog);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "load"), 1);  // Load runs once
}

TEST(Show, ModelessReturnsAtOnceAndAClickActivatesTheOtherForm) {
  ShowForms s;
  s.facility.Start(s.main);
  s.facility.Show(s.dialog);
  EXPECT_EQ(s.facility.ActiveForm(), &s.dialog);
  s.terminal.Click(0, 0);
  s.Drive();
  EXPECT_EQ(s.facility.ActiveForm(), &s.main);
  EXPECT_TRUE(s.dialog.visible());  // covered, still shown
  EXPECT_EQ(s.facility.ZOrder().back(), &s.main);
  s.facility.Show(s.dialog);  // back to the front, the same form
  EXPECT_EQ(s.facility.ZOrder().size(), 2u);
  EXPECT_EQ(s.facility.ZOrder().back(), &s.dialog);
  s.facility.Hide(s.dialog);
  EXPECT_EQ(s.facility.ActiveForm(), &s.main);
  EXPECT_EQ(s.log, (std::vector<std::string>{"load", "main click"}));
}

// A dialog with a text box that has the focus (it takes neither Enter nor Esc), a default and a
// cancel button that end it with their results, and a third that ends it from code.
constexpr ControlRow kExecuteDialog[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption
    {ControlKind::kTextBox, "tb_name", 1, 1, 20, 1, kOwnColor, kOwnColor, 0},
    {ControlKind::kCommandButton, "bu_yes", 1, 3, 8, 3, kOwnColor, kOwnColor, 1, "Ja"},
    {ControlKind::kCommandButton, "bu_no", 10, 3, 8, 3, kOwnColor, kOwnColor, 2, "Nein"},
    {ControlKind::kCommandButton, "bu_other", 20, 3, 8, 3, kOwnColor, kOwnColor, 3, "Anders"},
};

struct ExecuteForms : testing::Desk {
  Form main{"Main", 0, 0, 80, 25};
  Form dialog{"Dialog", 10, 5, 40, 10};
  // The controls are added first, then taken by name.
  TextBox& box = (AddControls(dialog, kExecuteDialog), dialog.Get<TextBox>("tb_name"));
  CommandButton& yes = dialog.Get<CommandButton>("bu_yes");
  CommandButton& no = dialog.Get<CommandButton>("bu_no");
  CommandButton& other = dialog.Get<CommandButton>("bu_other");
  bool log_probe = false;
  ExecuteForms() {
    yes.modal_result = 1;
    no.modal_result = 2;
    other.on_click = [this] { dialog.EndModal(7); };
    dialog.SetDefaultButton(&yes);
    dialog.SetCancelButton(&no);
    facility.Start(main);
  }
};

TEST(Execute, ReturnsTheResultTheFormEndedWithAndEnterAndEscPressItsButtons) {
  struct Case {
    const char* what;
    std::function<void(ExecuteForms&)> arrange;
    std::vector<KeyEvent> keys;
    int result;
  };
  const KeyEvent enter = MakeKey(Key::kEnter), esc = MakeKey(Key::kEsc), tab = MakeKey(Key::kTab);
  const Case kCases[] = {
      {"Enter: the default button", {}, {enter}, 1},
      {"Esc: the cancel button", {}, {esc}, 2},
      {"Enter on a focused button presses that one", {}, {tab, tab, enter}, 2},
      {"a button that ends the form from code", {}, {tab, tab, tab, enter}, 7},
      {"Alt+Enter and Ctrl+Esc are no Enter and Esc",
       {},
       {MakeKey(Key::kEnter, false, false, true), MakeKey(Key::kEsc, false, true), esc},
       2},
      {"a disabled cancel button is not pressed",
       [](ExecuteForms& f) { f.no.SetEnabled(false); },
       {esc, enter},
       1},
      {"a hidden default button is not pressed",
       [](ExecuteForms& f) { f.yes.SetVisible(false); },
       {enter, esc},
       2},
      {"no default button: Enter does nothing",
       [](ExecuteForms& f) { f.dialog.SetDefaultButton(nullptr); },
       {enter, esc},
       2},
      {"the form's key handler sees Esc first",
       [](ExecuteForms& f) {
         f.dialog.on_key = [](const KeyEvent& key) { return key.key == Key::kEsc; };
       },
       {esc, enter},
       1},
      {"ended by its Load",
       [](ExecuteForms& f) { f.dialog.on_load = [&f] { f.dialog.EndModal(5); }; },
       {},
       5},
      {"an end before the run is no end of it",
       [](ExecuteForms& f) { f.dialog.EndModal(5); },
       {esc},
       2},
      {"hidden from a handler: no result",
       [](ExecuteForms& f) {
         f.yes.modal_result = 0;
         f.yes.on_click = [&f] { f.facility.Hide(f.dialog); };
       },
       {enter},
       kNoModalResult},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ExecuteForms f;
    if (c.arrange) c.arrange(f);
    for (const KeyEvent& key : c.keys) f.terminal.Push(key);
    EXPECT_EQ(f.facility.Execute(f.dialog), c.result);
    EXPECT_FALSE(f.dialog.visible());
    EXPECT_EQ(f.facility.ZOrder(), std::vector<Form*>{&f.main});
    EXPECT_EQ(f.facility.ActiveForm(), &f.main);
    EXPECT_TRUE(f.terminal.Empty()) << "keys after the end were taken";
  }
}

TEST(Execute, AClickEndsWithTheButtonsResultAndEachRunStartsWithoutOne) {
  ExecuteForms f;
  f.ClickControl(f.dialog, "bu_no", 2, 1);
  EXPECT_EQ(f.facility.Execute(f.dialog), 2);
  // The result of the last run is gone: this run ends only when the script says so.
  f.terminal.Then([&] { f.log_probe = f.dialog.visible(); });
  f.terminal.Key(Key::kTab);  // from "Nein", which the click focused, to "Anders"
  f.terminal.Key(Key::kEnter);
  EXPECT_EQ(f.facility.Execute(f.dialog), 7);
  EXPECT_TRUE(f.log_probe);
}

TEST(Execute, DefaultAndCancelButtonsBelongToTheForm) {
  ExecuteForms f;
  CommandButton& stranger = f.main.Add<CommandButton>("bu_stranger", 0, 0, 8, 3, "X");
  EXPECT_THROW(f.dialog.SetDefaultButton(&stranger), FormsError);
  EXPECT_THROW(f.dialog.SetCancelButton(&stranger), FormsError);
  EXPECT_THROW(f.dialog.EndModal(kNoModalResult), FormsError);
  EXPECT_EQ(f.dialog.DefaultButton(), &f.yes);
  EXPECT_EQ(f.dialog.CancelButton(), &f.no);
}

TEST(End, UnwindsNestedLoopsAndReturnsTheExitCode) {
  ShowForms s;
  auto& end = s.dialog.Get<CommandButton>("bu_close");
  end.on_click = [&] { s.facility.End(0); };
  s.main.on_load = [&] {};
  s.terminal.Click(0, 0);
  s.terminal.Then([&] { s.facility.Execute(s.dialog); });
  s.terminal.Key(Key::kEnter);
  s.main.Get<Label>("bz_hit").on_click = [&] { s.facility.Execute(s.dialog); };
  EXPECT_EQ(s.facility.Run(s.main), 0);
  EXPECT_GE(s.terminal.restores(), 1);
  EXPECT_TRUE(s.terminal.report().empty());
}

TEST(ErrorReport, AnErrorNoHandlerTakesEndsWith255AndNamesTheHandlerItLeft) {
  struct Case {
    const char* source;
    Event event;
    const char* where;
  };
  for (const Case& c :
       {Case{"a label's Click", MouseEvent{0, 0, MouseAction::kPress}, "Main.bz_hit Click"},
        Case{"a menu item's Click", MakeKey(Key::kF4), "mn_boom Click"}}) {
    SCOPED_TRACE(c.source);
    ShowForms s;
    s.main.Get<Label>("bz_hit").on_click = [] { throw FormsError(kErrInvalidPropertyValue); };
    if (std::holds_alternative<KeyEvent>(c.event)) {  // the menu bar's row is above the label
      constexpr MenuRow kMenu[] = {{"", "mn_menu", "&Menu"},
                                   {"mn_menu", "mn_boom", "&Boom", "F4", Key::kF4}};
      auto bar = std::make_unique<MenuBar>();
      AddMenus(*bar, kMenu);
      bar->Item("mn_boom").on_click = [] { throw FormsError(kErrInvalidPropertyValue); };
      s.main.SetMenuBar(std::move(bar));
    }
    s.terminal.Push(c.event);
    s.terminal.Char(U'x');  // the key the report waits for
    EXPECT_EQ(s.facility.Run(s.main), 255);
    EXPECT_GE(s.terminal.restores(), 1);
    EXPECT_EQ(s.terminal.report(), std::string("Fehler 380: Ungültiger Eigenschaftswert\nin ") +
                                       c.where + "\nBeliebige Taste zum Fortfahren drücken");
    EXPECT_TRUE(s.terminal.Empty());  // the key was taken
  }
}

// A file error that no command shows is reported with the file it struck, or else the handler.
TEST(ErrorReport, AFileErrorNoHandlerTakesNamesItsFile) {
  const struct {
    FileError error;
    const char* report;
  } kCases[] = {
      {FileError(kErrFileNotFound, "/tmp/X.TNT"), "Fehler 53: Datei nicht gefunden\nin /tmp/X.TNT"},
      {FileError(kErrInputPastEnd),
       "Fehler 62: Eingabe über das Ende der Datei hinaus\n"
       "in Main.bz_hit Click"},
  };
  for (const auto& c : kCases) {
    ShowForms s;
    s.main.Get<Label>("bz_hit").on_click = [&] { throw c.error; };
    s.terminal.Mouse(MouseAction::kPress, 0, 0);
    s.terminal.Char(U'x');
    EXPECT_EQ(s.facility.Run(s.main), 255);
    EXPECT_EQ(s.terminal.report(),
              std::string(c.report) + "\nBeliebige Taste zum Fortfahren drücken");
  }
}

TEST(Lifetime, FormsAndTheFacilityMayGoInEitherOrder) {
  // A form that the facility loaded and hid outlives it: its handlers still run, with no trace
  // to note their errors in.
  Form form("Main", 0, 0, 80, 25);
  ScrollBar& bar = form.Add<ScrollBar>("hb_bar", 0, 0, 10, 1, 0, 7, 1, 1, 0);
  bar.on_change = [] { throw FormsError(kErrInvalidPropertyValue); };
  {
    ScriptedTerminal terminal;
    Facility facility(terminal, testing::kDeskTheme);
    facility.Start(form);
    facility.Hide(form);
  }
  EXPECT_THROW(bar.SetValue(3), FormsError);
  // A form that goes first leaves the facility, shown or not, which then runs on.
  ScriptedTerminal terminal;
  Facility facility(terminal, testing::kDeskTheme);
  Form base("Base", 0, 0, 80, 25);
  facility.Start(base);
  for (bool shown : {true, false}) {
    auto dialog = std::make_unique<Form>("Dialog", 10, 5, 20, 5);
    facility.Show(*dialog);
    if (!shown) facility.Hide(*dialog);
    dialog.reset();
    EXPECT_EQ(facility.ZOrder(), std::vector<Form*>{&base});
    EXPECT_EQ(facility.ActiveForm(), &base);
  }
  facility.Paint();
}

}  // namespace
}  // namespace tintora
