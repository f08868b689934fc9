#include "terminal/input_decoder.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/utf8.h"

namespace tintora {

namespace {

constexpr char kEscByte = '\x1b';
constexpr char32_t kReplacement = U'\uFFFD';
// A control sequence longer than this is not a key or mouse report; its bytes are given up.
constexpr size_t kMaxSequence = 32;

// One decoded item: how many bytes it took and the event it gave, if any. A length of 0 means
// the bytes end before the item is complete. The result depends only on the bytes, never on
// where the input was split, so pieces decode exactly like the whole.
struct Step {
  size_t length = 0;
  std::optional<Event> event;
};

constexpr Step kIncomplete{};

Step Done(size_t length) { return Step{length, std::nullopt}; }
Step Done(size_t length, Event event) { return Step{length, event}; }

unsigned char ByteAt(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

Key Offset(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

// Numeric parameters of a control sequence ("1;5" -> {1, 5}); empty ones count as 0.
// Sub-parameters after ':' are ignored.
struct Params {
  std::array<int, 4> value{};
  size_t count = 0;
  bool valid = true;

  int Get(size_t i, int fallback) const { return i < count ? value[i] : fallback; }
};

Params ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  p.count = 1;
  bool in_sub = false;
  for (char c : text) {
    if (c == ';') {
      if (p.count == p.value.size()) {
        p.valid = false;
        return p;
      }
      ++p.count;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9') {
      int& v = p.value[p.count - 1];
      if (!in_sub && v < 100000) v = v * 10 + (c - '0');
    } else {
      p.valid = false;
      return p;
    }
  }
  return p;
}

// The xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta taken as alt).
KeyEvent WithModifiers(Key key, int modifier) {
  KeyEvent k = MakeKey(key);
  int bits = modifier > 1 ? modifier - 1 : 0;
  k.shift = (bits & 1) != 0;
  k.alt = (bits & (2 | 8)) != 0;
  k.ctrl = (bits & 4) != 0;
  return k;
}

// A mouse report: b is the button code (without the offset of 32 of the classic form), col and
// row count from 0. Only the left button, plain motion and the wheel are reported.
std::optional<Event> MouseReport(int b, int col, int row, bool sgr, bool sgr_release) {
  if (b < 0 || col < 0 || row < 0) return std::nullopt;
  b &= ~(4 | 8 | 16);  // shift, meta, ctrl
  MouseAction action;
  if (b == 0) {
    action = sgr_release ? MouseAction::kRelease : MouseAction::kPress;
  } else if (sgr_release) {  // NOLINT(bugprone-branch-clone): another button's release
    return std::nullopt;
  } else if (b == 3 && !sgr) {
    action = MouseAction::kRelease;  // the classic form does not tell which button went up
  } else if (b == 32) {
    action = MouseAction::kDrag;
  } else if (b == 35) {
    action = MouseAction::kMove;
  } else if (b == 64 || b == 65) {
    action = b == 64 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
  } else {
    return std::nullopt;  // other buttons, the wheel tilted sideways
  }
  return MouseEvent{col, row, action};
}

// Key of "CSI n ~" (and the rxvt finals ^ $ @), with the shift that a VT220-style terminal
// (rxvt, the Linux console) implies for F13 and above: Shift+F3..F10 send the codes 25..34.
std::optional<KeyEvent> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return MakeKey(Key::kHome);
    case 2:
      return MakeKey(Key::kInsert);
    case 3:
      return MakeKey(Key::kDelete);
    case 4:
    case 8:
      return MakeKey(Key::kEnd);
    case 5:
      return MakeKey(Key::kPgUp);
    case 6:
      return MakeKey(Key::kPgDn);
    case 23:
      return MakeKey(Key::kF11);
    case 24:
      return MakeKey(Key::kF12);
    case 25:
    case 26:
      return MakeKey(Offset(Key::kF3, n - 25), true);
    case 28:
    case 29:
      return MakeKey(Offset(Key::kF5, n - 28), true);
    case 31:
    case 32:
    case 33:
    case 34:
      return MakeKey(Offset(Key::kF7, n - 31), true);
    default:
      break;
  }
  if (n >= 11 && n <= 15) return MakeKey(Offset(Key::kF1, n - 11));
  if (n >= 17 && n <= 21) return MakeKey(Offset(Key::kF6, n - 17));
  return std::nullopt;  // also the bracketed paste markers 200 and 201
}

// Keys that end in a letter, shared by CSI and SS3: arrows, Home, End, F1-F4.
std::optional<Key> LetterKey(char final) {
  switch (final) {
    case 'A':
      return Key::kUp;
    case 'B':
      return Key::kDown;
    case 'C':
      return Key::kRight;
    case 'D':
      return Key::kLeft;
    case 'H':
      return Key::kHome;
    case 'F':
      return Key::kEnd;
    case 'P':
      return Key::kF1;
    case 'Q':
      return Key::kF2;
    case 'R':
      return Key::kF3;
    case 'S':
      return Key::kF4;
    default:
      return std::nullopt;
  }
}

std::optional<Event> CsiEvent(char prefix, std::string_view param_text, char final) {
  Params p = ParseParams(param_text);
  if (!p.valid) return std::nullopt;
  if (prefix == '<') {  // SGR mouse, 1-based coordinates
    if ((final != 'M' && final != 'm') || p.count != 3) return std::nullopt;
    return MouseReport(p.value[0], p.value[1] - 1, p.value[2] - 1, true, final == 'm');
  }
  if (prefix != 0) return std::nullopt;
  // "CSI 1;5A" carries the modifier second; a few terminals send it alone ("CSI 5A").
  int modifier = p.count >= 2 ? p.value[1] : p.Get(0, 1);
  if (auto key = LetterKey(final)) return WithModifiers(*key, modifier);
  switch (final) {
    case 'Z': {
      KeyEvent k = WithModifiers(Key::kTab, modifier);
      k.shift = true;
      return k;
    }
    case 'a':  // rxvt: Shift+arrow
    case 'b':
    case 'c':
    case 'd': {
      static constexpr Key kArrows[] = {Key::kUp, Key::kDown, Key::kRight, Key::kLeft};
      return MakeKey(kArrows[final - 'a'], true);
    }
    case '~':
    case '^':    // rxvt: with Ctrl
    case '$':    // rxvt: with Shift
    case '@': {  // rxvt: with Ctrl+Shift
      if (p.count == 0) return std::nullopt;
      std::optional<KeyEvent> key = TildeKey(p.value[0]);
      if (!key) return std::nullopt;
      KeyEvent k = WithModifiers(key->key, p.Get(1, 1));
      k.shift = k.shift || key->shift || final == '$' || final == '@';
      k.ctrl = k.ctrl || final == '^' || final == '@';
      return k;
    }
    default:
      return std::nullopt;
  }
}

std::optional<Event> Ss3Event(std::string_view param_text, char final) {
  Params p = ParseParams(param_text);
  if (!p.valid) return std::nullopt;
  int modifier = p.Get(p.count > 0 ? p.count - 1 : 0, 1);  // "SS3 5Q", "SS3 1;5Q"
  if (auto key = LetterKey(final)) return WithModifiers(*key, modifier);
  if (final >= 'T' && final <= '[') {  // VT100+ style F5-F12
    return WithModifiers(Offset(Key::kF5, final - 'T'), modifier);
  }
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl+arrow
    static constexpr Key kArrows[] = {Key::kUp, Key::kDown, Key::kRight, Key::kLeft};
    return MakeKey(kArrows[final - 'a'], false, true);
  }
  if (final == 'M') return MakeKey(Key::kEnter);  // keypad Enter
  if (final >= 'j' && final <= 'y') {             // keypad in application mode
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return MakeChar(static_cast<char32_t>(kKeypad[final - 'j']));
  }
  return std::nullopt;
}

