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

class CommandButton;
class Facility;

// The last screen row that every terminal shows (a 24-row one does not show row 24): dialogs
// keep above it.
inline constexpr int kLastShownRow = Screen::kRows - 2;

// The result of a modal Execute that no button or call ended with a value (the form was hidden).
inline constexpr int kNoModalResult = 0;

enum class MousePointer {
  kDefault,  // an inverted block
  kArrow,    // shape 6: the character ← in inverted colors
};

class Form : public Area {
 public:
  Form(std::string name, int left, int top, int width, int height);
  // A form that goes leaves the facility that loaded it (and its shown forms) first.
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  // A title bar without control box (file dialogs and message boxes), in screen colors 1 and 2.
  bool title_bar = false;
  std::string title;
  MousePointer mouse_pointer = MousePointer::kDefault;
  // The menu bar, in the row below the title bar; null when the form has none. SetMenuBar gives
  // the bar its place, so title_bar is set before it.
  MenuBar* menu_bar() const { return menu_bar_.get(); }
  void SetMenuBar(std::unique_ptr<MenuBar> bar);

  // The button that Enter clicks when the focused control does not take the key, and the one
  // that Esc clicks; either may be null. Both must be buttons of this form.
  CommandButton* DefaultButton() const { return default_button_; }
  CommandButton* CancelButton() const { return cancel_button_; }
  void SetDefaultButton(CommandButton* button);
  void SetCancelButton(CommandButton* button);

  // Ends the form's modal Execute, which hides the form and returns the result (not
  // kNoModalResult) from it; nothing while the form is not being executed.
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
  void FocusFirst();               // the first tab stop in tab-index order
  void FocusNext(bool backwards);  // Tab and Shift+Tab
  // Moves the focus on when it stands on a control that is hidden or disabled now (a
  // control's SetVisible and SetEnabled call it).
  void DropFocusIfGone();

  // The facility that loaded the form, or null; the facility sets it when it loads the form
  // and clears it when it forgets it.
  Facility* host() const { return host_; }
  void set_host(Facility* host) { host_ = host; }
  // Where the handlers of its controls note an error that left them; null while no facility
  // has loaded the form.
  HandlerTrace* handler_trace() const;
  bool visible() const;  // shown (perhaps covered by other forms)

 private:
  std::vector<Control*> TabStops() const;
  void CheckOwn(const Control* control) const;
  std::string name_;
  std::unique_ptr<MenuBar> menu_bar_;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  CommandButton* default_button_ = nullptr;
  CommandButton* cancel_button_ = nullptr;
  Facility* host_ = nullptr;
};

}  // namespace tintora
