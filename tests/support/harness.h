// The test kit for what runs in-process: a desk (a facility over a scripted terminal) with the
// keys and clicks a test gives it, controls clicked by their names, the screen read back and a
// script of steps for modal windows; the whole program on such a desk, with its menu commands.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/preview.h"
#include "app/theme.h"
#include "base/utf8.h"
#include "commands/menu_commands.h"
#include "forms/facility.h"
#include "support/files.h"
#include "support/golden.h"
#include "terminal/scripted_terminal.h"

namespace tintora::testing {

// A cell of the screen; row -1 where nothing was found.
struct Pos {
  int col = -1, row = -1;
};

// Where a text first appears on the screen at or right of a column.
inline Pos Find(const Screen& screen, std::string_view text, int from_col = 0) {
  const std::u32string wanted = Utf8ToU32(text);
  for (int row = 0; row < Screen::kRows; ++row) {
    const size_t col = screen.RowText(row).find(wanted, from_col);
    if (col != std::u32string::npos) return {static_cast<int>(col), row};
  }
  return {};
}

// How often a text appears on the screen.
inline int Count(const Screen& screen, std::string_view text) {
  const std::u32string wanted = Utf8ToU32(text);
  int count = 0;
  for (int row = 0; row < Screen::kRows; ++row) {
    const std::u32string line = screen.RowText(row);
    for (size_t at = line.find(wanted); at != std::u32string::npos;
         at = line.find(wanted, at + 1)) {
      ++count;
    }
  }
  return count;
}

// count cells from (col, row), without trailing blanks.
inline std::string Cells(const Screen& screen, int col, int row, int count) {
  std::u32string text = screen.RowText(row).substr(col, count);
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return U32ToUtf8(text);
}

// The screen cell of the form's control of that name: its top-left cell moved by (col, row),
// where a negative col or row counts back from its right or bottom edge (-1: the last).
inline Pos ControlCell(const Form& form, std::string_view name, int col = 0, int row = 0) {
  const Control* control = form.Find(name);
  if (control == nullptr) {
    ADD_FAILURE() << "the form " << form.name() << " has no control " << name;
    return {};
  }
  const int dx = col < 0 ? control->width() + col : col;
  const int dy = row < 0 ? control->height() + row : row;
  return {form.ClientLeft() + control->left() + dx, form.ClientTop() + control->top() + dy};
}

// A facility over a scripted terminal. A test puts events into the terminal's script (directly
// or through the helpers here); Drive dispatches them.
class Desk {
 public:
  explicit Desk(const Theme& theme = kTintoraTheme) : facility(terminal, theme) {}
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  ScriptedTerminal terminal;
  Facility facility;
  std::optional<int> exit_code;  // set once the program has ended

  // Dispatches the scripted events until the script runs out or the program ends, then paints.
  void Drive() {
    try {
      for (;;) facility.Turn();
    } catch (const ScriptedTerminal::Exhausted&) {
    } catch (const Facility::EndRequest& end) {
      exit_code = end.exit_code;
    }
    facility.Paint();
  }
  // The screen as painted last, and pieces of it.
  const Screen& screen() const { return facility.screen(); }
  std::string Row(int row) const { return screen().RowUtf8(row); }
  std::string Text(int col, int row, int count) const {
    return U32ToUtf8(screen().RowText(row).substr(col, count));
  }
  // The screen as the terminal was given it last: what a step sees.
  const Screen& shown() const { return terminal.screen(); }

  // A click on a control of the form (see ControlCell).
  void ClickControl(const Form& form, std::string_view name, int col = 0, int row = 0) {
    const Pos at = ControlCell(form, name, col, row);
    terminal.Click(at.col, at.row);
  }
  // A press on a cell, a drag through each column to to_col on its row, and the release there.
  void Drag(int col, int row, int to_col) {
    terminal.Mouse(MouseAction::kPress, col, row);
    for (int c = col; c != to_col;) {
      c += to_col > c ? 1 : -1;
      terminal.Mouse(MouseAction::kDrag, c, row);
    }
    terminal.Mouse(MouseAction::kRelease, to_col, row);
  }

