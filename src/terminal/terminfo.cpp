#include "terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <charconv>
#include <iterator>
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
  found_ = setupterm(term, STDOUT_FILENO, &status_) == 0;  // OK
  if (found_) terminal_ = cur_term;
  if (!found_ && cur_term != before) {  // a refused entry (a printing terminal) stays read
    del_curterm(cur_term);
    set_curterm(before);
  }
}

TerminfoEntry::~TerminfoEntry() {
  if (terminal_ != nullptr) del_curterm(terminal_);  // the current one no more, if it was
}

TerminalDescription TerminfoEntry::Describe() const {
  TerminalDescription d;
  d.colors = tigetnum("colors");
  d.direct_colors = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || !Capability("RGB").empty() ||
                    tigetflag("Tc") > 0;
  d.erase_with_background = tigetflag("bce") > 0;
  d.cup = Capability("cup");
  d.cuf = Capability("cuf");
  d.el = Capability("el");
  d.clear = Capability("clear");
  d.setaf = Capability("setaf");
  d.setab = Capability("setab");
  d.cup_4_9 = Applied(d.cup, 4, 9);
  d.cuf_3 = Applied(d.cuf, 3);
  d.setaf_red = Applied(d.setaf, 1);
  d.setab_blue = Applied(d.setab, 4);
  d.sgr0 = Capability("sgr0");
  d.bold = Capability("bold");
  d.rev = Capability("rev");
  d.smso = Capability("smso");
  d.smacs = Capability("smacs");
  d.rmacs = Capability("rmacs");
  d.enacs = Capability("enacs");
  d.acsc = Capability("acsc");
  d.smcup = Capability("smcup");
  d.rmcup = Capability("rmcup");
  d.civis = Capability("civis");
  d.cnorm = Capability("cnorm");
  return d;
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): (char*)-1 is tigetstr's mark for "not a string"
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::string();
  return value;
}

std::string Unpadded(const char* name) {
  const std::string value = Capability(name);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '$' && i + 1 < value.size() && value[i + 1] == '<') {
      const std::size_t end = value.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

std::vector<EntryKey> ReadEntryKeys() {
  static constexpr struct {
    const char* name;
    Key key;
  } kKeys[] = {
      {"kcuu1", Key::kUp},     {"kcud1", Key::kDown}, {"kcub1", Key::kLeft},
      {"kcuf1", Key::kRight},  {"khome", Key::kHome}, {"kend", Key::kEnd},
      {"kpp", Key::kPgUp},     {"knp", Key::kPgDn},   {"kich1", Key::kInsert},
      {"kdch1", Key::kDelete}, {"kf1", Key::kF1},     {"kf2", Key::kF2},
      {"kf3", Key::kF3},       {"kf4", Key::kF4},     {"kf5", Key::kF5},
      {"kf6", Key::kF6},       {"kf7", Key::kF7},     {"kf8", Key::kF8},
      {"kf9", Key::kF9},       {"kf10", Key::kF10},   {"kf11", Key::kF11},
      {"kf12", Key::kF12},
  };
  std::vector<EntryKey> keys;
  if (std::string bytes = Capability("kcbt"); !bytes.empty()) {
    keys.push_back({std::move(bytes), MakeKey(Key::kTab, true)});
  }
  for (const auto& [name, key] : kKeys) {
    if (std::string bytes = Capability(name); !bytes.empty()) {
      keys.push_back({std::move(bytes), MakeKey(key)});
    }
  }
  return keys;
}

namespace {

void AppendDecimal(std::string& out, int number) {
  char digits[12];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
}

}  // namespace

PreparedString::PreparedString(std::string capability)
    : capability_(std::move(capability)), padded_(capability_.find("$<") != std::string::npos) {
  split_ = Split();
}

bool PreparedString::Split() {
  const std::string& s = capability_;
  int add = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      text_ += s[i];
    } else if (s.compare(i, 2, "%%") == 0) {
      text_ += '%';
      ++i;
    } else if (s.compare(i, 2, "%i") == 0) {
      ++add;
      ++i;
    } else if (s.compare(i, 5, "%p1%d") == 0 || s.compare(i, 5, "%p2%d") == 0) {
      slots_.push_back(Slot{.at = text_.size(), .parameter = s[i + 2] - '1', .add = add});
      i += 4;
    } else {
      text_.clear();
      slots_.clear();
      return false;
    }
  }
  return true;
}

void PreparedString::AppendSplit(std::string& out, int first, int second) const {
  const int parameters[2] = {first, second};
  std::size_t from = 0;
  for (const Slot& slot : slots_) {
    out.append(text_, from, slot.at - from);
    AppendDecimal(out, parameters[slot.parameter] + slot.add);
    from = slot.at;
  }
  out.append(text_, from);
}

std::string PreparedString::Applied(int first, int second) const {
  std::string out;
  if (split_) {
    AppendSplit(out, first, second);
  } else if (!capability_.empty()) {
    if (const char* text = tiparm(capability_.c_str(), first, second)) out = text;
  }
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

LeaveBytes ReadLeaveBytes() {
  const std::string clear = Unpadded("sgr0") + Unpadded("clear");
  LeaveBytes leave;
  if (Capability("smcup").empty()) {
    leave.after = clear;
  } else {
    leave.before = clear;
  }
  leave.reset = ModesOff() + leave.before + Unpadded("sgr0") + Unpadded("cnorm") +
                Unpadded("rmcup") + leave.after;
  return leave;
}

}  // namespace tintora
