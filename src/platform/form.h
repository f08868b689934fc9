// A form (window): its place, colors, controls in creation order, focus and menu bar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/errors.h"
#include "platform/menu.h"
#include "platform/screen.h"

namespace tintora {

class Facility;

enum class MousePointer {
  kDefault,  // an inverted block
  kArrow,    // shape 6: the character ← in inverted colors
};

class Form {
 public:
  Form(std::string name, int left, int top, int width, int height);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  int left, top, width, height;  // screen cells
  std::uint8_t ForeColor() const { return fore_; }
  std::uint8_t BackColor() const { return back_; }
  void SetForeColor(int color);
  void SetBackColor(int color);

  // A title bar without control box (file dialogs and message boxes), in screen colors 1 and 2.
  bool title_bar = false;
  std::string title;
  MousePointer mouse_pointer = MousePointer::kDefault;
  std::unique_ptr<MenuBar> menu_bar;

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
  template <class T>
  T& Get(std::string_view name) const {
    T* control = dynamic_cast<T*>(Find(name));
    if (!control) throw FormsError(kErrInvalidPropertyValue, name_ + "." + std::string(name));
    return *control;
  }

  // The client area: below the title bar and the menu bar.
  int ClientLeft() const { return left; }
  int ClientTop() const { return top + (title_bar ? 1 : 0) + (menu_bar ? 1 : 0); }
  bool Contains(int col, int row) const {
    return col >= left && col < left + width && row >= top && row < top + height;
  }
  // The topmost visible control under a screen cell (later controls lie on top), or null.
  Control* ControlAt(int col, int row) const;

  Control* Focused() const { return focus_; }
  // Gives the focus to a control that can take it (runs its OnFocus).
  void SetFocus(Control* control);
  void FocusFirst();               // the first tab stop in tab-index order
  void FocusNext(bool backwards);  // Tab and Shift+Tab
  void DropFocusIfGone();          // after a control became hidden or disabled

  bool loaded = false;
  bool visible = false;
  Facility* facility = nullptr;

 private:
  std::vector<Control*> TabStops() const;
  std::string name_;
  std::uint8_t fore_ = 0;
  std::uint8_t back_ = 7;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
};

}  // namespace tintora
