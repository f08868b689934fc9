/*
 * Draws a push button and turns mouse and key input into clicks. A mouse click takes two events,
 * joined by armed_: the press sets it, and a release inside the button fires. Enter and the space
 * bar fire at once. Both ways end in Click(), which runs on_click through Control::RunHandler.
 */
#include "platform/command_button.h"

#include "platform/utf8.h"

namespace tintora {

CommandButton::CommandButton(std::string name, int left, int top, int width, int height,
                             std::string caption)
    : Control(std::move(name), left, top, width, height), caption_(std::move(caption)) {
  SetForeColor(0);
}

void CommandButton::Paint(Screen& screen, int col, int row, bool focused) const {
  const auto f = ForeColor(), b = BackColor();
  screen.Fill(col, row, width, height, U' ', f, b);
  // The focused button is drawn with a double line, so the focus shows without colors too.
  const char32_t* box = focused ? U"╔╗╚╝═║" : U"┌┐└┘─│";
  // A frame needs a row between its top and bottom lines; a lower button shows only its caption.
  if (height >= 3 && width >= 2) {
    for (int c = col + 1; c < col + width - 1; ++c) {
      screen.Write(c, row, std::u32string(1, box[4]), f, b);
      screen.Write(c, row + height - 1, std::u32string(1, box[4]), f, b);
    }
    for (int r = row + 1; r < row + height - 1; ++r) {
      screen.Write(col, r, std::u32string(1, box[5]), f, b);
      screen.Write(col + width - 1, r, std::u32string(1, box[5]), f, b);
    }
    screen.Write(col, row, std::u32string(1, box[0]), f, b);
    screen.Write(col + width - 1, row, std::u32string(1, box[1]), f, b);
    screen.Write(col, row + height - 1, std::u32string(1, box[2]), f, b);
    screen.Write(col + width - 1, row + height - 1, std::u32string(1, box[3]), f, b);
  }
  std::u32string caption = Utf8ToU32(caption_);
  // Keeps the caption off the two side lines when there is a frame.
  int inner = height >= 3 ? width - 2 : width;
  if (static_cast<int>(caption.size()) > inner) caption.resize(inner);
  // Width 12 and a 5-character caption give (12 - 5) / 2 = 3 blanks on the left and 4 on the
  // right.
  int text_col = col + (width - static_cast<int>(caption.size())) / 2;
  screen.Write(text_col, row + height / 2, caption, focused ? 15 : f, b);
}

void CommandButton::OnMouse(const MouseEvent& event) {
  // The event's position counts from the button's own top left cell.
  bool inside = event.col >= 0 && event.col < width && event.row >= 0 && event.row < height;
  switch (event.action) {
    case MouseAction::kPress:
      armed_ = true;
      break;
    case MouseAction::kRelease:
      if (armed_ && inside) {
        // Cleared before Click(), because an exception from the handler would skip the line after
        // this block.
        armed_ = false;
        Click();
      }
      // A release outside disarms without a click.
      armed_ = false;
      break;
    default:
      break;
  }
}

bool CommandButton::OnKey(const KeyEvent& key) {
  bool plain = !key.alt && !key.ctrl;
  if (plain && (key.key == Key::kEnter || (key.key == Key::kChar && key.ch == U' '))) {
    Click();
    return true;
  }
  // Not used here, as with Alt or Ctrl held; false tells the caller so.
  return false;
}

void CommandButton::Click() { RunHandler(on_click, "Click"); }

}  // namespace tintora
