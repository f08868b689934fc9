#include "terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <iterator>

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
  if (number < 0) {
    out += '-';
    number = -number;
  }
  char digits[12];
  char* start = std::end(digits);
  do {
    *--start = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  out.append(start, std::end(digits));
}

// From `i`, the place of the code that ends a branch of a %? on the same level: its %; or, with
// else_too, a %e as well; npos where there is none.
std::size_t BranchEnd(const std::string& capability, std::size_t i, bool else_too) {
  int level = 0;
  for (; i + 1 < capability.size(); ++i) {
    if (capability[i] != '%') continue;
    const char code = capability[++i];
    if (code == '?') {
      ++level;
    } else if (code == ';' || code == 'e') {
      if (level == 0 && (code == ';' || else_too)) return i;
      if (code == ';') --level;
    }
  }
  return std::string::npos;
}

// Applies a string of the codes cursor moves and colors are made of (%p1 and %p2, %d, %i, %%,
// constants %{n} and %'c', + - < > =, and %? %t %e %;), as tiparm would; false for a string with
// any other code, or one that takes from an empty stack. tiparm takes some 3,000 instructions to
// interpret a string.
bool AppliedHere(const std::string& capability, int first, int second, std::string& out) {
  int parameters[2] = {first, second};
  int stack[8];
  int depth = 0;
  auto push = [&](int value) {
    if (depth == 8) return false;
    stack[depth++] = value;
    return true;
  };
  auto pop = [&](int& value) {
    if (depth == 0) return false;
    value = stack[--depth];
    return true;
  };
  const std::size_t size = capability.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (capability[i] != '%') {
      out += capability[i];
      continue;
    }
    if (++i == size) return false;
    const char code = capability[i];
    int x = 0, y = 0;
    switch (code) {
      case '%':
        out += '%';
        break;
      case 'i':
        ++parameters[0];
        ++parameters[1];
        break;
      case 'p':
        if (i + 1 == size || (capability[i + 1] != '1' && capability[i + 1] != '2')) return false;
        if (!push(parameters[capability[++i] - '1'])) return false;
        break;
      case '{': {
        const std::size_t close = capability.find('}', i);
        if (close == std::string::npos || close == i + 1) return false;
        for (std::size_t j = i + 1; j < close; ++j) {
          if (capability[j] < '0' || capability[j] > '9') return false;
          x = x * 10 + (capability[j] - '0');
        }
        if (!push(x)) return false;
        i = close;
        break;
      }
      case '\'':
        if (i + 2 >= size || capability[i + 2] != '\'') return false;
        if (!push(static_cast<unsigned char>(capability[i + 1]))) return false;
        i += 2;
        break;
      case 'd':
        if (!pop(x)) return false;
        AppendDecimal(out, x);
        break;
      case '+':
      case '-':
      case '<':
      case '>':
      case '=':
        if (!pop(y) || !pop(x)) return false;
        if (!push(code == '+'   ? x + y
                  : code == '-' ? x - y
                  : code == '<' ? x < y
                  : code == '>' ? x > y
                                : x == y)) {
          return false;
        }
        break;
      case '?':
      case ';':
        break;
      case 't':  // a condition that fails goes on after its branch's %e or %;
        if (!pop(x)) return false;
        if (x == 0 && (i = BranchEnd(capability, i + 1, true)) == std::string::npos) return false;
        break;
      case 'e':  // the end of a branch taken: on after the %;
        if ((i = BranchEnd(capability, i + 1, false)) == std::string::npos) return false;
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

std::string Applied(const std::string& capability, int first, int second) {
  if (capability.empty()) return std::string();
  if (std::string out; AppliedHere(capability, first, second, out)) return out;
  const char* text = tiparm(capability.c_str(), first, second);
  return text != nullptr ? text : std::string();
}

void AppendApplied(std::string& out, const std::string& capability, int first, int second) {
  if (capability.find("$<") == std::string::npos) {  // no padding: applied in place
    const std::size_t mark = out.size();
    if (AppliedHere(capability, first, second, out)) return;
    out.resize(mark);
  }
  AppendPadded(out, Applied(capability, first, second));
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
