// The Help window: fixed lines on how Tintora is used and where it can be obtained.
#pragma once

#include "forms/facility.h"
#include "forms/form.h"

namespace tintora {

class HelpWindow {
 public:
  explicit HelpWindow(Facility& facility);
  HelpWindow(const HelpWindow&) = delete;
  HelpWindow& operator=(const HelpWindow&) = delete;

  Form& form() { return form_; }
  // Shows the window modally: returns when "OK" (or Esc) has hidden it again.
  void Show();

 private:
  Facility& facility_;
  Form form_;
};

}  // namespace tintora
