// What a terminal gets: its sequences, its colors and whether it is asked for its palette; a
// pure function of what its terminfo entry says and of the environment, decided once at set-up.
#pragma once

#include <string>

#include "terminal/display.h"
#include "terminal/update_encoder.h"

namespace tintora {

// What the choice needs of a terminfo entry. Strings are as the entry gives them (parameters
// not applied, padding included), empty where it has none; those with parameters named have
// them applied.
struct TerminalDescription {
  int colors = -1;                     // colors; negative where absent
  bool direct_colors = false;          // RGB (flag, number or string) or Tc
  bool erase_with_background = false;  // bce
  std::string cup, cuf, el, clear, setaf, setab;
  std::string cup_4_9;     // cup(4, 9)
  std::string cuf_3;       // cuf(3)
  std::string setaf_red;   // setaf(1)
  std::string setab_blue;  // setab(4)
  std::string sgr0, bold, rev, smso;
  std::string smacs, rmacs, enacs, acsc;
  std::string smcup, rmcup, civis, cnorm;
};

// What the choice needs of the environment.
struct TerminalEnvironment {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM
  std::string codeset;    // the locale's character set (nl_langinfo(CODESET))
};

struct DisplayChoice {
  EncoderSetting setting;    // the encoder's sequences and colors
  DisplayStrings strings;    // the display's strings for the rest
  bool ask_palette = false;  // whether the terminal is asked if it shows 16 colors
};

DisplayChoice ChooseDisplay(const TerminalDescription& description,
                            const TerminalEnvironment& environment);

}  // namespace tintora
