/*
 * Draws a push button and leads both the mouse and the Enter or Space key to one action, Click. A
 * mouse click spans two events, and armed_ carries the press over to its release.
 */
#include "forms/command_button.h"

#include "base/utf8.h"
#include "forms/form.h"

namespace tintora {

CommandButton::CommandButton(std::string name, int left, int top, int width, int height,
                             std::string caption)
    : Control(std::move(name), left, top, width, height), caption_(std::move(caption)) {}

void CommandButton::Paint(Screen& screen, const Theme& theme, int col, int row,
                          bool focused) const {
  const auto f = ForeColor(), b = BackColor();
  screen.Fill(col, row, width(), height(), U' ', f, b);
  // The focused button is drawn with a double line, so the focus shows without colors too.
  if (height() >= 3) screen.Box(col, row, width(), height(), focused, f, b);
  std::u32string caption = Utf8ToU32(caption_);
  int inner = height() >= 3 ? width() - 2 : width();
  if (static_cast<int>(caption.size()) > inner) caption.resize(inner);
  // An odd spare column goes to the right: width 12 with 5 characters leaves 3 before and 4 after.
  int text_col = col + (width() - static_cast<int>(caption.size())) / 2;
  screen.Write(text_col, row + height() / 2, caption, focused ? theme.button_focus_text : f, b);
}

void CommandButton::OnMouse(const ControlMouseEvent& event) {
  bool inside = event.col >= 0 && event.col < width() && event.row >= 0 && event.row < height();
  switch (event.action) {
    case MouseAction::kPress:
      armed_ = true;
      break;
    case MouseAction::kRelease:
      if (armed_ && inside) {
        // Cleared before Click, so the button is no longer armed while the handler runs.
        armed_ = false;
        Click();
      }
      armed_ = false;
      break;
    default:
      break;
  }
}

bool CommandButton::OnKey(const KeyEvent& key) {
  // Shift is not tested, so Shift+Enter clicks too.
  bool plain = !key.alt && !key.ctrl;
  if (plain && (key.key == Key::kEnter || (key.key == Key::kChar && key.ch == U' '))) {
    Click();
    return true;
  }
  return false;
}

void CommandButton::Click() {
  RunHandler(on_click, "Click");
  // Read after the handler has run, so a handler can still change modal_result and thereby decide
  // whether the form closes.
  if (modal_result != kNoModalResult && form()) form()->EndModal(modal_result);
}

}  // namespace tintora
