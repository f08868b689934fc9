// A command button: Click by mouse, or by Enter or Space while it has the focus.
#pragma once

#include <functional>
#include <string>

#include "forms/control.h"

namespace tintora {

class CommandButton : public Control {
 public:
  CommandButton(std::string name, int left, int top, int width, int height, std::string caption);

  const std::string& Caption() const { return caption_; }
  // When not 0, a click ends the form's modal Execute with this result (after on_click).
  int modal_result = 0;

  bool Focusable() const override { return true; }
  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;
  // A press arms the button; the release on it clicks.
  void OnMouse(const ControlMouseEvent& event) override;
  bool OnKey(const KeyEvent& key) override;
  void Click();

  std::function<void()> on_click;

 private:
  std::string caption_;
  bool armed_ = false;
};

}  // namespace tintora
