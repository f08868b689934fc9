#include "terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "terminal/terminal_modes.h"

namespace tintora {
namespace {

// Where tputs puts what it writes: one string at a time, on the thread that asked.
thread_local std::string* g_padded = nullptr;

int PutPadded(int byte) {
  *g_padded += static_cast<char>(byte);
  return byte;
}

}  // namespace

TerminfoEntry::TerminfoEntry(const char* term) {
  TERMINAL* const before = cur_term;
  if (setupterm(term, STDOUT_FILENO, &status_) == 0) {  // OK
    terminal_ = cur_term;
  } else if (cur_term != before) {  // a refused entry (a printing terminal) stays read
    del_curterm(cur_term);
    set_curterm(before);
  }
}

TerminfoEntry::~TerminfoEntry() {
  if (terminal_ != nullptr) del_curterm(terminal_);  // the current one no more, if it was
}

namespace {

// A string of the entry read, by its variable: empty where it is absent or cancelled. The
// standard strings are read so, not by name (tigetstr), which costs a search each.
std::string Text(const char* value) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): (char*)-1 is terminfo's mark for "cancelled"
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::string();
  return value;
}

// A string without its padding ("$<5>"): neither a handler nor one write can wait for it.
std::string Unpadded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A string by its name, for the extended ones; tigetstr marks a name that is no string's as
// Text takes a cancelled one.
std::string Capability(const char* name) { return Text(tigetstr(name)); }

}  // namespace

TerminalDescription TerminfoEntry::Describe() const {
  TerminalDescription d;
  d.colors = max_colors;
  // RGB and Tc are extended names: read by name.
  d.direct_colors = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || !Capability("RGB").empty() ||
                    tigetflag("Tc") > 0;
  d.erase_with_background = back_color_erase > 0;
  d.cup = Text(cursor_address);
  d.cuf = Text(parm_right_cursor);
  d.el = Text(clr_eol);
  d.clear = Text(clear_screen);
  d.setaf = Text(set_a_foreground);
  d.setab = Text(set_a_background);
  d.cup_4_9 = Applied(d.cup, 4, 9);
  d.cuf_3 = Applied(d.cuf, 3);
  d.setaf_red = Applied(d.setaf, 1);
  d.setab_blue = Applied(d.setab, 4);
  d.sgr0 = Text(exit_attribute_mode);
  d.bold = Text(enter_bold_mode);
  d.rev = Text(enter_reverse_mode);
  d.smso = Text(enter_standout_mode);
  d.smacs = Text(enter_alt_charset_mode);
  d.rmacs = Text(exit_alt_charset_mode);
  d.enacs = Text(ena_acs);
  d.acsc = Text(acs_chars);
  d.smcup = Text(enter_ca_mode);
  d.rmcup = Text(exit_ca_mode);
  d.civis = Text(cursor_invisible);
  d.cnorm = Text(cursor_normal);
  return d;
}

std::vector<EntryKey> ReadEntryKeys() {
  const struct {
    const char* bytes;
    Key key;
  } keys_read[] = {
      {key_up, Key::kUp},       {key_down, Key::kDown},  {key_left, Key::kLeft},
      {key_right, Key::kRight}, {key_home, Key::kHome},  {key_end, Key::kEnd},
      {key_ppage, Key::kPgUp},  {key_npage, Key::kPgDn}, {key_ic, Key::kInsert},
      {key_dc, Key::kDelete},   {key_f1, Key::kF1},      {key_f2, Key::kF2},
      {key_f3, Key::kF3},       {key_f4, Key::kF4},      {key_f5, Key::kF5},
      {key_f6, Key::kF6},       {key_f7, Key::kF7},      {key_f8, Key::kF8},
      {key_f9, Key::kF9},       {key_f10, Key::kF10},    {key_f11, Key::kF11},
      {key_f12, Key::kF12},
  };
  std::vector<EntryKey> keys;
  if (std::string bytes = Text(key_btab); !bytes.empty()) {
    keys.push_back({std::move(bytes), MakeKey(Key::kTab, true)});
  }
  for (const auto& [value, key] : keys_read) {
    if (std::string bytes = Text(value); !bytes.empty()) {
      keys.push_back({std::move(bytes), MakeKey(key)});
    }
  }
  return keys;
}

