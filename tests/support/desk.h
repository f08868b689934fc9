// The toolkit's test kit for what runs in-process: a desk (a facility over a scripted terminal,
// with a theme of its own) with the keys and clicks a test gives it, controls clicked by their
// names, the screen read back and a script of steps for modal windows.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "forms/facility.h"
#include "forms/label.h"
#include "forms/theme.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/scripted_terminal.h"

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

// The toolkit tests' own theme. Every entry differs from the controls' own colors, so that a part
// drawn in a color of its own instead of its theme entry shows.
inline constexpr Theme kDeskTheme = {
    .screen_colors = {6, 13, 11, 2, 10, 8, 0, 0, 0, 7, 0, 0, 7, 14, 0, 0, 1, 15},
    .option_focus = {.fore = 2, .back = 4},
    .button_focus_text = 13,
    .bar_track = {.fore = 5, .back = 6},
    .bar_arrow = {.fore = 10, .back = 2},
    .bar_arrow_focus = {.fore = 12, .back = 5},
    .bar_thumb = {.fore = 11, .back = 0},
    .bar_thumb_focus = {.fore = 14, .back = 6},
    .message_box = {.fore = 15, .back = 4},
};

// Whether the screen shows the caption of the form's label of that name where the label lies.
inline ::testing::AssertionResult ShowsCaption(const Screen& screen, const Form& form,
                                               std::string_view name) {
  const Pos at = ControlCell(form, name);
  const Label* label = dynamic_cast<const Label*>(form.Find(name));
  if (label == nullptr || at.row < 0) return ::testing::AssertionFailure() << "no label " << name;
  const std::u32string caption = Utf8ToU32(label->Caption());
  const std::u32string shown = screen.RowText(at.row).substr(at.col, caption.size());
  if (shown == caption) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << " shows \"" << U32ToUtf8(shown)
                                       << "\", its caption is \"" << label->Caption() << "\"";
}

// A facility over a scripted terminal. A test puts events into the terminal's script (directly
// or through the helpers here); Drive dispatches them.
class Desk {
 public:
  explicit Desk(const Theme& theme = kDeskTheme) : facility(terminal, theme) {}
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

// Every cell alike, characters and colors, and the caret shown or not alike.
inline void ExpectSameScreen(const Screen& actual, const Screen& expected) {
  ExpectSameLines(actual.TextDump(), expected.TextDump(), "text");
  ExpectSameLines(actual.ColorDump(), expected.ColorDump(), "colors");
  EXPECT_EQ(actual.caret_visible, expected.caret_visible);
}

}  // namespace tintora::testing
