// Runs the whole program headless: a facility over a scripted terminal with the main window.
#pragma once

#include <memory>
#include <string>

#include "app/main_window.h"
#include "platform/facility.h"
#include "platform/scripted_terminal.h"
#include "platform/utf8.h"

namespace tintora::testing {

struct Program {
  ScriptedTerminal terminal;
  Facility facility{terminal};
  MainWindow main{facility};

  Program() {
    facility.Start(main.form());
    Drive();
  }
  // Dispatches the scripted events until the script runs out.
  void Drive() {
    try {
      for (;;) facility.Turn();
    } catch (const ScriptedTerminal::Exhausted&) {
    }
    facility.Paint();
  }
  const Screen& screen() const { return facility.screen(); }
  std::string Row(int row) const { return screen().RowUtf8(row); }
  // The text of a row from a column on, count cells long.
  std::string Text(int col, int row, int count) const {
    return U32ToUtf8(screen().RowText(row).substr(col, count));
  }
};

}  // namespace tintora::testing
