/*
 * Turns layout rows into controls on a form and makes one button, looked up by name, close it, so
 * that button must already have been added.
 */
#include "windows/control_table.h"

#include <string>

#include "forms/label.h"

namespace tintora {

void AddControls(Form& form, std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) {
    Control* control = nullptr;
    if (row.kind == ControlKind::kLabel) {
      control = &form.Add<Label>(std::string(row.name), row.left, row.top, row.width, row.height,
                                 std::string(row.caption));
    } else {
      control = &form.Add<CommandButton>(std::string(row.name), row.left, row.top, row.width,
                                         row.height, std::string(row.caption));
      control->tab_stop = true;
    }
    // Only -1 skips the setter; 0 is passed on as a color like any other.
    if (row.back != kDefaultColor) control->SetBackColor(row.back);
    if (row.fore != kDefaultColor) control->SetForeColor(row.fore);
    control->tab_index = row.tab_index;
  }
}

CommandButton& SetCloseButton(Facility& facility, Form& form, std::string_view name) {
  CommandButton& button = form.Get<CommandButton>(std::string(name));
  // Replaces any earlier click handler; facility and form are captured by reference and must
  // outlive every click.
  button.on_click = [&facility, &form] { facility.Hide(form); };
  form.SetCancelButton(&button);
  return button;
}

}  // namespace tintora
