#include "windows/info_window.h"

#include <string>

#include "forms/close_button.h"
#include "forms/label.h"
#include "forms/layout.h"

namespace tintora {

namespace {

constexpr ControlKind kLabel = ControlKind::kLabel;
constexpr ControlKind kButton = ControlKind::kCommandButton;

// The window's controls, top to bottom.
constexpr ControlRow kControls[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption
    {kLabel, "bz_version", 12, 2, 17, 1, 3, 15, 3, ""},  // set by the Load step
    {kLabel, "Bezeichnung2", 2, 4, 37, 1, 3, 8, 2, "Ändern der Farbeinstellung von Korvan"},
    {kLabel, "Bezeichnung1", 7, 7, 28, 1, 3, 11, 1, "Geschrieben von T. Beispiel"},
    {kLabel, "Bezeichnung4", 10, 9, 22, 1, 3, 0, 4, "tintora@example.org"},
    {kLabel, "Bezeichnung5", 11, 10, 17, 1, 3, 0, 5, "Fido 2:9876/5432"},
    {kButton, "bu_info", 14, 13, 13, 3, 3, kOwnColor, 0, "Okay!"},
};

}  // namespace

InfoWindow::InfoWindow(Facility& facility) : facility_(facility), form_("Info", 19, 3, 41, 17) {
  form_.title = "Info";  // never drawn: the window has no title bar
  form_.SetBackColor(3);
  form_.SetForeColor(3);
  AddControls(form_, kControls);
  version_ = &form_.Get<Label>("bz_version");
  // Esc closes the window as "Okay!" does.
  SetCloseButton(facility_, form_, form_.Get<CommandButton>("bu_info"));
  form_.on_load = [this] { Load(); };
}

void InfoWindow::Show() { facility_.Execute(form_); }

void InfoWindow::Load() {
  version_->SetCaption(std::string(kInfoNamePrefix) + std::string(kVersion));
}

}  // namespace tintora
