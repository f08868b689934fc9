// The base of every control on a form: place and colors (relative to the form's client area),
// focus, and how handlers are run.
#pragma once

#include <functional>
#include <string>

#include "base/event.h"
#include "base/screen.h"
#include "forms/area.h"
#include "forms/theme.h"

namespace tintora {

class Form;

// A mouse event as a control receives it: col and row relative to the control, and what the
// facility knows of a press.
struct ControlMouseEvent : MouseEvent {
  bool double_click = false;  // it completes a double click on this control
  bool gave_focus = false;    // it gave this control the keyboard focus
};

// The innermost handler that an error left, for the error report; the facility keeps one and
// clears it before each event.
class HandlerTrace {
 public:
  const std::string& FailedWhere() const { return failed_where_; }
  void Reset() { failed_where_.clear(); }
  // Notes the handler an error left, unless an inner one was noted first.
  void Note(const std::string& where) {
    if (failed_where_.empty()) failed_where_ = where;
  }

 private:
  std::string failed_where_;
};

class Control : public Area {
 public:
  Control(std::string name, int left, int top, int width, int height);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  // The form that holds the control (null before it is added); Form::Add sets it.
  Form* form() const { return form_; }
  void set_form(Form* form) { form_ = form; }

  bool visible() const { return visible_; }
  bool enabled() const { return enabled_; }
  // A hidden control is neither drawn nor clicked; a disabled one takes no input. Hiding or
  // disabling the form's focused control moves the focus to the form's first tab stop.
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);

  int tab_index = 0;
  bool tab_stop = false;

  // Whether the control can take the keyboard focus (tab stops decide whether Tab reaches it).
  virtual bool Focusable() const { return false; }
  // Paints at the screen position of the control's top-left cell; parts that the control has no
  // color property for take the theme's colors.
  virtual void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const = 0;
  // Mouse events with col and row relative to the control; drags and releases go to the
  // control that took the press.
  virtual void OnMouse(const ControlMouseEvent& event) { (void)event; }
  // A key while the control has the focus; false lets the form handle it.
  virtual bool OnKey(const KeyEvent& key) {
    (void)key;
    return false;
  }
  // Called when the control receives the focus (by Tab, click or program).
  virtual void OnFocus() {}
  // Where the text caret stands while the control has the focus (relative cells), if it has one.
  virtual bool CaretAt(int& col, int& row) const {
    (void)col;
    (void)row;
    return false;
  }

 protected:
  // Runs an event handler; an error escaping it is reported as raised in this control's event.
  void RunHandler(const std::function<void()>& handler, const char* event);

 private:
  std::string name_;
  Form* form_ = nullptr;
  bool visible_ = true;
  bool enabled_ = true;
};

// Names the form, control and event whose handler an error escaped from in the trace, unless an
// inner handler named itself first. A null trace notes nothing.
class HandlerScope {
 public:
  HandlerScope(HandlerTrace* trace, std::string where);
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  HandlerTrace* trace_;
  std::string where_;
  int exceptions_;
};

}  // namespace tintora
