// The forms facility: the stack of shown forms, the event loops, painting, End and the error
// report.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/screen.h"
#include "forms/double_click.h"
#include "forms/form.h"
#include "forms/theme.h"
#include "terminal/terminal.h"

namespace tintora {

class Facility {
 public:
  // The theme gives the screen color settings at start and the colors of the controls' parts.
  Facility(Terminal& terminal, const Theme& theme);
  ~Facility();
  Facility(const Facility&) = delete;
  Facility& operator=(const Facility&) = delete;

  // Loads and shows the start form, then dispatches events until End; returns the exit code
  // (255 after the error report of an error that no handler took).
  int Run(Form& start);
  // The parts of Run, for tests that drive the loop themselves.
  void Start(Form& start);
  void Turn();  // paint, present, wait for one event and dispatch it

  // Becomes the form's host and runs its Load; nothing when it is the host already.
  void Load(Form& form);
  // Shows the form on top, active, and returns (modeless).
  void Show(Form& form);
  // Shows the form modally: serves events, to this form only, until it ends with a result
  // (Form::EndModal, a button's modal_result) or is hidden. Then hides it and returns the
  // result, kNoModalResult when the form was hidden without one. An error or End that leaves the
  // loop leaves the form shown (a form that is destroyed hides itself). Esc and Enter press the
  // form's cancel and default buttons.
  int Execute(Form& form);
  void Hide(Form& form);
  // Ends the form's modal Execute with the result; nothing when it is not being executed.
  void EndModal(Form& form, int result);
  // A form that it loaded goes away: hides it first when it is shown.
  void Forget(Form& form);
  HandlerTrace& handler_trace() { return handler_trace_; }
  // Ends the program at once: unwinds every loop to Run, which restores the terminal.
  [[noreturn]] void End(int exit_code = 0);

  void SetScreenColor(int setting, int color);  // error 380 outside 0-17 or 0-15
  int ScreenColor(int setting) const;
  const Theme& theme() const { return theme_; }

  Form* ActiveForm() const { return active_; }
  bool IsShown(const Form& form) const;
  const std::vector<Form*>& ZOrder() const { return z_order_; }  // bottom to top
  const Screen& screen() const { return screen_; }

  void Paint();
  void Dispatch(const Event& event);

  struct EndRequest {
    int exit_code;
  };

 private:
  void PaintForm(const Form& form, bool active);
  void PaintMouse();
  void OnKey(const KeyEvent& key);
  void OnMouse(const MouseEvent& event, bool double_click);
  void OnWheel(const MouseEvent& event);
  void BringToFront(Form& form);
  Form* FormAt(int col, int row) const;
  // The error report: the text, then waits for a key; returns the exit code 255.
  int Report(const std::string& text);
  // An error number's report, with where it struck: `where`, or else the handler that ran.
  int ReportError(int number, const std::string& where);

  Terminal& terminal_;
  Screen screen_;
  Theme theme_;
  std::vector<Form*> loaded_;  // the forms whose host it is
  std::vector<Form*> z_order_;
  struct Modal {
    Form* form;
    int result = kNoModalResult;
  };
  std::vector<Modal> modal_stack_;  // the forms being executed, the innermost last
  Form* active_ = nullptr;
  Control* capture_ = nullptr;     // the control that took the last press, until its release
  Control* last_press_ = nullptr;  // the control that took the last press: a double click
                                   // counts only on the control that took the first click
  Form* menu_capture_ = nullptr;   // the form whose menu took the last press
  bool has_mouse_ = false;
  DoubleClick double_click_;
  int mouse_col_ = 0, mouse_row_ = 0;
  HandlerTrace handler_trace_;
};

}  // namespace tintora
