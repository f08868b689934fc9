/*
 * Runs the event loop of a text-mode forms system. Turn paints the forms from bottom to top, waits
 * for one event and hands it to Dispatch, which sends keys to the active form and mouse events by
 * position or to whatever took the last press. Execute runs the same Turn in a nested loop, so a
 * handler can open a modal form and wait for its result; the modal stack then limits presses and
 * the wheel to the innermost form. Errors and End travel as exceptions through these loops to Run.
 * Forms are held by plain pointer and not owned.
 */
#include "forms/facility.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/utf8.h"
#include "forms/command_button.h"

namespace tintora {

namespace {

// A wait that brings no event just ends the turn, and the calling loop paints and waits again.
constexpr std::chrono::milliseconds kIdleWait{60000};

// A mouse event with col and row relative to the control, as controls take it.
ControlMouseEvent ForControl(const MouseEvent& event, const Form& form, const Control& control) {
  // With the client area at column 10 and the control at 5, screen column 18 becomes 3. A drag
  // that leaves the control can give negative or too large values.
  ControlMouseEvent local{event};
  local.col -= form.ClientLeft() + control.left();
  local.row -= form.ClientTop() + control.top();
  return local;
}

}  // namespace

Facility::Facility(Terminal& terminal, const Theme& theme) : terminal_(terminal), theme_(theme) {}

Facility::~Facility() {
  for (Form* form : loaded_) form->set_host(nullptr);  // forms that outlive the facility
}

int Facility::Run(Form& start) {
  try {
    Start(start);
    // The loop has no exit of its own: Run returns only through one of the catch clauses below.
    for (;;) Turn();
  } catch (const EndRequest& end) {
    terminal_.Restore();
    return end.exit_code;
  } catch (const FormsError& error) {
    return ReportError(error.number(), error.where());
  } catch (const FileError& error) {
    return ReportError(error.number(), error.path());
  } catch (const std::bad_alloc&) {
    // This type derives from std::exception, so its clause has to stand before the general one.
    return Report("Fehler 7: " + ErrorText(kErrOutOfMemory));
  } catch (const std::exception& error) {
    std::string where = handler_trace_.FailedWhere();
    return Report(std::string("Interner Fehler: ") + error.what() +
                  (where.empty() ? "" : "\nin " + where));
  }
}

int Facility::ReportError(int number, const std::string& where) {
  const std::string place = where.empty() ? handler_trace_.FailedWhere() : where;
  return Report("Fehler " + std::to_string(number) + ": " + ErrorText(number) +
                (place.empty() ? "" : "\nin " + place));
}

int Facility::Report(const std::string& text) {
  terminal_.Restore();
  terminal_.ReportAndWait(text + "\nBeliebige Taste zum Fortfahren drücken");
  return 255;
}

void Facility::Start(Form& start) { Show(start); }

void Facility::Turn() {
  // While more input waits, painting is skipped, so a burst of events is handled first and only
  // its outcome is drawn.
  if (!terminal_.InputWaiting()) {
    Paint();
    terminal_.Present(screen_);
  }
  std::optional<Event> event = terminal_.Next(kIdleWait);
  if (!event) return;
  // A handler may have caught an error that an inner handler already noted; without the reset a
  // later report would name that old place.
  handler_trace_.Reset();
  Dispatch(*event);
}

void Facility::Load(Form& form) {
  if (form.host() == this) return;
  if (form.host()) form.host()->Forget(form);
  // Host and list are set before on_load runs, so a Load or Show of the same form from inside it
  // does not run on_load again.
  form.set_host(this);
  loaded_.push_back(&form);
  if (form.on_load) {
    HandlerScope scope(&handler_trace_, form.name() + " Load");
    form.on_load();
  }
}

bool Facility::IsShown(const Form& form) const {
  return std::find(z_order_.begin(), z_order_.end(), &form) != z_order_.end();
}

void Facility::BringToFront(Form& form) {
  // Removing the form first keeps it in the list only once.
  std::erase(z_order_, &form);
  z_order_.push_back(&form);
}

void Facility::Show(Form& form) {
  Load(form);
  // Read before BringToFront, which makes IsShown true. A form shown again, or one whose on_load
  // set a focus, keeps its focus.
  const bool first = !IsShown(form);
  BringToFront(form);
  active_ = &form;
  if (first && !form.Focused()) form.FocusFirst();
}

int Facility::Execute(Form& form) {
  // On the stack before the form's Load, which may end it already.
  const size_t level = modal_stack_.size();
  // The entry is later reached by its index, because a nested Execute can grow the vector and move
  // its elements.
  modal_stack_.push_back({&form});
  struct Pop {
    std::vector<Modal>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{modal_stack_};
  Show(form);
  // The press that opened this form may still be held down; its drag and release must not reach a
  // control or menu behind the modal form.
  capture_ = nullptr;
  menu_capture_ = nullptr;
  while (IsShown(form) && modal_stack_[level].result == kNoModalResult) Turn();
  // A result set during Load skips the loop, so the form is hidden again without a turn of its
  // own.
  if (IsShown(form)) Hide(form);
  return modal_stack_[level].result;
}

void Facility::EndModal(Form& form, int result) {
  // The search starts at the innermost entry. An outer form can get its result while an inner one
  // runs, but its Execute returns only after the inner loop has ended.
  for (auto it = modal_stack_.rbegin(); it != modal_stack_.rend(); ++it) {
    if (it->form == &form) {
      it->result = result;
      return;
    }
  }
}

void Facility::Hide(Form& form) {
  if (form.menu_bar()) form.menu_bar()->Close();
  std::erase(z_order_, &form);
  // These pointers are dropped so that a later release or press does not use a control of a form
  // that is hidden or perhaps destroyed.
  if (capture_ && capture_->form() == &form) capture_ = nullptr;
  if (last_press_ && last_press_->form() == &form) last_press_ = nullptr;
  if (menu_capture_ == &form) menu_capture_ = nullptr;
  if (active_ == &form) {
    active_ = nullptr;
    // The innermost modal form still shown comes before the topmost form, since it is the one that
    // takes presses. If A executes B and B executes C, hiding C makes B active.
    for (auto it = modal_stack_.rbegin(); it != modal_stack_.rend(); ++it) {
      if (IsShown(*it->form)) {
        active_ = it->form;
        break;
      }
    }
    if (!active_ && !z_order_.empty()) active_ = z_order_.back();
  }
}

void Facility::Forget(Form& form) {
  if (IsShown(form)) Hide(form);
  std::erase(loaded_, &form);
  // Without a host, the next Load runs on_load again.
  form.set_host(nullptr);
}

// EndRequest does not derive from std::exception, so a handler that catches std::exception lets it
// pass.
void Facility::End(int exit_code) { throw EndRequest{exit_code}; }

void Facility::SetScreenColor(int setting, int color) {
  // The check comes before the cast to eight bits, which would turn 256 into 0.
  if (setting < 0 || setting >= kScreenColorCount || !IsColorNumber(color)) {
    throw FormsError(kErrInvalidPropertyValue);
  }
  theme_.screen_colors[setting] = static_cast<std::uint8_t>(color);
}

int Facility::ScreenColor(int setting) const {
  if (setting < 0 || setting >= kScreenColorCount) throw FormsError(kErrInvalidPropertyValue);
  return theme_.screen_colors[setting];
}

void Facility::Paint() {
  // The desktop, under every form; not painted where the bottom form covers the whole screen.
  const Form* bottom = z_order_.empty() ? nullptr : z_order_.front();
  // Two opposite corners are enough, since a form is a rectangle.
  if (bottom != nullptr && bottom->Contains(0, 0) &&
      bottom->Contains(Screen::kCols - 1, Screen::kRows - 1)) {
    screen_.HideCaret();
  } else {
    screen_.Clear(theme_.screen_colors[kColorDesktop]);
  }
  for (Form* form : z_order_) PaintForm(*form, form == active_);
  if (active_) {
    Control* focus = active_->Focused();
    int col = 0, row = 0;
    if (focus && focus->visible() && focus->CaretAt(col, row)) {
      screen_.caret_visible = true;
      screen_.caret_col = active_->ClientLeft() + focus->left() + col;
      screen_.caret_row = active_->ClientTop() + focus->top() + row;
    }
  }
  // Comes last because it changes the colors of a cell that must already have its final content.
  PaintMouse();
}

void Facility::PaintForm(const Form& form, bool active) {
  screen_.Fill(form.left(), form.top(), form.width(), form.height(), U' ', form.ForeColor(),
               form.BackColor());
  int row = form.top();
  if (form.title_bar) {
    std::uint8_t back = active ? theme_.screen_colors[kColorActiveTitleBack]
                               : theme_.screen_colors[kColorInactiveTitleBack];
    std::uint8_t text = active ? theme_.screen_colors[kColorActiveTitleText]
                               : theme_.screen_colors[kColorInactiveTitleText];
    screen_.Fill(form.left(), row, form.width(), 1, U' ', text, back);
    std::u32string title = Utf8ToU32(form.title);
    // Cutting to the width keeps the centering offset from going negative. Lengths count code
    // points, not bytes: "Öffnen" has 6, so in a width of 20 it starts at offset 7.
    if (static_cast<int>(title.size()) > form.width()) title.resize(form.width());
    screen_.Write(form.left() + (form.width() - static_cast<int>(title.size())) / 2, row, title,
                  text, back);
    ++row;
  }
  Control* focus = active ? form.Focused() : nullptr;
  for (Control* control : form.Controls()) {
    if (!control->visible()) continue;
    control->Paint(screen_, theme_, form.ClientLeft() + control->left(),
                   form.ClientTop() + control->top(), control == focus);
  }
  // The menu is painted after the controls, so an open one covers them.
  if (form.menu_bar()) {
    MenuColors colors{theme_.screen_colors[kColorMenuBack], theme_.screen_colors[kColorMenuText],
                      theme_.screen_colors[kColorMenuHighlightBack],
                      theme_.screen_colors[kColorMenuHighlightText],
                      theme_.screen_colors[kColorMenuAccessLetter]};
    form.menu_bar()->Paint(screen_, colors);
  }
}

Form* Facility::FormAt(int col, int row) const {
  for (auto it = z_order_.rbegin(); it != z_order_.rend(); ++it) {
    if ((*it)->Contains(col, row)) return *it;
  }
  return nullptr;
}

void Facility::PaintMouse() {
  if (!has_mouse_ || !Screen::Contains(mouse_col_, mouse_row_)) return;
  Cell& cell = screen_.At(mouse_col_, mouse_row_);
  Form* form = FormAt(mouse_col_, mouse_row_);
  if (form && form->mouse_pointer == MousePointer::kArrow) cell.ch = U'←';
  // Flips the three low bits and leaves the fourth: 7 becomes 0, 1 becomes 6 and 15 becomes 8.
  cell.fore ^= 7;
  cell.back ^= 7;
}

void Facility::Dispatch(const Event& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    OnKey(*key);
  } else if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
    // Completes sees each press, even one that OnMouse then drops, so the press before is the real
    // one.
    OnMouse(*mouse, double_click_.Completes(*mouse, terminal_.Now()));
  }
  // A resize needs nothing here: the next turn paints the whole screen anew.
}

