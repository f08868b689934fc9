// The tightest encoding this benchmark knows of a screen change: the limit a program's output is
// compared with.
#pragma once

#include <string>

#include "support/screen_model.h"

namespace tintora::bench {

// The bytes that make a terminal showing `from` (cells, cursor, pen, modes) show what `to` shows:
// every cell that looks different written once, the pen changed only where the colors change,
// the cursor moved only over cells that are skipped (or those cells rewritten where that is
// shorter), runs of one character repeated (REP) and a row's blank end erased (EL) where that is
// shorter, the whole screen cleared first where that is shorter, and the private modes, the
// alternate screen and the cursor's visibility and place set as in `to`.
struct TightOptions {
  bool repeat = true;  // REP for runs of one ASCII character
  bool erase = true;   // EL for a row's blank end, ED for the whole screen
};
std::string EncodeTight(const testing::ScreenModel& from, const testing::ScreenModel& to,
                        const TightOptions& options = {});

// The shortest SGR sequence that changes the pen `from` into `to` (empty when they are equal).
std::string SgrChange(const testing::Pen& from, const testing::Pen& to);

}  // namespace tintora::bench
