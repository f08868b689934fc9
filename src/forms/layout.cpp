#include "forms/layout.h"

#include <string>

#include "base/errors.h"
#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/option_button.h"
#include "forms/scroll_bar.h"
#include "forms/text_box.h"

namespace tintora {

namespace {

Control& AddControl(Form& form, const ControlRow& row) {
  std::string name(row.name);
  std::string caption(row.caption);
  const int l = row.left, t = row.top, w = row.width, h = row.height;
  switch (row.kind) {
    case ControlKind::kLabel:
      return form.Add<Label>(name, l, t, w, h, caption);
    case ControlKind::kFrame:
      return form.Add<Frame>(name, l, t, w, h, caption);
    case ControlKind::kOptionButton: {
      // Get throws when the form has no frame of that name yet, so a frame's row must come before
      // those of its option buttons.
      const Frame* frame = row.frame.empty() ? nullptr : &form.Get<Frame>(row.frame);
      return form.Add<OptionButton>(name, l, t, w, h, caption, frame);
    }
    case ControlKind::kScrollBar:
      return form.Add<ScrollBar>(name, l, t, w, h, row.bar.min, row.bar.max, row.bar.small_change,
                                 row.bar.large_change, row.bar.value);
    case ControlKind::kCommandButton:
      return form.Add<CommandButton>(name, l, t, w, h, caption);
    case ControlKind::kTextBox:
      return form.Add<TextBox>(name, l, t, w, h, row.border);
    case ControlKind::kListBox:
      return form.Add<ListBox>(name, l, t, w, h, row.border);
  }
  // Reached only when kind holds a value outside the enum.
  throw FormsError(kErrInvalidPropertyValue, name);
}

void SetColor(int color, int form_color, Control& control, void (Area::*set)(int)) {
  // The form's color is copied once, so a later change to the form does not reach the control.
  if (color == kFormColor) color = form_color;
  if (color != kOwnColor) (control.*set)(color);
}

}  // namespace

std::vector<Control*> AddControls(Form& form, std::span<const ControlRow> rows) {
  std::vector<Control*> made;
  made.reserve(rows.size());
  for (const ControlRow& row : rows) {
    Control& control = AddControl(form, row);
    SetColor(row.back, form.BackColor(), control, &Area::SetBackColor);
    SetColor(row.fore, form.ForeColor(), control, &Area::SetForeColor);
    control.tab_index = row.tab_index;
    control.tab_stop = control.Focusable() && row.kind != ControlKind::kOptionButton;
    made.push_back(&control);
  }
  return made;
}

}  // namespace tintora
