/*
 * Stores a click handler that refers to facility and form, which must outlive it.
 */
#include "forms/close_button.h"

namespace tintora {

void SetCloseButton(Facility& facility, Form& form, CommandButton& button) {
  button.on_click = [&facility, &form] { facility.Hide(form); };
  form.SetCancelButton(&button);
}

}  // namespace tintora
