// The exit confirmation: where the user ends the program ("Ja", exit code 0); otherwise only the
// facility's error report ends it.
#pragma once

#include "forms/command_button.h"
#include "forms/facility.h"
#include "forms/form.h"

namespace tintora {

class ExitWindow {
 public:
  explicit ExitWindow(Facility& facility);
  ExitWindow(const ExitWindow&) = delete;
  ExitWindow& operator=(const ExitWindow&) = delete;

  Form& form() { return form_; }
  // Shows the window without blocking the main window and returns at once; "Nein" has the
  // focus, so that a stray Enter never ends the program.
  void Show();

 private:
  void Yes();  // hides the window, then ends the program with exit code 0

  Facility& facility_;
  Form form_;
  CommandButton* no_ = nullptr;  // be_nein
};

}  // namespace tintora
