// The terminal modes the program runs in: its input modes and the mouse and Alt modes it sends.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace tintora {

// Mouse reporting of xterm and the terminals that follow it; switched off in the reverse order.
inline constexpr std::string_view kMouseOn =
    "\x1b[?1000h"   // report button presses and releases
    "\x1b[?1002h"   // and motion while a button is held (drag)
    "\x1b[?1003h"   // and any pointer motion, where the terminal reports it
    "\x1b[?1006h";  // in the SGR form: decimal coordinates, a release names its button
inline constexpr std::string_view kMouseOff =
    "\x1b[?1006l"
    "\x1b[?1003l"
    "\x1b[?1002l"
    "\x1b[?1000l";
// Alt+key as Esc followed by the key (xterm's metaSendsEscape), not as a byte with bit 8 set.
// The user's setting is saved first and brought back at the end where the terminal saves private
// modes (xterm); elsewhere the save and restore are ignored and the mode ends off.
inline constexpr std::string_view kAltPrefixOn =
    "\x1b[?1036s"   // save the mode
    "\x1b[?1036h";  // and set it
inline constexpr std::string_view kAltPrefixOff =
    "\x1b[?1036l"   // off
    "\x1b[?1036r";  // or as it was saved

// The mouse and Alt modes the program sends once the display took the terminal, and their
// undoing before it gives the terminal back.
std::string ModesOn();
std::string ModesOff();

// The program's input modes, made from the shell's: raw input, no line editing, no echo, no
// signal keys (Ctrl+C, Ctrl+Z, Ctrl+\ arrive as bytes), no flow control (Ctrl+S, Ctrl+Q), no CR
// to LF, eight bits; read() returns each byte at once.
termios ProgramModes(const termios& shell);
// The error report's modes, made from the shell's: one key, whatever it is, without line
// editing or echo, Ctrl+C included.
termios ReportModes(const termios& shell);

}  // namespace tintora
