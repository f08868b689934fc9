// The facility draws the parts that no color property covers in the colors of the theme the
// program gives it (here the desk's), so another program's theme changes them all.
#include "forms/theme.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/facility.h"
#include "forms/layout.h"
#include "support/desk.h"

namespace tintora {
namespace {

constexpr ControlRow kControls[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption, bar values
    {ControlKind::kOptionButton, "op_a", 0, 0, 10, 1, kOwnColor, kOwnColor, 0, "Eins"},
    {ControlKind::kScrollBar, "hb_a", 0, 2, 6, 1, kOwnColor, kOwnColor, 1, "", {0, 3, 1, 1, 0}},
    {ControlKind::kCommandButton, "bu_a", 0, 4, 8, 3, 3, kOwnColor, 2, "OK"},
};

TEST(Theme, ColorsTheControlsPartsTheTitleBarAndTheDesktop) {
  struct Part {
    const char* what;
    const char* focused;  // the control that has the focus
    int col, row;         // on the screen
    std::uint8_t fore, back;
  };
  // The form's client area starts at column 10, row 6 (below its title bar).
  const Part kParts[] = {
      {"the desktop", "op_a", 0, 0, 7, 6},
      {"the active title bar", "op_a", 12, 5, 11, 13},
      {"a focused option's caption", "op_a", 14, 6, 2, 4},
      {"a bar's arrow", "op_a", 10, 8, 10, 2},
      {"a bar's track", "op_a", 12, 8, 5, 6},
      {"a bar's thumb", "op_a", 11, 8, 11, 0},
      {"a focused bar's arrow", "hb_a", 15, 8, 12, 5},
      {"a focused bar's thumb", "hb_a", 11, 8, 14, 6},
      {"a focused button's caption", "bu_a", 13, 11, 13, 3},
  };
  for (const Part& part : kParts) {
    SCOPED_TRACE(part.what);
    testing::Desk desk;  // in the theme of its own
    Facility& facility = desk.facility;
    Form form("Form", 10, 5, 30, 10);
    form.title_bar = true;
    form.title = "Titel";
    AddControls(form, kControls);
    facility.Start(form);
    form.SetFocus(form.Find(part.focused));
    facility.Paint();
    const Cell& cell = facility.screen().At(part.col, part.row);
    EXPECT_EQ(cell.fore, part.fore);
    EXPECT_EQ(cell.back, part.back);
  }
}

}  // namespace
}  // namespace tintora
