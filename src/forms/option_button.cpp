/*
 * Keeps one button selected among those that share a form and a frame pointer. Group collects
 * these from the form's controls at each call, so no membership list has to be kept up to date.
 * Clicks, Space and focus select through SetValue, which clears the group, selects this button and
 * then runs Click. Arrow keys only move the focus, and OnFocus does the selecting.
 */
#include "forms/option_button.h"

#include <algorithm>

#include "base/utf8.h"
#include "forms/form.h"

namespace tintora {

OptionButton::OptionButton(std::string name, int left, int top, int width, int height,
                           std::string caption, const Frame* frame)
    : Control(std::move(name), left, top, width, height),
      caption_(std::move(caption)),
      text_(Utf8ToU32(caption_)),
      frame_(frame) {}

std::vector<OptionButton*> OptionButton::Group() const {
  std::vector<OptionButton*> group;
  if (!form()) return group;
  for (Control* control : form()->Controls()) {
    auto* option = dynamic_cast<OptionButton*>(control);
    // Buttons outside any frame all hold null here, so they form one group.
    if (option && option->frame_ == frame_) group.push_back(option);
  }
  return group;
}

void OptionButton::SetValue(bool on) {
  if (!on || value_) return;
  // Group includes this button too, so its own value and tab stop are set after the loop. Click
  // comes last and finds the group settled.
  for (OptionButton* other : Group()) {
    other->value_ = false;
    other->tab_stop = false;
  }
  value_ = true;
  tab_stop = true;
  RunHandler(on_click, "Click");
}

void OptionButton::Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const {
  const auto f = ForeColor(), b = BackColor();
  screen.Fill(col, row, width(), height(), U' ', f, b);
  const std::u32string_view marker = value_ ? U"(•) " : U"( ) ";
  const std::size_t room = static_cast<std::size_t>(std::max(width(), 0));
  screen.Write(col, row, marker.substr(0, room), f, b);
  if (room <= marker.size()) return;
  // The caption shows the focus, so that the marker keeps the group's selection.
  const ColorPair look = focused ? theme.option_focus : ColorPair{f, b};
  screen.Write(col + static_cast<int>(marker.size()), row,
               std::u32string_view(text_).substr(0, room - marker.size()), look.fore, look.back);
}

void OptionButton::UserChoose() {
  if (value_) {
    RunHandler(on_chosen_again, "Click");
  } else {
    SetValue(true);
  }
}

void OptionButton::OnMouse(const ControlMouseEvent& event) {
  if (event.action != MouseAction::kPress) return;
  // The press that gave the focus has chosen the button already, unless it was chosen before.
  if (event.gave_focus && focus_chose_) return;
  UserChoose();
}

bool OptionButton::OnKey(const KeyEvent& key) {
  if (key.key == Key::kChar && key.ch == U' ' && !key.alt && !key.ctrl) {
    UserChoose();
    return true;
  }
  int step = 0;
  if (key.key == Key::kUp || key.key == Key::kLeft) step = -1;
  if (key.key == Key::kDown || key.key == Key::kRight) step = 1;
  if (step == 0 || key.alt || key.ctrl) return false;
  std::vector<OptionButton*> group = Group();
  std::vector<OptionButton*> usable;
  for (OptionButton* option : group) {
    if (option->visible() && option->enabled()) usable.push_back(option);
  }
  auto it = std::find(usable.begin(), usable.end(), this);
  // A lone usable button still takes the arrow key. Past this point the group is not empty, so
  // form() is not null below.
  if (it == usable.end() || usable.size() < 2) return true;
  int index = static_cast<int>(it - usable.begin());
  int count = static_cast<int>(usable.size());
  // Adding count avoids a negative index: up from 0 of 3 gives (0 - 1 + 3) % 3 = 2, the last
  // button.
  OptionButton* next = usable[(index + step + count) % count];
  form()->SetFocus(next);  // focus selects the button (OnFocus)
  return true;
}

void OptionButton::OnFocus() {
  // Noted before SetValue changes value_. OnMouse uses it to tell a button this focus selected,
  // whose Click has run, from one selected earlier, which gets on_chosen_again.
  focus_chose_ = !value_;
  SetValue(true);
}

}  // namespace tintora
