/*
 * Looks up terminfo capabilities by name and turns them into plain strings, numbers and flags. The
 * lookups read the library's global current entry, so a TerminfoEntry must have been found, or
 * curses started, beforehand. String lookups go through Capability, which makes absent entries
 * empty.
 */
#include "terminal/curses_terminfo.h"

#include <unistd.h>

#include "terminal/terminal_modes.h"

// Both macros take effect only if defined before curses.h; the second keeps it from defining
// macros over names such as clear.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace tintora {
namespace {

// The capability with the parameters given, as the terminal would receive it; empty where the
// entry has none.
template <typename... Args>
std::string Instance(const char* name, Args... args) {
  const std::string capability = Capability(name);
  if (capability.empty()) return std::string();
  // tiparm's result lies in a buffer the next call reuses, so it is copied at once.
  const char* text = tiparm(capability.c_str(), args...);
  return text != nullptr ? text : std::string();
}

}  // namespace

TerminfoEntry::TerminfoEntry(const char* term) {
  // With a status pointer, setupterm returns an error instead of printing a message and exiting.
  found_ = setupterm(term, STDOUT_FILENO, &status_) == OK;
}

TerminfoEntry::~TerminfoEntry() {
  if (found_) del_curterm(cur_term);
}

TerminalDescription TerminfoEntry::Describe() const {
  TerminalDescription d;
  d.colors = tigetnum("colors");
  d.pairs = tigetnum("pairs");
  auto has = [](const char* name) { return !Capability(name).empty(); };
  d.color_strings = (has("setaf") && has("setab")) || (has("setf") && has("setb")) || has("scp");
  d.direct_colors =
      tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || has("RGB") || tigetflag("Tc") > 0;
  d.erase_with_background = tigetflag("bce") > 0;
  // cup counts from 0, so an ANSI terminal yields row 5, column 10.
  d.cup = Instance("cup", 4, 9);
  d.cuf = Instance("cuf", 3);
  d.setaf_red = Instance("setaf", 1);
  d.setab_blue = Instance("setab", 4);
  d.setaf_light_red = Instance("setaf", 12);
  d.setab_light_yellow = Instance("setab", 11);
  d.el = Capability("el");
  d.clear = Capability("clear");
  d.smcup = Unpadded("smcup");
  d.rmcup = Unpadded("rmcup");
  d.sgr0 = Unpadded("sgr0");
  d.civis = Unpadded("civis");
  d.cnorm = Unpadded("cnorm");
  return d;
}

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns -1 for a name that is no string capability.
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
        // The loop's ++i then steps past '>': "a$<5>b" gives "ab". An unclosed "$<" is kept.
        i = end;
        continue;
      }
    }
    out += value[i];
  }
  return out;
}

LeaveBytes ReadLeaveBytes() {
  const std::string clear = Unpadded("sgr0") + Unpadded("clear");
  LeaveBytes leave;
  if (Capability("smcup").empty()) {
    leave.after = clear;
  } else {
    leave.before = clear;
  }
  // One of before and after is empty, so the screen is cleared once, on the proper side of rmcup.
  leave.reset = ModesOff() + leave.before + Unpadded("sgr0") + Unpadded("cnorm") +
                Unpadded("rmcup") + leave.after;
  return leave;
}

}  // namespace tintora
