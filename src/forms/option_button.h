// An option button: one of a group (all buttons of one form or one frame) is selected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace tintora {

class Frame;

class OptionButton : public Control {
 public:
  // frame: the frame that holds the button, whose buttons are its group; null for the group of
  // the form's buttons outside any frame. One button of a group is selected.
  OptionButton(std::string name, int left, int top, int width, int height, std::string caption,
               const Frame* frame = nullptr);

  const std::string& Caption() const { return caption_; }
  bool Value() const { return value_; }
  // On: when not yet selected, selects it, turns the others of its group off, moves the group's
  // tab stop to it and runs Click inside the call. Off is ignored.
  void SetValue(bool on);
  // The value the button is loaded with: selected and the group's tab stop, without a Click.
  void SetLoadedValue(bool on) {
    value_ = on;
    tab_stop = on;
  }

  bool Focusable() const override { return true; }
  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;
  void OnMouse(const ControlMouseEvent& event) override;
  bool OnKey(const KeyEvent& key) override;
  void OnFocus() override;

  std::function<void()> on_click;
  // The user clicked the button, or pressed Space on it, while it was already selected (Click
  // does not run then, nor does setting Value from code run this).
  std::function<void()> on_chosen_again;

 private:
  std::vector<OptionButton*> Group() const;  // in creation order
  void UserChoose();                         // a click or Space
  std::string caption_;
  std::u32string text_;  // the caption decoded once, as it is painted
  const Frame* frame_;
  bool value_ = false;
  bool focus_chose_ = false;  // the last focus selected the button
};

}  // namespace tintora
