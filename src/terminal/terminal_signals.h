// The terminal layer's signal handling. Signals that end the program put the terminal back
// first (an emergency restore that only writes and sets modes); a new size, a stop and a
// continue are left as work for the input loop, which a self-pipe wakes.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

#include "system/ending_signals.h"
#include "system/write_all.h"

namespace tintora {

// What the emergency restore does when an ending signal arrives.
enum class RestoreLevel : int {
  kNothing = 0,
  kModes = 1,  // only the saved terminal modes (while waiting for a key in a report)
  kAll = 2,    // the reset bytes and the saved terminal modes
};

// What the handlers found when they were installed.
struct SignalSetUp {
  bool can_suspend = false;     // SIGTSTP was not ignored (there is job control)
  bool hangup_handled = false;  // SIGHUP was not ignored
};

// Opens the self-pipe and installs the handlers; false when the pipe cannot be made. A signal
// that was ignored at the start and ends the program by default stays ignored.
bool InstallSignalHandlers(SignalSetUp& found);
// Puts the old actions back and closes the self-pipe.
void RemoveSignalHandlers();

// The bytes that undo the program's output modes; kept for the emergency restore.
void SetResetBytes(std::string_view bytes);
// The shell's terminal modes, given back on every way out.
void SaveShellModes(const termios& modes);
const termios& ShellModes();
// What the emergency restore undoes from now on; the terminal's change of state sets it.
void SetRestoreLevel(RestoreLevel level);

// The work that signals left since the last call.
struct SignalWork {
  bool resized = false;
  bool stop_asked = false;
  bool continued = false;
};
SignalWork TakeSignalWork();
void ForgetStopAndContinue();
// The read end of the self-pipe: readable after any signal that leaves work. Drain empties it.
int SignalWakeFd();
void DrainSignalWake();

// Ends the program as a hangup does: the emergency restore, then death by SIGHUP, whatever its
// action was (the terminal has gone; there is nothing left to wait for).
[[noreturn]] void EndAsHangup();

}  // namespace tintora
