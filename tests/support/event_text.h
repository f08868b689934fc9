// Events as text for tests, so that a mismatch shows what came out ("Ctrl+Shift+Up",
// "Char U+0078", "mouse press 3,4").
#pragma once

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "base/event.h"

namespace tintora::testing {

// A key's name. A switch, not a table in the enum's order: a key added or moved cannot take
// another's name, and one left out does not build.
inline const char* Name(Key key) {
  switch (key) {
    case Key::kChar:
      return "Char";
    case Key::kEnter:
      return "Enter";
    case Key::kEsc:
      return "Esc";
    case Key::kTab:
      return "Tab";
    case Key::kBackspace:
      return "Backspace";
    case Key::kDelete:
      return "Delete";
    case Key::kInsert:
      return "Insert";
    case Key::kHome:
      return "Home";
    case Key::kEnd:
      return "End";
    case Key::kPgUp:
      return "PgUp";
    case Key::kPgDn:
      return "PgDn";
    case Key::kUp:
      return "Up";
    case Key::kDown:
      return "Down";
    case Key::kLeft:
      return "Left";
    case Key::kRight:
      return "Right";
    case Key::kF1:
      return "F1";
    case Key::kF2:
      return "F2";
    case Key::kF3:
      return "F3";
    case Key::kF4:
      return "F4";
    case Key::kF5:
      return "F5";
    case Key::kF6:
      return "F6";
    case Key::kF7:
      return "F7";
    case Key::kF8:
      return "F8";
    case Key::kF9:
      return "F9";
    case Key::kF10:
      return "F10";
    case Key::kF11:
      return "F11";
    case Key::kF12:
      return "F12";
  }
  return "?";
}

inline const char* Name(MouseAction action) {
  switch (action) {
    case MouseAction::kPress:
      return "press";
    case MouseAction::kRelease:
      return "release";
    case MouseAction::kDrag:
      return "drag";
    case MouseAction::kMove:
      return "move";
    case MouseAction::kWheelUp:
      return "wheel up";
    case MouseAction::kWheelDown:
      return "wheel down";
  }
  return "?";
}

// Events as text, so that a mismatch shows what came out.
inline std::string Show(const Event& event) {
  char buffer[96];
  if (const auto* k = std::get_if<KeyEvent>(&event)) {
    std::snprintf(buffer, sizeof buffer, "%s%s%s%s", k->ctrl ? "Ctrl+" : "", k->alt ? "Alt+" : "",
                  k->shift ? "Shift+" : "", Name(k->key));
    std::string text = buffer;
    if (k->key == Key::kChar || k->ch != 0) {
      std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(k->ch));
      text += buffer;
    }
    return text;
  }
  if (const auto* m = std::get_if<MouseEvent>(&event)) {
    std::snprintf(buffer, sizeof buffer, "mouse %s %d,%d", Name(m->action), m->col, m->row);
    return buffer;
  }
  const auto& r = std::get<ResizeEvent>(event);
  std::snprintf(buffer, sizeof buffer, "resize %dx%d", r.cols, r.rows);
  return buffer;
}

inline std::vector<std::string> ShowAll(const std::vector<Event>& events) {
  std::vector<std::string> out;
  for (const Event& e : events) out.push_back(Show(e));
  return out;
}

}  // namespace tintora::testing
