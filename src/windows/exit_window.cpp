#include "windows/exit_window.h"

#include "forms/close_button.h"
#include "forms/command_button.h"
#include "forms/layout.h"

namespace tintora {

namespace {

constexpr ControlKind kLabel = ControlKind::kLabel;
constexpr ControlKind kButton = ControlKind::kCommandButton;

// The window's controls. "Ja" is the default button, "Nein" the cancel button.
constexpr ControlRow kControls[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption
    {kLabel, "Bezeichnung1", 9, 2, 25, 1, 3, 15, 1, "Tintora wirklich beenden?"},
    {kButton, "be_nein", 6, 5, 12, 3, 3, kOwnColor, 0, "Nein"},
    {kButton, "be_ja", 25, 5, 12, 3, 3, kOwnColor, 2, "Ja"},
};

}  // namespace

ExitWindow::ExitWindow(Facility& facility) : facility_(facility), form_("Tintorae", 16, 6, 43, 10) {
  form_.title = "Ende";  // never drawn: the window has no title bar
  form_.SetBackColor(3);
  form_.SetForeColor(15);
  AddControls(form_, kControls);
  no_ = &form_.Get<CommandButton>("be_nein");
  CommandButton& yes = form_.Get<CommandButton>("be_ja");
  // "Nein" and Esc hide the window; the program goes on. A button always has the focus here,
  // so Enter presses the focused one.
  SetCloseButton(facility_, form_, *no_);
  form_.SetDefaultButton(&yes);
  yes.on_click = [this] { Yes(); };
}

void ExitWindow::Show() {
  form_.SetFocus(no_);
  facility_.Show(form_);
}

void ExitWindow::Yes() {
  facility_.Hide(form_);
  facility_.End(0);
}

}  // namespace tintora