Step DecodeUtf8(std::string_view s) {
  const Utf8Char c = DecodeUtf8Char(s);
  if (c.status == Utf8Char::kIncomplete) return kIncomplete;
  if (c.status == Utf8Char::kInvalid) return Done(1, MakeChar(kReplacement));
  if (c.cp < 0xA0) return Done(c.length);  // C1 control: nothing to type
  return Done(c.length, MakeChar(c.cp));
}

// Everything but ESC: a control byte, an ASCII character or a UTF-8 sequence.
Step DecodeChar(std::string_view s) {
  unsigned char b = ByteAt(s, 0);
  switch (b) {
    case 0x0D:
    case 0x0A:
      return Done(1, MakeKey(Key::kEnter));
    case 0x09:
      return Done(1, MakeKey(Key::kTab));
    case 0x08:
    case 0x7F:
      return Done(1, MakeKey(Key::kBackspace));
    case 0x00:
      return Done(1, MakeChar(U' ', false, true));
    default:
      break;
  }
  if (b < 0x1B) return Done(1, MakeChar(U'a' + (b - 1), false, true));
  if (b < 0x20) return Done(1, MakeChar(static_cast<char32_t>(b + 0x40), false, true));  // \ ] ^ _
  if (b < 0x80) return Done(1, MakeChar(b));
  return DecodeUtf8(s);
}

