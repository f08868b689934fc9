// Runs the whole program headless: a facility over a scripted terminal with the main window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/preview.h"
#include "app/theme.h"
#include "base/utf8.h"
#include "forms/facility.h"
#include "support/drive.h"
#include "terminal/scripted_terminal.h"

namespace tintora::testing {

struct Program {
  ScriptedTerminal terminal;
  Facility facility{terminal, kTintoraTheme};
  MainWindow main{facility};

  Program() {
    facility.Start(main.form());
    Drive();
  }
  // Dispatches the scripted events until the script runs out.
  void Drive() {
    RunScript(facility);
    facility.Paint();
  }
  const Screen& screen() const { return facility.screen(); }
  std::string Row(int row) const { return screen().RowUtf8(row); }
  // The text of a row from a column on, count cells long.
  std::string Text(int col, int row, int count) const {
    return U32ToUtf8(screen().RowText(row).substr(col, count));
  }
};

// Whether every preview label shows the colors read from its element's string, and, with an
// element current, the scroll bars show its numbers.
inline ::testing::AssertionResult PreviewAgrees(MainWindow& main) {
  for (const PreviewLabel& place : PreviewLabels()) {
    const std::string& pair = main.scheme().Pair(place.key);
    Label& label = main.label(place.name);
    if (label.ForeColor() != PairFore(pair) || label.BackColor() != PairBack(pair)) {
      return ::testing::AssertionFailure()
             << place.name << " shows " << label.ForeColor() << "/" << label.BackColor()
             << ", its element \"" << place.key << "\" holds \"" << pair << "\"";
    }
  }
  const std::string& current = main.scheme().current_key;
  if (!current.empty()) {
    const std::string& pair = main.scheme().Pair(current);
    if (main.fore_bar().Value() != PairFore(pair) || main.back_bar().Value() != PairBack(pair)) {
      return ::testing::AssertionFailure()
             << "the bars show " << main.fore_bar().Value() << "/" << main.back_bar().Value()
             << ", the current element \"" << current << "\" holds \"" << pair << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tintora::testing
