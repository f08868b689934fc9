// Input events as the facility receives them, already decoded from terminal bytes.
#pragma once

#include <variant>

namespace tintora {

enum class Key {
  kChar,  // a printable character in KeyEvent::ch (or a Ctrl+letter, see KeyEvent::ctrl)
  kEnter,
  kEsc,
  kTab,  // Shift+Tab arrives as kTab with shift set
  kBackspace,
  kDelete,
  kInsert,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kUp,
  kDown,
  kLeft,
  kRight,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// Ctrl+letter arrives as kChar with ch the lower-case letter and ctrl set (Ctrl+C: 'c').
// Alt+letter arrives as kChar with alt set.
struct KeyEvent {
  Key key = Key::kChar;
  char32_t ch = 0;
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseAction { kPress, kRelease, kDrag, kMove, kWheelUp, kWheelDown };

// The left button, motion and the wheel; col and row are screen cells counted from 0.
struct MouseEvent {
  int col = 0;
  int row = 0;
  MouseAction action = MouseAction::kPress;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct ResizeEvent {
  int cols = 0;
  int rows = 0;
  friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

using Event = std::variant<KeyEvent, MouseEvent, ResizeEvent>;

inline KeyEvent MakeKey(Key key, bool shift = false, bool ctrl = false, bool alt = false) {
  return KeyEvent{.key = key, .alt = alt, .ctrl = ctrl, .shift = shift};
}
inline KeyEvent MakeChar(char32_t ch, bool alt = false, bool ctrl = false) {
  return KeyEvent{.key = Key::kChar, .ch = ch, .alt = alt, .ctrl = ctrl};
}

}  // namespace tintora
