// Turns the bytes a terminal sends into key and mouse events. Pure: no I/O, no clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/event.h"

namespace tintora {

class InputDecoder {
 public:
  // Adds bytes as they arrived; complete events become available through Take().
  void Feed(std::string_view bytes);
  // Called when no byte arrived for the Esc delay: a lone Esc becomes the Esc key, and an
  // unfinished sequence is given up (its bytes are dropped, never taken as text).
  void Timeout();
  // True while bytes wait for more input (the caller then reads with the Esc delay).
  bool Pending() const { return !buffer_.empty(); }
  std::vector<Event> Take();
  // Whether the terminal answered a query for palette color 15 (ESC ] 4 ; 15 ; rgb:...) since
  // the last call: the proof that it shows 16 colors. Such answers are never keys.
  bool TakePaletteAnswer() { return std::exchange(palette_answered_, false); }

 private:
  void Decode(bool at_timeout);
  std::string buffer_;
  std::vector<Event> events_;
  bool palette_answered_ = false;
};

}  // namespace tintora
