/*
 * Swaps color bits 0 and 2, so 6 gives 3.
 */
#include "terminal/terminal_colors.h"

namespace tintora {

int PcToAnsi(int pc) { return (pc & 0b1010) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

}  // namespace tintora
