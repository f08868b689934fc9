// The message box: a modal window with a message, a row of buttons and a title bar.
#pragma once

#include <string>

#include "base/screen.h"
#include "forms/facility.h"

namespace tintora {

// The widest line of a message that the box shows without wrapping it: the screen less the
// box's blank margin on either side.
constexpr int kMessageBoxMargin = 2;
constexpr int kMessageLineWidth = Screen::kCols - 2 * kMessageBoxMargin;

// Button sets and the answers that name the button pressed.
enum MessageBoxButtons : int {
  kOkOnly = 0,            // OK
  kOkCancel = 1,          // OK, Abbrechen
  kAbortRetryIgnore = 2,  // Abbrechen, Wiederholen, Ignorieren
  kYesNoCancel = 3,       // Ja, Nein, Abbrechen
  kYesNo = 4,             // Ja, Nein
  kRetryCancel = 5,       // Wiederholen, Abbrechen
};
enum MessageBoxAnswer : int {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerAbort = 3,
  kAnswerRetry = 4,
  kAnswerIgnore = 5,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

// Shows the message (lines may be separated by CR LF or LF; long ones are wrapped) under the
// title, modal, sized to its content and centered, above the screen's last row. The first
// button has the focus; Enter or Space presses the focused button, Esc the cancelling one (the
// only button of a one-button set). buttons: the set in its low four bits (an unknown set is
// one OK button); higher bits are ignored. Returns the answer of the button pressed.
int MessageBox(Facility& facility, const std::string& message, int buttons,
               const std::string& title);

}  // namespace tintora
