#include "terminal/curses_terminfo.h"

#include "terminal/terminal_modes.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace tintora {

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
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

std::string AfterLeave() {
  return Capability("smcup").empty() ? Unpadded("sgr0") + Unpadded("clear") : std::string();
}

std::string ResetBytes(const std::string& after_leave) {
  return std::string(kMouseOff) + std::string(kAltPrefixOff) + Unpadded("sgr0") +
         Unpadded("cnorm") + Unpadded("rmcup") + after_leave;
}

}  // namespace tintora
