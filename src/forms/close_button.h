// The button that closes a small window: a click hides the window, and Esc presses it.
#pragma once

#include "forms/command_button.h"
#include "forms/facility.h"
#include "forms/form.h"

namespace tintora {

// Makes the button hide the form when clicked, and the form's cancel button.
void SetCloseButton(Facility& facility, Form& form, CommandButton& button);

}  // namespace tintora
