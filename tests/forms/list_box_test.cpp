// List boxes by mouse: rows choose, the border and its marks only scroll, the wheel scrolls the
// list under the pointer, and a double click counts only on one row of one list.
#include "forms/list_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/facility.h"
#include "forms/form.h"
#include "support/desk.h"
#include "support/scripted_terminal.h"

namespace tintora {
namespace {

// Two bordered lists of 20 items, 4 rows each, side by side on a form; the right one has the
// focus. Every on_change and on_choose is logged with the item.
struct Lists : testing::Desk {
  static constexpr int kLeft = 2, kTop = 2, kWidth = 12, kHeight = 6;
  Form form{"Lists", 0, 0, Screen::kCols, Screen::kRows};
  ListBox& list = form.Add<ListBox>("list", kLeft, kTop, kWidth, kHeight, true);
  ListBox& other = form.Add<ListBox>("other", 30, kTop, kWidth, kHeight, true);
  std::vector<std::string> log;

  Lists() {
    std::vector<std::string> items;
    for (int i = 0; i < 20; ++i) items.push_back("item" + std::to_string(i));
    for (ListBox* box : {&list, &other}) {
      box->SetItems(items);
      box->tab_stop = true;
      const std::string name = box->name();
      box->on_change = [this, box, name] {
        log.push_back(name + " change " + std::to_string(box->Highlight()));
      };
      box->on_choose = [this, box, name] {
        log.push_back(name + " choose " + std::to_string(box->Highlight()));
      };
    }
    facility.Start(form);
    form.SetFocus(&other);
  }
  // A click, or another mouse event, on a cell of a list, relative to its top-left corner;
  // soon: soon enough after the event before it for a double click.
  void Press(int col, int row, bool soon = false) {
    const testing::Pos at = testing::ControlCell(form, "list", col, row);
    terminal.Click(at.col, at.row, soon ? ScriptedTerminal::kSoon : ScriptedTerminal::kApart);
  }
  void Mouse(MouseAction action, std::string_view list, int col, int row,
             std::chrono::milliseconds after = ScriptedTerminal::kApart) {
    const testing::Pos at = testing::ControlCell(form, list, col, row);
    terminal.Mouse(action, at.col, at.row, after);
  }
};

TEST(ListBoxMouse, TheBorderAndItsMarksScrollAndNeverChoose) {
  constexpr int kRight = Lists::kWidth - 1, kBottom = Lists::kHeight - 1;
  struct Case {
    const char* what;
    int start_top;
    std::vector<std::pair<int, int>> presses;  // cells relative to the list
    int top;
  };
  const Case kCases[] = {
      {"▼ scrolls down by a row", 0, {{kRight, kBottom - 1}}, 1},
      {"▼ twice", 0, {{kRight, kBottom - 1}, {kRight, kBottom - 1}}, 2},
      {"▲ scrolls up by a row", 5, {{kRight, 1}}, 4},
      {"the right border below the middle pages down", 0, {{kRight, 3}}, 4},
      {"the right border above the middle pages up", 9, {{kRight, 2}}, 5},
      {"the bottom line scrolls down", 0, {{5, kBottom}}, 1},
      {"the top line scrolls up", 3, {{5, 0}}, 2},
      {"the left border does nothing", 3, {{0, 2}}, 3},
      {"not past the end", 15, {{kRight, kBottom - 1}, {kRight, 3}}, 16},
      {"not past the start", 1, {{kRight, 1}, {kRight, 2}}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Lists f;
    f.list.SetHighlight(c.start_top + 3);  // scrolls so that start_top is the first row shown
    f.list.SetHighlight(c.start_top);
    f.list.SetHighlight(-1);
    ASSERT_EQ(f.list.TopIndex(), c.start_top);
    for (auto [col, row] : c.presses) f.Press(col, row);
    f.Drive();
    EXPECT_EQ(f.list.TopIndex(), c.top);
    EXPECT_EQ(f.list.Highlight(), -1) << "the border chose an item";
    EXPECT_TRUE(f.log.empty()) << f.log.front();
  }
  // A double click on "▼": two scrolls, nothing chosen.
  Lists f;
  f.Press(kRight, kBottom - 1);
  f.Press(kRight, kBottom - 1, true);
  f.Drive();
  EXPECT_EQ(f.list.TopIndex(), 2);
  EXPECT_TRUE(f.log.empty());
}

TEST(ListBoxMouse, TheWheelScrollsTheListUnderThePointerAndLeavesTheFocus) {
  Lists f;
  f.Mouse(MouseAction::kWheelDown, "list", 4, 2);
  f.Mouse(MouseAction::kWheelDown, "list", -1, 0);
  f.terminal.Then([&] {
    EXPECT_EQ(f.list.TopIndex(), 2 * ListBox::kWheelRows);
    EXPECT_EQ(f.other.TopIndex(), 0);
  });
  f.Mouse(MouseAction::kWheelUp, "list", 4, 2);
  f.terminal.Mouse(MouseAction::kWheelDown, 0, 20);  // over no list
  f.Drive();
  EXPECT_EQ(f.list.TopIndex(), ListBox::kWheelRows);
  EXPECT_EQ(f.other.TopIndex(), 0);
  EXPECT_EQ(f.form.Focused(), &f.other);
  EXPECT_EQ(f.list.Highlight(), -1);
  EXPECT_TRUE(f.log.empty());
}

TEST(ListBoxMouse, TheWheelDoesNotReachAFormBehindAModalOne) {
  Lists f;
  Form dialog("Dialog", 40, 10, 20, 5);
  f.Mouse(MouseAction::kWheelDown, "list", 4, 2);
  f.terminal.Key(Key::kEsc);
  dialog.on_key = [&](const KeyEvent&) {
    f.facility.Hide(dialog);
    return true;
  };
  f.facility.Execute(dialog);
  EXPECT_EQ(f.list.TopIndex(), 0);
}

TEST(ListBoxMouse, ADoubleClickChoosesOnlyWhenBothClicksHitOneRowOfOneList) {
  struct Case {
    const char* what;
    std::function<void(Lists&)> act;
    std::vector<std::string> log;
  };
  const Case kCases[] = {
      {"two clicks on one row",
       [](Lists& f) {
         f.Press(3, 2);
         f.Press(3, 2, true);
       },
       {"list change 1", "list change 1", "list choose 1"}},
      {"the list scrolled between the clicks",
       [](Lists& f) {
         f.Press(3, 2);
         f.Mouse(MouseAction::kWheelDown, "list", 3, 2, ScriptedTerminal::kSoon);
         f.Press(3, 2, true);
       },
       {"list change 1", "list change 4"}},
      {"the first click on another list",
       [](Lists& f) {
         f.ClickControl(f.form, "other", 1, 2);
         f.Press(3, 2, true);
       },
       {"other change 1", "list change 1"}},
      {"the first click on the border",
       [](Lists& f) {
         f.Press(Lists::kWidth - 1, 2);
         f.Press(3, 2, true);
       },
       {"list change 1"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Lists f;
    c.act(f);
    f.Drive();
    EXPECT_EQ(f.log, c.log);
  }
}

}  // namespace
}  // namespace tintora
