// Forms from layout tables: each row becomes its kind of control with its place, colors and tab
// order; a row that names what is not there is refused.
#include "forms/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "forms/frame.h"
#include "forms/list_box.h"
#include "forms/menu.h"
#include "forms/option_button.h"
#include "forms/scroll_bar.h"

namespace tintora {
namespace {

TEST(Layout, RowsBecomeControlsWithTheirColorsTabStopsAndGroups) {
  constexpr ControlRow kRows[] = {
      // kind, name, left, top, width, height, back, fore, tab index, caption, bar values,
      // border, frame
      {ControlKind::kLabel, "bz_own", 1, 2, 3, 4, kOwnColor, kOwnColor, 7, "Text"},
      {ControlKind::kFrame, "ra_group", 0, 5, 20, 4, kFormColor, kFormColor, 0, "Gruppe"},
      {ControlKind::kOptionButton, "op_in", 1, 6, 10, 1, 2, 14, 1, "In", {}, false, "ra_group"},
      {ControlKind::kOptionButton, "op_out", 1, 10, 10, 1, 2, 14, 2, "Out"},
      {ControlKind::kScrollBar, "hb_bar", 1, 12, 10, 1, kFormColor, 4, 3, "", {2, 9, 1, 3, 5}},
      {ControlKind::kListBox, "ls_list", 1, 14, 10, 5, kOwnColor, kOwnColor, 4, "", {}, true},
  };
  Form form("Form", 0, 0, 40, 20);
  form.SetBackColor(5);
  form.SetForeColor(13);
  AddControls(form, kRows);

  ASSERT_EQ(form.Controls().size(), std::size(kRows));
  for (size_t i = 0; i < std::size(kRows); ++i) {
    EXPECT_EQ(form.Controls()[i]->name(), kRows[i].name) << "in table order";
  }
  const Control& own = *form.Find("bz_own");
  EXPECT_EQ(own.place(), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(own.BackColor(), 7);  // a control's own colors: black on light gray
  EXPECT_EQ(own.ForeColor(), 0);
  EXPECT_EQ(own.tab_index, 7);
  EXPECT_EQ(form.Get<Frame>("ra_group").BackColor(), 5);  // the form's
  EXPECT_EQ(form.Get<Frame>("ra_group").ForeColor(), 13);
  EXPECT_EQ(form.Get<Frame>("ra_group").Caption(), "Gruppe");
  const ScrollBar& bar = form.Get<ScrollBar>("hb_bar");
  EXPECT_EQ(bar.BackColor(), 5);
  EXPECT_EQ(bar.ForeColor(), 4);
  EXPECT_EQ(bar.Min(), 2);
  EXPECT_EQ(bar.Max(), 9);
  EXPECT_EQ(bar.SmallChange(), 1);
  EXPECT_EQ(bar.Value(), 5);

  // Tab stops: what takes the focus, but option buttons, whose selection decides.
  for (const char* name : {"hb_bar", "ls_list"}) EXPECT_TRUE(form.Find(name)->tab_stop) << name;
  for (const char* name : {"bz_own", "ra_group", "op_in", "op_out"}) {
    EXPECT_FALSE(form.Find(name)->tab_stop) << name;
  }
  // The two option buttons are in different groups: selecting one leaves the other.
  OptionButton& in = form.Get<OptionButton>("op_in");
  OptionButton& out = form.Get<OptionButton>("op_out");
  in.SetValue(true);
  out.SetValue(true);
  EXPECT_TRUE(in.Value());
  EXPECT_TRUE(out.Value());
}

TEST(Layout, ARowNamingAFrameOrMenuThatIsNotThereIsRefused) {
  constexpr ControlRow kOrphan[] = {
      {ControlKind::kOptionButton,
       "op_lost",
       0,
       0,
       5,
       1,
       kOwnColor,
       kOwnColor,
       0,
       "X",
       {},
       false,
       "ra_none"},
  };
  Form form("Form", 0, 0, 40, 20);
  EXPECT_THROW(AddControls(form, kOrphan), FormsError);

  constexpr MenuRow kMenu[] = {{"", "mn_one", "&Eins"}, {"mn_two", "mn_lost", "Weg"}};
  MenuBar bar;
  EXPECT_THROW(AddMenus(bar, kMenu), FormsError);
}

TEST(Layout, MenuRowsBecomeTitlesItemsSeparatorsAndShortcuts) {
  constexpr MenuRow kMenu[] = {
      {"", "mn_one", "&Eins"},  {"mn_one", "mn_a", "&A", "Strg+F2", Key::kF2, true},
      {"mn_one", "mn_sep", ""}, {"", "mn_two", "&Zwei"},
      {"mn_two", "mn_b", "&B"}, {"mn_one", "mn_c", "&C", "F4", Key::kF4},
  };
  MenuBar bar;
  AddMenus(bar, kMenu);
  ASSERT_EQ(bar.menus.size(), 2u);
  ASSERT_EQ(bar.menus[0].items.size(), 3u);  // an item goes under its parent, wherever it stands
  EXPECT_EQ(bar.menus[0].items[2].name, "mn_c");
  EXPECT_TRUE(bar.Item("mn_sep").separator());
  EXPECT_FALSE(bar.Item("mn_a").separator());
  EXPECT_EQ(bar.Item("mn_a").key_text, "Strg+F2");
  ASSERT_EQ(bar.Item("mn_a").shortcuts.size(), 1u);
  EXPECT_EQ(bar.Item("mn_a").shortcuts[0].key, Key::kF2);
  EXPECT_TRUE(bar.Item("mn_a").shortcuts[0].ctrl);
  EXPECT_TRUE(bar.Item("mn_b").shortcuts.empty());
  EXPECT_FALSE(bar.Item("mn_c").shortcuts[0].ctrl);
}

}  // namespace
}  // namespace tintora
