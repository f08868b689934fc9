// Forms built from layout tables: one row a control, added to the form in the table's order.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "forms/form.h"

namespace tintora {

enum class ControlKind {
  kLabel,
  kFrame,
  kOptionButton,
  kScrollBar,
  kCommandButton,
  kTextBox,
  kListBox,
};

// Color columns that a table leaves open.
inline constexpr int kOwnColor = -1;   // the control keeps its own
inline constexpr int kFormColor = -2;  // the form's, as it stands when the controls are added

// A scroll bar's range, its steps and its first value.
struct BarValues {
  int min = 0, max = 0, small_change = 1, large_change = 1, value = 0;
};

// One control as a layout table gives it; its place is relative to the form's client area.
struct ControlRow {
  ControlKind kind;
  std::string_view name;  // fixed: handlers and tests find the control by it
  int left, top, width, height;
  int back = kOwnColor, fore = kOwnColor;
  int tab_index = 0;
  std::string_view caption = {};  // labels, frames, option and command buttons
  BarValues bar = {};             // scroll bars
  bool border = false;            // text and list boxes
  std::string_view frame = {};    // option buttons: the frame whose group they join, added before
};

// Adds the controls to the form in table order, later ones on top of earlier ones. A control
// that can take the focus is a tab stop, but for option buttons: the selected one of a group is
// its tab stop (OptionButton::SetLoadedValue). Gives back the controls made, in table order, so
// that a form's code need not search for what it has just made.
std::vector<Control*> AddControls(Form& form, std::span<const ControlRow> rows);

}  // namespace tintora
