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

// Whether the entry's sequences are those of the usual ANSI terminals (ECMA-48), which also
// take SGR 22 to end bold alone.
bool UsualAnsi(const TerminalDescription& d) {
  return d.cup_4_9 == "\x1b[5;10H" && d.cuf_3 == "\x1b[3C" && d.setaf_red == "\x1b[31m" &&
         d.setab_blue == "\x1b[44m";
}

ColorMode Colors(const TerminalDescription& d, const TerminalEnvironment& environment) {
  if (d.setaf.empty() || d.setab.empty() || d.colors < 8) return ColorMode::kNone;
  if (d.direct_colors || environment.colorterm == "truecolor" || environment.colorterm == "24bit") {
    return ColorMode::kDirect;
  }
  if (d.colors >= 256) return ColorMode::kPalette;
  if (d.colors >= 16) return ColorMode::kSixteen;
  return ColorMode::kEight;
}

}  // namespace

DisplayChoice ChooseDisplay(const TerminalDescription& d, const TerminalEnvironment& environment) {
  DisplayChoice choice;
  EncoderSetting& setting = choice.setting;
  setting.utf8 = environment.codeset == "UTF-8";
  setting.colors = Colors(d, environment);
  setting.erase_with_background = d.erase_with_background && setting.colors != ColorMode::kNone;
  setting.cup = d.cup;
  setting.cuf = d.cuf;
  setting.el = d.el;
  setting.clear = d.clear;
  setting.setaf = d.setaf;
  setting.setab = d.setab;
  setting.sgr0 = d.sgr0;
  setting.bold = d.bold;
  setting.reverse = d.rev.empty() ? d.smso : d.rev;
  if (UsualAnsi(d)) setting.bold_off = "\x1b[22m";
  // The line-drawing set, where the locale cannot show the lines itself.
  const bool line_drawing = !setting.utf8 && !d.smacs.empty() && !d.rmacs.empty();
  if (line_drawing) {
    setting.smacs = d.smacs;
    setting.rmacs = d.rmacs;
    setting.acsc = d.acsc;
  }
  // An xterm-like terminal may show 16 colors although its entry says 8: it is asked for its
  // palette color 15, and an answer is the proof. Others are not asked: a terminal that does not
  // know the query (the Linux console) could show it as text.
  choice.ask_palette = setting.colors == ColorMode::kEight && XtermLike(environment.term);
  if (choice.ask_palette) {  // such terminals take the bright colors as SGR 90-97 and 100-107
    setting.setaf_sixteen = "\x1b[%?%p1%{8}%<%t3%e9%;%p1%{8}%m%dm";
    setting.setab_sixteen = "\x1b[%?%p1%{8}%<%t4%e10%;%p1%{8}%m%dm";
  }
  choice.strings.enter = d.smcup + (line_drawing ? d.enacs : "") + d.sgr0 + d.civis;
  choice.strings.leave = d.sgr0 + d.cnorm + d.rmcup;
  choice.strings.caret_on = d.cnorm;
  choice.strings.caret_off = d.civis;
  return choice;
}

}  // namespace tintora
