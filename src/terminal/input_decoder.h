// Turns the bytes a terminal sends into key and mouse events. Pure: no I/O, no clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"

namespace tintora {

// A key as the terminal's entry names it: the bytes the terminal sends for it.
struct EntryKey {
  std::string bytes;
  KeyEvent key;
};

class InputDecoder {
 public:
  InputDecoder() = default;
  // Where the entry names a key by bytes that the table below reads otherwise or not at all,
  // the entry's bytes give that key. Where it names several keys by the same bytes, the
  // table's reading stands if it is one of them, else the first named.
  explicit InputDecoder(const std::vector<EntryKey>& entry_keys);

  // Adds bytes as they arrived; complete events become available through Take().
  void Feed(std::string_view bytes);
  // Called when no byte arrived for the Esc delay: a lone Esc becomes the Esc key, and an
  // unfinished sequence is given up (its bytes are dropped, never taken as text).
  void Timeout();
  // True while bytes wait for more input (the caller then reads with the Esc delay).
  bool Pending() const { return !buffer_.empty(); }
  std::vector<Event> Take();

 private:
  void Decode(bool paused);
  std::vector<EntryKey> entry_keys_;  // only those the table reads otherwise
  std::string buffer_;
  std::vector<Event> events_;
};

}  // namespace tintora