Step DropIfEmpty(size_t length, std::optional<Event> event) {
  return event ? Done(length, *event) : Done(length);
}

// Bytes from `from` on up to a final byte 0x40-0x7E. A byte that cannot be part of a
// sequence (a control, a non-ASCII byte) ends it unfinished: the bytes before it are dropped and
// it is decoded on its own. `dollar_final` takes '$' as final (rxvt Shift+key).
template <typename Make>
Step DecodeSequence(std::string_view s, size_t from, bool dollar_final, Make make) {
  for (size_t i = from;; ++i) {
    if (i >= kMaxSequence) return Done(i);
    if (i >= s.size()) return kIncomplete;
    unsigned char c = ByteAt(s, i);
    if ((c >= 0x40 && c <= 0x7E) || (c == '$' && dollar_final)) {
      return DropIfEmpty(i + 1, make(s.substr(from, i - from), static_cast<char>(c)));
    }
    if (c < 0x20 || c > 0x3F) return Done(i);
  }
}

Step DecodeCsi(std::string_view s) {
  if (s.size() < 3) return kIncomplete;
  unsigned char c = ByteAt(s, 2);
  if (c == 'M') {  // classic mouse report: three raw bytes, each offset by 32
    if (s.size() < 6) return kIncomplete;
    return DropIfEmpty(
        6, MouseReport(ByteAt(s, 3) - 32, ByteAt(s, 4) - 33, ByteAt(s, 5) - 33, false, false));
  }
  if (c == '[') {  // Linux console: F1-F5 as CSI [ A..E
    if (s.size() < 4) return kIncomplete;
    unsigned char f = ByteAt(s, 3);
    if (f >= 'A' && f <= 'E') return Done(4, MakeKey(Offset(Key::kF1, f - 'A')));
    return f >= 0x20 && f <= 0x7E ? Done(4) : Done(3);
  }
  char prefix = c >= '<' && c <= '?' ? static_cast<char>(c) : '\0';
  return DecodeSequence(s, prefix ? 3 : 2, prefix == 0, [&](std::string_view params, char f) {
    return CsiEvent(prefix, params, f);
  });
}

Step DecodeSs3(std::string_view s) { return DecodeSequence(s, 2, false, Ss3Event); }

Step DecodeEscape(std::string_view s) {
  if (s.size() < 2) return kIncomplete;
  char next = s[1];
  if (next == kEscByte) return Done(1, MakeKey(Key::kEsc));  // Esc; the second ESC starts anew
  if (next == '[') return DecodeCsi(s);
  if (next == 'O') return DecodeSs3(s);
  Step inner = DecodeChar(s.substr(1));
  if (inner.length == 0) return kIncomplete;
  KeyEvent* key = inner.event ? std::get_if<KeyEvent>(&*inner.event) : nullptr;
  if (key == nullptr || key->ch == kReplacement) return Done(1, MakeKey(Key::kEsc));
  key->alt = true;  // Alt+key: ESC followed by the key's own byte(s)
  return Done(inner.length + 1, *inner.event);
}

