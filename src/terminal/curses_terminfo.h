// Capabilities of the terminal description that setupterm (or curses) has read.
#pragma once

#include <string>

namespace tintora {

// A capability string; empty when the entry has none (absent or cancelled).
std::string Capability(const char* name);
// A capability without its padding ("$<5>"): neither a handler nor one write can wait for it.
std::string Unpadded(const char* name);

// What the terminal needs after the program gave it back where it has no alternate screen
// (else the last picture would stay below the shell's prompt): cleared, the cursor top left, in
// its normal colors. Empty where it has one.
std::string AfterLeave();
// Everything that undoes the program's output modes, for the emergency restore.
std::string ResetBytes(const std::string& after_leave);

}  // namespace tintora
