// The one seam between the facility and the outside world: events in, screens out.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/event.h"
#include "base/screen.h"

namespace tintora {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The next event, or nothing when none arrived within the timeout.
  virtual std::optional<Event> Next(std::chrono::milliseconds timeout) = 0;
  // Whether input has already arrived that Next would return at once: the facility handles it
  // before it presents, so input that came together (a click's press and release) makes one
  // update. A scripted terminal says no, so that tests see the screen after every event.
  virtual bool InputWaiting() { return false; }
  // Shows the screen; only what changed since the last call needs to reach the terminal. The
  // screen is kept by reference, not copied, and must stay as it is until the next Present:
  // the terminal draws it again where it lost what it showed (a new size, a stop).
  virtual void Present(const Screen& screen) = 0;
  // The time an event arrived at; it times double clicks. A scripted terminal keeps its own.
  virtual std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  // Hands the terminal back to the shell (normal screen, modes restored); idempotent.
  virtual void Restore() = 0;
  // After Restore: prints a report on the normal screen and waits for one key.
  virtual void ReportAndWait(const std::string& text) = 0;
};

}  // namespace tintora
