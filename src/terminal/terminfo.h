// The terminal's terminfo entry: read once at set-up, and the two things done with its strings
// afterwards (parameters applied, padding honoured). The only unit that includes term.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/display_choice.h"
#include "terminal/input_decoder.h"
#include "terminal/prepared_string.h"

struct term;  // terminfo's TERMINAL

namespace tintora {

// A terminal type's terminfo entry, read (setupterm) for as long as the object lives; while it
// does, the functions below read it.
class TerminfoEntry {
 public:
  explicit TerminfoEntry(const char* term);
  ~TerminfoEntry();
  TerminfoEntry(const TerminfoEntry&) = delete;
  TerminfoEntry& operator=(const TerminfoEntry&) = delete;

  bool found() const { return terminal_ != nullptr; }
  // Where none was found, setupterm's reason: 0 no entry (or one too generic for full-screen
  // use), 1 a printing terminal, -1 no terminfo database.
  int status() const { return status_; }
  // What the choice of display needs of it.
  TerminalDescription Describe() const;

 private:
  int status_ = 0;
  term* terminal_ = nullptr;  // the entry as read, freed with the object whatever was read since
};

// The keys of fixed meaning as the entry names them (kcbt, the arrows, khome, kend, kpp, knp,
// kich1, kdch1, kf1-kf12), where it names them; the function keys above 12 are left out, since
// entries number the modified function keys differently.
std::vector<EntryKey> ReadEntryKeys();
// A capability string with its parameters applied (tiparm); empty where it is empty. Needs no
// entry: the string says everything.
std::string Applied(const std::string& capability, int first, int second = 0);
// Appends a string the terminal is to receive, its padding turned into what the entry read last
// asks for (tputs: pad characters where the line is slow enough and has no flow control).
void AppendPadded(std::string& out, const std::string& text);

// What the terminal is sent around giving it back, from its description.
struct LeaveBytes {
  // Clears the alternate screen in the terminal's normal colors before it is left, so that a
  // terminal that ignores the alternate screen (GNU screen by default) is left clean as well.
  // Empty where there is none (after then clears).
  std::string before;
  // Where there is no alternate screen, what the terminal needs after the program gave it back
  // (else the last picture would stay below the shell's prompt): cleared, the cursor top left,
  // in its normal colors. Empty where there is one.
  std::string after;
  // Everything that undoes the program's output modes, for the emergency restore.
  std::string reset;
};
LeaveBytes LeaveBytesFor(const TerminalDescription& description);

}  // namespace tintora