namespace {

// The color strings of xterm's entries of 256 colors, which nearly every other entry of 256
// colors copies: the ANSI color below 8, the bright one below 16, else the palette's. Applied
// here as tiparm applies them (a test compares the two), since tiparm takes some 3,000
// instructions to interpret one, and a screen sets a dozen colors or more.
struct AnsiColorString {
  const char* capability;
  const char* below_8;
  const char* below_16;  // of the color less 8
  const char* other;
};
constexpr AnsiColorString kAnsiColorStrings[] = {
    {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", "\x1b[3", "\x1b[9",
     "\x1b[38;5;"},
    {"\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m", "\x1b[4", "\x1b[10",
     "\x1b[48;5;"},
};

}  // namespace

PreparedString::PreparedString(std::string capability)
    : capability_(std::move(capability)), padded_(capability_.find("$<") != std::string::npos) {
  split_ = Split();
  for (std::size_t i = 0; !split_ && i < std::size(kAnsiColorStrings); ++i) {
    if (capability_ == kAnsiColorStrings[i].capability) ansi_ = static_cast<int>(i);
  }
}

bool PreparedString::Split() {
  const std::string_view s = capability_;
  std::string text;
  std::array<Slot, kSlotRoom> slots{};
  std::size_t count = 0;
  int add = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t code = s.find('%', i);
    text.append(s.substr(i, code - i));  // the text up to the next code, taken at once
    if (code == std::string_view::npos) break;
    const std::string_view rest = s.substr(code);
    if (rest.starts_with("%%")) {
      text += '%';
      i = code + 2;
    } else if (rest.starts_with("%i")) {
      ++add;
      i = code + 2;
    } else if ((rest.starts_with("%p1%d") || rest.starts_with("%p2%d")) && count < kSlotRoom) {
      slots[count++] = Slot{.at = text.size(), .parameter = rest[2] - '1', .add = add};
      i = code + 5;
    } else {
      return false;
    }
  }
  // Applied in a buffer of kRoom, which no cursor move fills.
  if (text.size() + count * kDecimalDigits > kRoom) return false;
  text_ = std::move(text);
  slots_ = slots;
  slot_count_ = count;
  return true;
}

void PreparedString::AppendSplit(std::string& out, int first, int second) const {
  const int parameters[2] = {first, second};
  // Made in a buffer and appended at once: appending each piece to the string costs more.
  char buffer[kRoom];
  char* end = buffer;
  std::size_t from = 0;
  for (const Slot& slot : std::span(slots_).first(slot_count_)) {
    end = std::copy(text_.data() + from, text_.data() + slot.at, end);
    end = std::to_chars(end, std::end(buffer), parameters[slot.parameter] + slot.add).ptr;
    from = slot.at;
  }
  end = std::copy(text_.data() + from, text_.data() + text_.size(), end);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

std::string PreparedString::Applied(int first, int second) const {
  std::string out;
  if (split_) {
    AppendSplit(out, first, second);
    return out;
  }
  if (ansi_ >= 0) {
    const AnsiColorString& color = kAnsiColorStrings[ansi_];
    out = first < 8 ? color.below_8 : first < 16 ? color.below_16 : color.other;
    char digits[kDecimalDigits];
    const int shown = first < 8 || first >= 16 ? first : first - 8;
    out.append(digits, std::to_chars(std::begin(digits), std::end(digits), shown).ptr);
    out += 'm';
    return out;
  }
  if (capability_.empty()) return out;
  if (const char* text = tiparm(capability_.c_str(), first, second)) out = text;
  return out;
}

void PreparedString::Append(std::string& out, int first, int second) const {
  if (split_ && !padded_) {
    AppendSplit(out, first, second);
  } else {
    AppendPadded(out, Applied(first, second));
  }
}

std::string Applied(const std::string& capability, int first, int second) {
  return PreparedString(capability).Applied(first, second);
}

void AppendPadded(std::string& out, const std::string& text) {
  // Without padding tputs writes the string as it is.
  if (text.find("$<") == std::string::npos) {
    out += text;
    return;
  }
  g_padded = &out;
  tputs(text.c_str(), 1, PutPadded);
  g_padded = nullptr;
}

LeaveBytes LeaveBytesFor(const TerminalDescription& d) {
  const std::string clear = Unpadded(d.sgr0) + Unpadded(d.clear);
  LeaveBytes leave;
  if (d.smcup.empty()) {
    leave.after = clear;
  } else {
    leave.before = clear;
  }
  leave.reset = ModesOff() + leave.before + Unpadded(d.sgr0) + Unpadded(d.cnorm) +
                Unpadded(d.rmcup) + leave.after;
  return leave;
}

}  // namespace tintora