void Facility::OnKey(const KeyEvent& key) {
  Form* form = active_;
  if (!form) return;
  if (form->menu_bar() && form->menu_bar()->OnKey(key)) return;
  if (form->on_key && form->on_key(key)) return;
  // on_key may have hidden the form and still returned false; the key then goes no further.
  if (!form->visible()) return;
  Control* focus = form->Focused();
  // A control that handles Enter or Esc itself keeps the default or cancel button from being
  // pressed as well.
  if (focus && focus->OnKey(key)) return;
  if (key.alt || key.ctrl) return;
  auto press = [](CommandButton* button) {
    if (button && button->visible() && button->enabled()) button->Click();
  };
  switch (key.key) {
    case Key::kTab:
      form->FocusNext(key.shift);
      break;
    case Key::kEnter:
      press(form->DefaultButton());
      break;
    case Key::kEsc:
      press(form->CancelButton());
      break;
    default:
      break;
  }
}

void Facility::OnMouse(const MouseEvent& event, bool double_click) {
  has_mouse_ = true;
  mouse_col_ = event.col;
  mouse_row_ = event.row;
  if (event.action == MouseAction::kMove) return;
  // Handled before the capture branch, so the wheel reaches the control under the pointer even
  // during a drag and leaves the capture alone.
  if (event.action == MouseAction::kWheelUp || event.action == MouseAction::kWheelDown) {
    OnWheel(event);
    return;
  }
  if (event.action != MouseAction::kPress) {
    if (menu_capture_) {
      Form* form = menu_capture_;
      if (event.action == MouseAction::kRelease) menu_capture_ = nullptr;
      if (form->visible() && form->menu_bar()) form->menu_bar()->OnMouse(event);
      return;
    }
    if (Control* control = capture_) {
      // Cleared before the call, because the control's handler may run a nested loop or hide the
      // form; nothing is touched after it.
      if (event.action == MouseAction::kRelease) capture_ = nullptr;
      Form* form = control->form();
      if (!form || !form->visible()) return;
      control->OnMouse(ForControl(event, *form, *control));
    }
    return;
  }
  capture_ = nullptr;
  menu_capture_ = nullptr;
  // Taken out at once, so a press that lands on the desktop, a menu or a disabled control also
  // breaks the pair.
  Control* const pressed_before = std::exchange(last_press_, nullptr);
  Form* form = FormAt(event.col, event.row);
  if (!modal_stack_.empty() && form != modal_stack_.back().form) {
    return;  // a modal form takes all input
  }
  if (!form) return;
  if (active_ && active_ != form && active_->menu_bar()) active_->menu_bar()->Close();
  if (form != active_ || z_order_.back() != form) {
    active_ = form;
    BringToFront(*form);
  }
  if (form->menu_bar() && form->menu_bar()->OnMouse(event)) {
    menu_capture_ = form;
    return;
  }
  Control* control = form->ControlAt(event.col, event.row);
  if (!control || !control->enabled()) return;
  const bool had_focus = form->Focused() == control;
  if (control->Focusable()) form->SetFocus(control);
  // Moving the focus can run code that hides the control or the form, so both are checked again.
  if (!control->visible() || !form->visible()) return;
  // Set before the control is called, so that a Hide or Execute inside its handler can clear them.
  capture_ = control;
  last_press_ = control;
  ControlMouseEvent local = ForControl(event, *form, *control);
  local.gave_focus = !had_focus && form->Focused() == control;
  // If the first click closed a window, the second may hit another control in the same cell; that
  // one gets a plain press.
  local.double_click = double_click && pressed_before == control;
  control->OnMouse(local);
}

void Facility::OnWheel(const MouseEvent& event) {
  // The wheel goes to the control under the pointer, in the form that takes input, and changes
  // neither focus nor the active form; an open menu lets it pass.
  Form* form = FormAt(event.col, event.row);
  // While a modal form runs, the wheel over another form does nothing.
  if (!form || (!modal_stack_.empty() && form != modal_stack_.back().form)) return;
  if (form->menu_bar() && form->menu_bar()->IsOpen()) return;
  Control* control = form->ControlAt(event.col, event.row);
  if (!control || !control->enabled()) return;
  control->OnMouse(ForControl(event, *form, *control));
}

}  // namespace tintora