// What an unfinished item at the end of the input becomes when no more bytes come.
// A lone ESC is the Esc key. ESC [ and ESC O are Alt+[ and Alt+O, since no terminal pauses
// inside a key's sequence. A cut UTF-8 sequence gives U+FFFD for its first byte (the rest
// follows as stray bytes). Any other unfinished escape sequence is dropped whole.
Step GiveUp(std::string_view s) {
  if (s.size() == 1 && s[0] == kEscByte) return Done(1, MakeKey(Key::kEsc));
  if (s.size() == 2 && s[0] == kEscByte && (s[1] == '[' || s[1] == 'O')) {
    return Done(2, MakeChar(static_cast<char32_t>(s[1]), true));
  }
  if (s[0] != kEscByte) return Done(1, MakeChar(kReplacement));
  return Done(s.size());
}

// The longest entry key that `s` begins with (length 0: none). `wait`: `s` may still become a
// longer one, since it is the beginning of one and no pause has passed.
struct EntryMatch {
  Step step;
  bool wait = false;
};

EntryMatch MatchEntryKey(const std::vector<EntryKey>& keys, std::string_view s, bool paused) {
  EntryMatch match;
  for (const EntryKey& key : keys) {
    if (s.starts_with(key.bytes)) {
      if (key.bytes.size() > match.step.length) match.step = Done(key.bytes.size(), key.key);
    } else if (!paused && std::string_view(key.bytes).starts_with(s)) {
      match.wait = true;
    }
  }
  return match;
}

// Whether the table alone reads the bytes, followed by a pause, as exactly this key: the items
// read one by one, as Decode reads them after a pause, without a decoder of their own.
bool TableReads(const EntryKey& key) {
  int events = 0;
  bool same = false;
  for (std::string_view rest = key.bytes; !rest.empty();) {
    Step step = rest[0] == kEscByte ? DecodeEscape(rest) : DecodeChar(rest);
    if (step.length == 0) step = GiveUp(rest);  // unfinished at the pause
    if (step.event) {
      ++events;
      const auto* read = std::get_if<KeyEvent>(&*step.event);
      same = read != nullptr && *read == key.key;
    }
    rest.remove_prefix(step.length);
  }
  return events == 1 && same;
}

}  // namespace

InputDecoder::InputDecoder(const std::vector<EntryKey>& entry_keys) {
  for (const EntryKey& key : entry_keys) {
    if (key.bytes.empty()) continue;
    bool decided = false;  // by the table, or by a key named before with the same bytes
    for (const EntryKey& other : entry_keys) {
      decided = decided || (other.bytes == key.bytes && TableReads(other));
    }
    for (const EntryKey& kept : entry_keys_) decided = decided || kept.bytes == key.bytes;
    if (!decided) entry_keys_.push_back(key);
  }
}

void InputDecoder::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  Decode(false);
}

void InputDecoder::Timeout() { Decode(true); }

std::vector<Event> InputDecoder::Take() { return std::exchange(events_, {}); }

// An entry key is taken where the table's item is no longer than it, or unfinished.
void InputDecoder::Decode(bool paused) {
  const std::string_view all(buffer_);
  size_t pos = 0;
  while (pos < all.size()) {
    const std::string_view rest = all.substr(pos);
    const EntryMatch entry = MatchEntryKey(entry_keys_, rest, paused);
    if (entry.wait) break;
    Step step = rest[0] == kEscByte ? DecodeEscape(rest) : DecodeChar(rest);
    if (step.length == 0) {
      if (!paused) break;  // wait for the rest of the item
      step = entry.step.length > 0 ? entry.step : GiveUp(rest);
    } else if (entry.step.length >= step.length) {
      step = entry.step;
    }
    if (step.event) events_.push_back(*step.event);
    pos += step.length;
  }
  buffer_.erase(0, pos);
}

}  // namespace tintora