  // Steps for a modal window: each runs when the window asks for an event after all that the
  // step before it queued, so that a step can look at the screen and find where to click.
  void Do(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Press(Key key, bool shift = false, int times = 1) {
    Do([this, key, shift, times] {
      for (int i = 0; i < times; ++i) terminal.Key(key, shift);
    });
  }

 protected:
  // Runs a modal window's call with the steps, and checks that the window took all of them and
  // is gone afterwards.
  void RunModal(const std::function<void()>& call, const char* what) {
    const size_t forms = facility.ZOrder().size();
    Next();
    try {
      call();
    } catch (const ScriptedTerminal::Exhausted&) {
      ADD_FAILURE() << "the script ended with the " << what << " open";
    }
    EXPECT_TRUE(steps_.empty()) << "the " << what << " closed before the script's end";
    EXPECT_EQ(facility.ZOrder().size(), forms) << "a form of the " << what << " is still shown";
  }

 private:
  void Next() {
    terminal.Then([this] {
      if (steps_.empty()) return;
      std::function<void()> step = std::move(steps_.front());
      steps_.pop_front();
      step();
      Next();
    });
  }
  std::deque<std::function<void()>> steps_;
};

// A desk with a bare start form in black, for modal windows: their cells stand out.
class ScriptedDesk : public Desk {
 public:
  ScriptedDesk() {
    facility.SetScreenColor(kColorActiveTitleBack, 3);
    facility.SetScreenColor(kColorActiveTitleText, 15);
    base.SetBackColor(0);
    facility.Start(base);
  }
  Form base{"base", 0, 0, Screen::kCols, Screen::kRows};
};

// The whole program headless: the main window on a desk.
struct Program : Desk {
  MainWindow main{facility};

  Program() {
    facility.Start(main.form());
    Drive();
  }
  // A click on a control of the main window by its name (see ControlCell).
  void Click(std::string_view name, int col = 0, int row = 0) {
    ClickControl(main.form(), name, col, row);
  }
};

// Whether every preview label shows the colors read from its element's string, and, with an
// element current, the scroll bars show its numbers.
inline ::testing::AssertionResult PreviewAgrees(MainWindow& main) {
  for (const PreviewLabel& place : PreviewLabels()) {
    const std::string& pair = main.scheme().Pair(place.key);
    Label& label = main.label(place.name);
    if (label.ForeColor() != PairFore(pair) || label.BackColor() != PairBack(pair)) {
      return ::testing::AssertionFailure()
             << place.name << " shows " << label.ForeColor() << "/" << label.BackColor()
             << ", its element \"" << place.key << "\" holds \"" << pair << "\"";
    }
  }
  const std::string& current = main.scheme().current_key;
  if (!current.empty()) {
    const std::string& pair = main.scheme().Pair(current);
    if (main.fore_bar().Value() != PairFore(pair) || main.back_bar().Value() != PairBack(pair)) {
      return ::testing::AssertionFailure()
             << "the bars show " << main.fore_bar().Value() << "/" << main.back_bar().Value()
             << ", the current element \"" << current << "\" holds \"" << pair << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// The program with its menu commands wired.
struct CommandsProgram : Program {
  MenuCommands commands{main};

  MenuBar& bar() { return *main.form().menu_bar(); }
  MenuItem& Item(const std::string& name) { return bar().Item(name); }
  // The names of the shown forms other than the main window, bottom to top.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const Form* form : facility.ZOrder()) {
      if (form->name() != "Tintora") names.push_back(form->name());
    }
    return names;
  }
  std::string Active() const {
    return facility.ActiveForm() ? facility.ActiveForm()->name() : std::string();
  }
  // Opens a menu and chooses an item with two clicks.
  void ClickItem(int menu, int index) {
    terminal.Click(bar().TitleColumn(menu), 0);
    terminal.Click(bar().PullDownLeft(menu) + 2, 2 + index);
  }
};

// The program with every menu item's Click recorded. The file commands' own steps are left out
// (they would open file dialogs); the window commands run as wired.
struct RecordingProgram : CommandsProgram {
  std::vector<std::string> clicks;
  RecordingProgram() {
    for (Menu& menu : bar().menus) {
      for (MenuItem& item : menu.items) {
        if (item.separator()) continue;
        auto wired = item.on_click;
        bool file =
            item.name == "mn_datlad" || item.name == "mn_datspe" || item.name == "mn_datuse";
        item.on_click = [this, name = item.name, wired, file] {
          clicks.push_back(name);
          if (!file) wired();
        };
      }
    }
  }
};

// Every cell alike, characters and colors, and the caret shown or not alike.
inline void ExpectSameScreen(const Screen& actual, const Screen& expected) {
  ExpectSameLines(actual.TextDump(), expected.TextDump(), "text");
  ExpectSameLines(actual.ColorDump(), expected.ColorDump(), "colors");
  EXPECT_EQ(actual.caret_visible, expected.caret_visible);
}

}  // namespace tintora::testing
