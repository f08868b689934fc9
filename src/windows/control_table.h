// Building the small windows' controls from their layout tables.
#pragma once

#include <span>
#include <string_view>

#include "forms/command_button.h"
#include "forms/facility.h"
#include "forms/form.h"

namespace tintora {

enum class ControlKind { kLabel, kCommandButton };

// A color column that the table leaves empty: the control keeps the facility's default.
inline constexpr int kDefaultColor = -1;

// One control as a window's layout table gives it; places are relative to the window.
struct ControlRow {
  ControlKind kind;
  std::string_view name;
  int left, top, width, height;
  int back, fore;
  int tab_index;
  std::string_view caption;
};

// Adds the controls to the form in table order. Command buttons are tab stops; labels never
// take the focus.
void AddControls(Form& form, std::span<const ControlRow> rows);

// Makes the form's command button `name` hide the form, when clicked as for Esc (it becomes
// the form's cancel button). Returns the button.
CommandButton& SetCloseButton(Facility& facility, Form& form, std::string_view name);

}  // namespace tintora
