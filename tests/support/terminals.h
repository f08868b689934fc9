// The sequences of an xterm's terminfo entry as the encoder takes them, so that the encoder's
// tests need no terminfo database.
#pragma once

#include "terminal/update_encoder.h"

namespace tintora::testing {

inline EncoderSetting XtermSetting(ColorMode colors = ColorMode::kSixteen, bool bce = true) {
  EncoderSetting setting;
  setting.colors = colors;
  setting.erase_with_background = bce;
  setting.cup = "\x1b[%i%p1%d;%p2%dH";
  setting.cuf = "\x1b[%p1%dC";
  setting.el = "\x1b[K";
  setting.clear = "\x1b[H\x1b[2J";
  setting.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  setting.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  setting.setaf_sixteen = setting.setaf;
  setting.setab_sixteen = setting.setab;
  setting.sgr0 = "\x1b(B\x1b[m";
  setting.bold = "\x1b[1m";
  setting.reverse = "\x1b[7m";
  setting.bold_off = "\x1b[22m";
  return setting;
}

// The same with its line-drawing set, as in a locale that cannot show the lines.
inline EncoderSetting XtermLineDrawing(ColorMode colors = ColorMode::kSixteen) {
  EncoderSetting setting = XtermSetting(colors);
  setting.utf8 = false;
  setting.smacs = "\x1b(0";
  setting.rmacs = "\x1b(B";
  setting.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  return setting;
}

}  // namespace tintora::testing
