// A form (window): its place and colors in screen cells, controls in creation order, focus and
// menu bar.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/screen.h"
#include "forms/area.h"
#include "forms/control.h"
#include "forms/menu.h"

namespace tintora {

class Facility;
class Form;

// What loads and shows forms, and keeps the handler trace for their handlers.
class FormHost {
 public:
  virtual void Hide(Form& form) = 0;
  // Told when a form that it loaded goes away; hides it first when it is shown.
  virtual void Forget(Form& form) = 0;
  virtual HandlerTrace& handler_trace() = 0;

 protected:
  ~FormHost() = default;
};

// The last screen row that every terminal shows (a 24-row one does not show row 24): dialogs
// keep above it.
inline constexpr int kLastShownRow = Screen::kRows - 2;

// The result of a modal Execute that no button or call ended with a value (the form was hidden).
inline constexpr int kNoModalResult = 0;

enum class MousePointer {
  kDefault,  // an inverted block
  kArrow,    // shape 6: the character ← in inverted colors
};

class Form : public Area, public ControlParent {
 public:
  Form(std::string name, int left, int top, int width, int height);
  // A form that goes leaves the facility that loaded it (and its shown forms) first.
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const override { return name_; }

  // A title bar without control box (file dialogs and message boxes), in screen colors 1 and 2.
  bool title_bar = false;
  std::string title;
  MousePointer mouse_pointer = MousePointer::kDefault;
  // The menu bar, in the row below the title bar; null when the form has none. SetMenuBar gives
  // the bar its place, so title_bar is set before it.
  MenuBar* menu_bar() const { return menu_bar_.get(); }
  void SetMenuBar(std::unique_ptr<MenuBar> bar);

  // The button that Enter presses when the focused control does not take the key, and the one
  // that Esc presses; either may be null. Both must be controls of this form.
  // Either is pressed through Control::Press (a command button clicks).
  Control* DefaultButton() const { return default_button_; }
  Control* CancelButton() const { return cancel_button_; }
  void SetDefaultButton(Control* button);
  void SetCancelButton(Control* button);

  // Ends the form's modal Execute, which hides the form and returns the result (not
  // kNoModalResult) from it.
  void EndModal(int result);

  std::function<void()> on_load;
  // Sees every key first while the form is active; true when it took the key.
  std::function<bool(const KeyEvent&)> on_key;

  // Adds a control on top of those added before; the form owns it.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *control;
    ref.set_form(this);
    controls_.push_back(std::move(control));
    return ref;
  }
  std::vector<Control*> Controls() const;
  Control* Find(std::string_view name) const;
  // The control of that name and kind; error 380 naming it when there is none.
  template <class T>
  const T& Get(std::string_view name) const {
    const T* control = dynamic_cast<const T*>(Find(name));
    if (!control) throw FormsError(kErrInvalidPropertyValue, name_ + "." + std::string(name));
    return *control;
  }
  template <class T>
  T& Get(std::string_view name) {
    return const_cast<T&>(static_cast<const Form&>(*this).Get<T>(name));
  }

  // The client area: below the title bar and the menu bar.
  int ClientLeft() const { return left(); }
  int ClientTop() const { return top() + (title_bar ? 1 : 0) + (menu_bar_ ? 1 : 0); }
  // The topmost visible control under a screen cell (later controls lie on top), or null.
  Control* ControlAt(int col, int row) const;

  Control* Focused() const { return focus_; }
  // Gives the focus to a control that can take it (runs its OnFocus).
  void SetFocus(Control* control);
  void FocusFirst();                // the first tab stop in tab-index order
  void FocusNext(bool backwards);   // Tab and Shift+Tab
  void DropFocusIfGone() override;  // a control's SetVisible and SetEnabled call it
  HandlerTrace* handler_trace() const override { return host_ ? &host_->handler_trace() : nullptr; }

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }  // shown (perhaps covered by other forms)

 private:
  friend class Facility;
  std::vector<Control*> TabStops() const;
  void CheckOwn(const Control* control) const;
  std::string name_;
  std::unique_ptr<MenuBar> menu_bar_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  Control* default_button_ = nullptr;
  Control* cancel_button_ = nullptr;
  int modal_result_ = kNoModalResult;
  // Kept by the facility.
  bool loaded_ = false;
  bool visible_ = false;
  FormHost* host_ = nullptr;
};

inline Form* Control::form() const { return static_cast<Form*>(parent_); }
inline void Control::set_form(Form* form) { parent_ = form; }

}  // namespace tintora
