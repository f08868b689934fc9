/*
 * Joins the mode sequences and derives input settings from a copy of the shell's, which stays
 * unchanged; sending and applying them is the caller's part.
 */
#include "terminal/terminal_modes.h"

namespace tintora {

std::string ModesOn() { return std::string(kMouseOn) + std::string(kAltPrefixOn); }

std::string ModesOff() { return std::string(kMouseOff) + std::string(kAltPrefixOff); }

termios ProgramModes(const termios& shell) {
  termios modes = shell;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | BRKINT | PARMRK | ISTRIP);
  // CSIZE covers several bits, so the old size is cleared before CS8 goes in.
  modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

termios ReportModes(const termios& shell) {
  termios modes = shell;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  // Other input flags and the character size stay the shell's here.
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace tintora
