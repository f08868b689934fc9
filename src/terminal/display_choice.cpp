#include "terminal/display_choice.h"

#include <string_view>

namespace tintora {
namespace {

// Terminals of the xterm kind, which take and answer (or ignore) an OSC palette query.
bool XtermLike(std::string_view term) {
  for (std::string_view family : {"xterm", "rxvt", "mlterm", "vte", "gnome", "konsole", "putty"}) {
    if (term.starts_with(family)) return true;
  }
  return false;
}

// Whether the entry's own sequences are the usual ANSI ones the encoder sends.
bool TakesAnsi(const TerminalDescription& d) {
  return d.cup == "\x1b[5;10H" && d.setaf_red == "\x1b[31m" && d.setab_blue == "\x1b[44m" &&
         d.cuf == "\x1b[3C" && d.colors >= 8;
}

bool TakesSixteen(const TerminalDescription& d) {
  return d.colors >= 16 && d.setaf_light_red == "\x1b[94m" && d.setab_light_yellow == "\x1b[103m";
}

bool TakesDirect(const TerminalDescription& d, const TerminalEnvironment& environment) {
  return d.direct_colors || environment.colorterm == "truecolor" ||
         environment.colorterm == "24bit";
}

// Curses' own reading: colors where the entry numbers them and can set them.
ColorMode CursesColors(const TerminalDescription& d) {
  if (d.colors < 0 || d.pairs < 0 || !d.color_strings) return ColorMode::kNone;
  return d.colors >= 16 ? ColorMode::kSixteen : ColorMode::kEight;
}

}  // namespace

DisplayChoice ChooseDisplay(const TerminalDescription& d, const TerminalEnvironment& environment) {
  DisplayChoice choice;
  choice.utf8 = environment.codeset == "UTF-8";
  // Only where the terminal's own capabilities are the ANSI sequences the encoder sends, in
  // UTF-8, is it used; curses draws everywhere else.
  choice.ansi = choice.utf8 && TakesAnsi(d);
  if (!choice.ansi) {
    choice.features.colors = CursesColors(d);
    return choice;
  }
  choice.features.colors = TakesDirect(d, environment) ? ColorMode::kDirect
                           : TakesSixteen(d)           ? ColorMode::kSixteen
                                                       : ColorMode::kEight;
  choice.features.erase_with_background =
      d.erase_with_background && d.el == "\x1b[K" && d.clear.find("\x1b[2J") != std::string::npos;
  // An xterm-like terminal may show 16 colors although its entry says 8: it is asked for its
  // palette color 15, and an answer is the proof. Others are not asked: a terminal that does not
  // know the query (the Linux console) could show it as text.
  choice.ask_palette = choice.features.colors == ColorMode::kEight && XtermLike(environment.term);
  choice.strings.enter = d.smcup + d.sgr0 + d.civis;
  choice.strings.leave = d.sgr0 + d.cnorm + d.rmcup;
  choice.strings.caret_on = d.cnorm;
  choice.strings.caret_off = d.civis;
  return choice;
}

}  // namespace tintora
