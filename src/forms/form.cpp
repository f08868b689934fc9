#include "forms/form.h"

#include <algorithm>

#include "forms/command_button.h"
#include "forms/facility.h"

namespace tintora {

Form::Form(std::string name, int left, int top, int width, int height)
    : Area(Rect{left, top, width, height}), name_(std::move(name)) {}

// Runs before the members are destroyed, so the host can still use the controls and the menu bar
// during Forget.
Form::~Form() {
  if (host_) host_->Forget(*this);
}

void Form::SetMenuBar(std::unique_ptr<MenuBar> bar) {
  menu_bar_ = std::move(bar);
  // The bar's place is known now: the row below the title bar, across the form.
  if (menu_bar_) menu_bar_->Attach(this, left(), top() + (title_bar ? 1 : 0), width());
}

// Null passes, which lets a caller clear the default or cancel button.
void Form::CheckOwn(const Control* control) const {
  if (control && control->form() != this) throw FormsError(kErrInvalidPropertyValue);
}

void Form::SetDefaultButton(CommandButton* button) {
  CheckOwn(button);
  default_button_ = button;
}

void Form::SetCancelButton(CommandButton* button) {
  CheckOwn(button);
  cancel_button_ = button;
}

void Form::EndModal(int result) {
  if (result == kNoModalResult) throw FormsError(kErrInvalidPropertyValue);
  if (host_) host_->EndModal(*this, result);
}

HandlerTrace* Form::handler_trace() const { return host_ ? &host_->handler_trace() : nullptr; }

bool Form::visible() const { return host_ && host_->IsShown(*this); }

std::vector<Control*> Form::Controls() const {
  std::vector<Control*> list;
  list.reserve(controls_.size());
  for (const auto& control : controls_) list.push_back(control.get());
  return list;
}

Control* Form::Find(std::string_view name) const {
  for (const auto& control : controls_) {
    if (control->name() == name) return control.get();
  }
  return nullptr;
}

// Controls are placed relative to the client area, so the screen cell is converted first. Disabled
// controls are found too.
Control* Form::ControlAt(int col, int row) const {
  int c = col - ClientLeft(), r = row - ClientTop();
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->visible() && (*it)->Contains(c, r)) return it->get();
  }
  return nullptr;
}

std::vector<Control*> Form::TabStops() const {
  std::vector<Control*> stops;
  for (const auto& control : controls_) {
    if (control->Focusable() && control->tab_stop && control->visible() && control->enabled()) {
      stops.push_back(control.get());
    }
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](Control* a, Control* b) { return a->tab_index < b->tab_index; });
  return stops;
}

void Form::SetFocus(Control* control) {
  if (!control || !control->Focusable() || !control->visible() || !control->enabled()) return;
  if (focus_ == control) return;
  // Set before OnFocus runs, so that the control already finds itself focused.
  focus_ = control;
  control->OnFocus();
}

void Form::FocusFirst() {
  std::vector<Control*> stops = TabStops();
  if (!stops.empty()) SetFocus(stops.front());
}

void Form::FocusNext(bool backwards) {
  std::vector<Control*> stops = TabStops();
  if (stops.empty()) return;
  int count = static_cast<int>(stops.size());
  auto it = std::find(stops.begin(), stops.end(), focus_);
  int index;
  if (it != stops.end()) {
    index = static_cast<int>(it - stops.begin()) + (backwards ? -1 : 1);
  } else {
    // The focused control is no tab stop (any more): continue from its tab index.
    int from = focus_ ? focus_->tab_index : -1;
    // With stops at tab indexes 0 and 5 and the focus at 2, index becomes 1: forwards goes to 5,
    // backwards to 0.
    index = 0;
    while (index < count && stops[index]->tab_index <= from) ++index;
    if (backwards) --index;
  }
  // Wraps at both ends: with three stops, -1 gives 2 and 3 gives 0.
  SetFocus(stops[(index % count + count) % count]);
}

void Form::DropFocusIfGone() {
  if (focus_ && (!focus_->visible() || !focus_->enabled())) {
    // Cleared first, because FocusFirst changes nothing when no tab stop is left.
    focus_ = nullptr;
    FocusFirst();
  }
}

}  // namespace tintora
