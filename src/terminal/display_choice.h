// Which display a terminal gets, and in which colors: a pure function of what its terminfo entry
// says and of the environment, decided once at set-up.
#pragma once

#include <string>

#include "terminal/ansi_display.h"
#include "terminal/update_encoder.h"

namespace tintora {

// What the choice needs of a terminfo entry. Strings are empty where the entry has none; those
// compared are as the entry gives them (padding included), with the parameters named applied.
struct TerminalDescription {
  int colors = -1;                     // colors; negative where absent
  int pairs = -1;                      // pairs; negative where absent
  bool color_strings = false;          // setaf and setab, setf and setb, or scp: colors can be set
  bool direct_colors = false;          // RGB (flag, number or string) or Tc
  bool erase_with_background = false;  // bce
  std::string cup;                     // cup(4, 9)
  std::string cuf;                     // cuf(3)
  std::string setaf_red;               // setaf(1)
  std::string setab_blue;              // setab(4)
  std::string setaf_light_red;         // setaf(12), a bright ANSI color
  std::string setab_light_yellow;      // setab(11)
  std::string el;
  std::string clear;
  // Sent as they are, so without padding.
  std::string smcup, rmcup, sgr0, civis, cnorm;
};

// What the choice needs of the environment.
struct TerminalEnvironment {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM
  std::string codeset;    // the locale's character set (nl_langinfo(CODESET))
};

struct DisplayChoice {
  bool utf8 = false;
  bool ansi = false;  // the own encoder draws; else curses
  // Its colors are those of both displays: curses gets kSixteen, kEight or kNone.
  EncoderFeatures features;
  AnsiStrings strings;       // the own encoder's strings for the rest
  bool ask_palette = false;  // whether the terminal is asked if it shows 16 colors
};

DisplayChoice ChooseDisplay(const TerminalDescription& description,
                            const TerminalEnvironment& environment);

}  // namespace tintora
