// What the two input fuzz targets share: arbitrary terminal bytes, split into pieces anywhere,
// with pauses between them, through an input of the terminal (the decoder, or the decoder behind
// the answer filter).
//
// Input: byte 0 gives the number n (0-15) of control bytes that follow; the rest is what the
// terminal sent. Each control byte cuts the next piece: bits 0-4 its length (0-31), bit 5 the
// Esc delay after it, bit 7 with bit 5 also the longer wait for an answer's rest, bit 6 a Take()
// after it. The control bytes are used in turn until the bytes run out; n = 0 feeds everything
// at once.
//
// Checked: every event is well formed; pieces without a pause between them decode exactly like
// the whole; the longer wait leaves nothing pending; no more events than bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "base/event.h"

namespace tintora::fuzz {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "input fuzz: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

inline bool ValidCodePoint(char32_t ch) { return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF); }

inline void CheckWellFormed(const Event& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    Check(key->key >= Key::kChar && key->key <= Key::kF12, "key out of range");
    if (key->key == Key::kChar) {
      Check(ValidCodePoint(key->ch), "character is not a code point");
      Check(key->ch >= 0x20 && key->ch != 0x7F, "character is a C0 control or DEL");
      Check(key->ch < 0x80 || key->ch >= 0xA0, "character is a C1 control");
    } else {
      Check(key->ch == 0, "a named key carries a character");
    }
    return;
  }
  if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
    Check(mouse->col >= 0 && mouse->row >= 0, "negative mouse position");
    Check(mouse->action >= MouseAction::kPress && mouse->action <= MouseAction::kWheelDown,
          "mouse action out of range");
    return;
  }
  Fail("the input made a resize event");
}

constexpr unsigned kLengthMask = 0x1F;
constexpr unsigned kPauseBit = 0x20;
constexpr unsigned kTakeBit = 0x40;
constexpr unsigned kLongBit = 0x80;

template <typename Input>
void TakeInto(Input& input, std::vector<Event>& events) {
  for (Event& event : input.Take()) {
    CheckWellFormed(event);
    events.push_back(std::move(event));
  }
}

// The events of the whole input, pieces and all; it ends with the longer wait.
template <typename Input>
std::vector<Event> Decode(std::string_view controls, std::string_view bytes, bool pauses) {
  Input input;
  std::vector<Event> events;
  bool cuts = false;  // all lengths 0 would cut empty pieces forever
  for (char control : controls) cuts = cuts || (control & kLengthMask) != 0;
  std::size_t pos = 0;
  for (std::size_t turn = 0; cuts && pos < bytes.size(); ++turn) {
    const unsigned control = static_cast<unsigned char>(controls[turn % controls.size()]);
    const std::size_t length = std::min<std::size_t>(control & kLengthMask, bytes.size() - pos);
    input.Feed(bytes.substr(pos, length));
    pos += length;
    if (pauses && (control & kPauseBit) != 0) input.Pause((control & kLongBit) != 0);
    if ((control & kTakeBit) != 0) TakeInto(input, events);
  }
  if (pos < bytes.size()) input.Feed(bytes.substr(pos));
  input.Pause(true);
  Check(!input.Pending(), "bytes pending after the longer wait");
  TakeInto(input, events);
  return events;
}

// Input has Feed(bytes), Pause(bool long_pause), which checks what must hold after that pause,
// Pending() and Take().
template <typename Input>
int FuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t control_count =
      std::min<std::size_t>(static_cast<unsigned char>(all[0]) % 16, size - 1);
  const std::string_view controls = all.substr(1, control_count);
  const std::string_view bytes = all.substr(1 + control_count);

  const std::vector<Event> whole = Decode<Input>({}, bytes, false);
  Check(whole.size() <= bytes.size(), "more events than bytes");
  if (controls.empty()) return 0;
  const std::vector<Event> pieces = Decode<Input>(controls, bytes, false);
  Check(pieces.size() == whole.size(), "pieces gave another number of events than the whole");
  Check(pieces == whole, "pieces gave another event than the whole");
  const std::vector<Event> paused = Decode<Input>(controls, bytes, true);
  Check(paused.size() <= bytes.size(), "more events than bytes");
  return 0;
}

}  // namespace tintora::fuzz
