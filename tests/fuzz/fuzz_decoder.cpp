// Fuzzes the input decoder with arbitrary terminal bytes, split into pieces anywhere.
//
// Input: byte 0 gives the number n (0-15) of control bytes that follow; the rest is what the
// terminal sent. Each control byte cuts the next piece: bits 0-4 its length (0-31), bit 5 a
// Timeout() after it, bit 6 a Take() after it. The control bytes are used in turn until the
// bytes run out; n = 0 feeds everything at once.
//
// Checked: every event is well formed; pieces without a timeout between them decode exactly like
// the whole; a timeout leaves nothing pending; no more events than bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "base/event.h"
#include "terminal/input_decoder.h"

namespace {

using tintora::Event;
using tintora::InputDecoder;
using tintora::Key;
using tintora::KeyEvent;
using tintora::MouseAction;
using tintora::MouseEvent;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_decoder: %s\n", what);
  std::abort();
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

bool ValidCodePoint(char32_t ch) { return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF); }

void CheckWellFormed(const Event& event) {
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
  Fail("the decoder made a resize event");
}

bool SameEvent(const Event& a, const Event& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<KeyEvent>(&a)) {
    const auto& y = std::get<KeyEvent>(b);
    return x->key == y.key && x->ch == y.ch && x->alt == y.alt && x->ctrl == y.ctrl &&
           x->shift == y.shift;
  }
  if (const auto* x = std::get_if<MouseEvent>(&a)) {
    const auto& y = std::get<MouseEvent>(b);
    return x->col == y.col && x->row == y.row && x->action == y.action;
  }
  return false;
}

void TakeInto(InputDecoder& decoder, std::vector<Event>& events) {
  for (Event& event : decoder.Take()) {
    CheckWellFormed(event);
    events.push_back(std::move(event));
  }
}

constexpr unsigned kLengthMask = 0x1F;
constexpr unsigned kTimeoutBit = 0x20;
constexpr unsigned kTakeBit = 0x40;

// Feeds the bytes in the pieces the control bytes give; with `timeouts` false the timeout bits
// are ignored and only the end brings a Timeout().
std::vector<Event> DecodeInPieces(std::string_view controls, std::string_view bytes,
                                  bool timeouts) {
  InputDecoder decoder;
  std::vector<Event> events;
  bool cuts = false;  // all lengths 0 would cut empty pieces forever
  for (char control : controls) cuts = cuts || (control & kLengthMask) != 0;
  size_t pos = 0;
  for (size_t turn = 0; cuts && pos < bytes.size(); ++turn) {
    unsigned control = static_cast<unsigned char>(controls[turn % controls.size()]);
    size_t length = std::min<size_t>(control & kLengthMask, bytes.size() - pos);
    decoder.Feed(bytes.substr(pos, length));
    pos += length;
    if (timeouts && (control & kTimeoutBit) != 0) {
      decoder.Timeout();
      Check(!decoder.Pending(), "bytes pending after a timeout");
    }
    if ((control & kTakeBit) != 0) TakeInto(decoder, events);
  }
  if (pos < bytes.size()) decoder.Feed(bytes.substr(pos));
  decoder.Timeout();
  Check(!decoder.Pending(), "bytes pending after the final timeout");
  TakeInto(decoder, events);
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t control_count = std::min<size_t>(static_cast<unsigned char>(input[0]) % 16, size - 1);
  std::string_view controls = input.substr(1, control_count);
  std::string_view bytes = input.substr(1 + control_count);

  InputDecoder whole;
  whole.Feed(bytes);
  whole.Timeout();
  Check(!whole.Pending(), "bytes pending after a timeout");
  std::vector<Event> reference;
  TakeInto(whole, reference);
  Check(reference.size() <= bytes.size(), "more events than bytes");
  if (controls.empty()) return 0;

  std::vector<Event> pieces = DecodeInPieces(controls, bytes, false);
  Check(pieces.size() == reference.size(), "pieces gave another number of events than the whole");
  for (size_t i = 0; i < pieces.size(); ++i) {
    Check(SameEvent(pieces[i], reference[i]), "pieces gave another event than the whole");
  }

  std::vector<Event> with_timeouts = DecodeInPieces(controls, bytes, true);
  Check(with_timeouts.size() <= bytes.size(), "more events than bytes");
  return 0;
}
