// Drives a facility over a scripted terminal.
#pragma once

#include "forms/facility.h"
#include "terminal/scripted_terminal.h"

namespace tintora::testing {

// Dispatches the scripted events until the script runs out.
inline void RunScript(Facility& facility) {
  try {
    for (;;) facility.Turn();
  } catch (const ScriptedTerminal::Exhausted&) {
  }
}

}  // namespace tintora::testing
