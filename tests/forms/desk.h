// A facility with a bare start form for testing modal windows, and a script of steps: each step
// runs when the window asks for an event after all that the step before it queued, so a step can
// look at the screen and find where to click.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "app/theme.h"
#include "forms/facility.h"
#include "terminal/scripted_terminal.h"

namespace tintora::testing {

class ScriptedDesk {
 public:
  ScriptedDesk() {
    facility.SetScreenColor(kColorActiveTitleBack, 3);
    facility.SetScreenColor(kColorActiveTitleText, 15);
    base.SetBackColor(0);  // so that the window's cells stand out
    facility.Start(base);
  }

  ScriptedTerminal terminal;
  Facility facility{terminal, kTintoraTheme};
  Form base{"base", 0, 0, Screen::kCols, Screen::kRows};

  const Screen& shown() const { return terminal.screen(); }

  void Do(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Press(Key key, bool shift = false, int times = 1) {
    Do([this, key, shift, times] {
      for (int i = 0; i < times; ++i) terminal.Key(key, shift);
    });
  }

 protected:
  // Runs a modal window's call with the steps, and checks that the window took all of them and
  // is gone afterwards.
  void RunModal(const std::function<void()>& call, const char* what) {
    Next();
    try {
      call();
    } catch (const ScriptedTerminal::Exhausted&) {
      ADD_FAILURE() << "the script ended with the " << what << " open";
    }
    EXPECT_TRUE(steps_.empty()) << "the " << what << " closed before the script's end";
    EXPECT_EQ(facility.ZOrder().size(), 1u) << "a form of the " << what << " is still shown";
  }

 private:
  void Next() {
    terminal.Then([this] {
      if (steps_.empty()) return;
      std::function<void()> step = std::move(steps_.front());
      steps_.pop_front();
      step();
      Next();
    });
  }
  std::deque<std::function<void()>> steps_;
};

}  // namespace tintora::testing
