// Controls and menus that reach past the screen's edge: what lies outside is cut off, nothing is
// written past the cell buffer or wraps into the next row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/command_button.h"
#include "forms/facility.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/menu.h"
#include "forms/option_button.h"
#include "forms/scroll_bar.h"
#include "forms/text_box.h"
#include "support/desk.h"

namespace tintora {
namespace {

// A full-screen form in blue; every control lies in columns 70 and beyond or in rows 22 and
// beyond, and reaches past the edge.
struct EdgeForm : testing::Desk {
  Form form{"Edge", 0, 0, Screen::kCols, Screen::kRows};

  EdgeForm() {
    form.SetBackColor(1);
    form.SetForeColor(15);
    int row = 0;
    auto next = [&row](int height) {
      const int top = row;
      row += height;
      return top;
    };
    form.Add<Label>("label", 75, next(1), 10, 1, "abcdefghij");
    form.Add<Frame>("frame", 74, next(3), 12, 3, "Rahmen mit Titel");
    form.Add<CommandButton>("button", 76, next(3), 9, 3, "Abbrechen");
    form.Add<ScrollBar>("bar", 75, next(1), 10, 1, 0, 15, 1, 1, 7);
    auto& list = form.Add<ListBox>("list", 73, next(4), 10, 4, true);
    list.SetItems({"eins.tnt", "zwei.tnt", "drei.tnt", "vier.tnt"});
    auto& box = form.Add<TextBox>("box", 72, next(3), 12, 3, true);
    box.SetText("ein langer Name.tnt");
    form.Add<OptionButton>("option", 77, next(1), 8, 1, "Headerline");
    // Below the last row, and left of the first column.
    form.Add<ListBox>("low_list", 10, 23, 20, 5, true).SetItems({"a", "b", "c"});
    form.Add<ScrollBar>("low_bar", 40, 24, 10, 3, 0, 15, 1, 1, 3);
    form.Add<ScrollBar>("left_bar", -3, 20, 8, 1, 0, 15, 1, 1, 0);
    form.Add<CommandButton>("left_button", -4, 21, 9, 3, "OK");
  }
};

TEST(ScreenEdge, ControlsPastTheEdgeAreCutOffAndNeverWrapIntoTheNextRow) {
  EdgeForm f;
  f.facility.Start(f.form);
  f.facility.Paint();
  const Screen& screen = f.facility.screen();
  // Columns 0 to 69 of rows 0 to 19 hold no control: whatever lies there was written past an edge.
  for (int row = 0; row < 20; ++row) {
    for (int col = 0; col < 70; ++col) {
      const Cell& cell = screen.At(col, row);
      EXPECT_EQ(cell, (Cell{U' ', 15, 1})) << "cell " << col << ", " << row;
    }
  }
  // The parts inside are drawn: the bar's left arrow, the list's corner, the box's corner.
  EXPECT_EQ(screen.At(75, 7).ch, U'◄');
  EXPECT_EQ(screen.At(73, 8).ch, U'┌');
  EXPECT_EQ(screen.At(72, 12).ch, U'┌');
  EXPECT_EQ(screen.At(10, 23).ch, U'┌');
  EXPECT_EQ(screen.At(49, 24).ch, U'►');
  EXPECT_EQ(screen.At(4, 20).ch, U'►');  // the bar that begins left of the screen
  EXPECT_EQ(screen.At(4, 21).ch, U'┐');
}

TEST(ScreenEdge, APullDownLongerThanTheScreenStopsAtItsLastRow) {
  testing::Desk desk;
  Facility& facility = desk.facility;
  Form form("Menu", 0, 0, Screen::kCols, Screen::kRows);
  constexpr int kItems = 40;
  std::vector<std::string> names, captions;
  for (int i = 0; i < kItems; ++i) {
    names.push_back("mn_item" + std::to_string(i));
    captions.push_back("Eintrag " + std::to_string(i));
  }
  std::vector<MenuRow> rows = {{"", "mn_lang", "&Lang"}};
  for (int i = 0; i < kItems; ++i) rows.push_back({"mn_lang", names[i], captions[i]});
  auto bar = std::make_unique<MenuBar>();
  AddMenus(*bar, rows);
  form.SetMenuBar(std::move(bar));
  facility.Start(form);
  facility.Dispatch(MakeChar(U'l', true));  // Alt+L opens it
  facility.Paint();
  EXPECT_EQ(facility.screen().RowText(24).substr(1, 14), U"│ Eintrag 22 │");
}

TEST(ScreenEdge, CellsOutsideTheScreenAreBlankAndWritesThereAreLost) {
  Screen screen;
  screen.Fill(0, 0, Screen::kCols, Screen::kRows, U'x', 1, 2);
  const Screen before = screen;
  const int kOutside[][2] = {{-1, 0}, {80, 0}, {0, -1}, {0, 25}, {80, 24}, {-1, 25}, {1000, 1000}};
  for (const auto& at : kOutside) {
    screen.At(at[0], at[1]) = Cell{U'!', 4, 4};
    screen.Set(at[0], at[1], Cell{U'!', 4, 4});
    EXPECT_EQ(screen.At(at[0], at[1]), Cell{}) << at[0] << ", " << at[1];
    EXPECT_EQ(std::as_const(screen).At(at[0], at[1]), Cell{});
  }
  screen.Write(78, 3, U"abcd", 4, 4);
  screen.Box(76, 22, 10, 10, true, 4, 4);
  EXPECT_EQ(screen.RowUtf8(4).substr(0, 1), "x");
  EXPECT_EQ(screen.RowText(3).substr(78), U"ab");
  EXPECT_EQ(screen.RowText(24).substr(76), U"║xxx");
  screen.Write(78, 3, U"xx", 1, 2);
  screen.Fill(76, 22, 4, 3, U'x', 1, 2);
  EXPECT_EQ(screen, before);
  // Left of the screen, too: what lies outside is dropped, the rest stands from column 0.
  screen.Write(-2, 5, U"abcd", 4, 4);
  screen.Write(-9, 6, U"ab", 4, 4);
  screen.Fill(-3, -1, 5, 2, U'y', 4, 4);
  EXPECT_EQ(screen.RowText(5).substr(0, 3), U"cdx");
  EXPECT_EQ(screen.RowText(6), before.RowText(6));
  EXPECT_EQ(screen.RowText(0).substr(0, 3), U"yyx");
}

}  // namespace
}  // namespace tintora
