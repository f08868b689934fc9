// The small windows on a real terminal: Help and Info come and go, the exit confirmation keeps
// the program running on "Nein" and ends it with status 0 on "Ja", writing nothing.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/tmux.h"
#include "forms/label.h"
#include "support/desk.h"
#include "windows/exit_window.h"
#include "windows/version.h"

namespace tintora::e2e {
namespace {

// The confirmation's question, as its layout has it.
const std::string kQuestion = [] {
  testing::Desk desk;
  return std::string(ExitWindow(desk.facility).form().Get<Label>("Bezeichnung1").Caption());
}();

class WindowsE2eTest : public ProgramE2eTest {
 protected:
  // Clicks the middle of a button's caption.
  void ClickOn(const std::string& caption) {
    int col = 0;
    int row = 0;
    ASSERT_TRUE(Locate(tmux_.Cells(), caption, col, row)) << tmux_.Joined();
    tmux_.Click(col + static_cast<int>(caption.size()) / 2, row);
  }
};

// A modal window: the keys that open it (each step's keys, then the text it waits for; the last
// text is the window's), and the keys that close it.
struct ModalCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> open;
  std::string close;
};

void PrintTo(const ModalCase& c, std::ostream* out) { *out << c.name; }

class ModalE2eTest : public WindowsE2eTest, public ::testing::WithParamInterface<ModalCase> {};

// The window comes, goes with its key, and the main window is back as it was.
TEST_P(ModalE2eTest, ComesAndGoesLeavingTheMainWindowAsItWas) {
  for (const auto& [keys, text] : GetParam().open) {
    tmux_.Send(keys);
    ASSERT_TRUE(tmux_.WaitFor(text)) << tmux_.Joined();
  }
  const std::string& shown = GetParam().open.back().second;
  tmux_.Send(GetParam().close);
  ASSERT_TRUE(tmux_.WaitGone(shown)) << tmux_.Joined();
  EXPECT_TRUE(tmux_.WaitUntil([&] { return SameScreen(start_screen_, tmux_.Cells(), 25); }))
      << SameScreen(start_screen_, tmux_.Cells(), 25).message();
}

const char kAltD[] =
    "\x1b"
    "d";

INSTANTIATE_TEST_SUITE_P(
    Windows, ModalE2eTest,
    ::testing::Values(ModalCase{"HelpByF1GoesWithEnter", {{kF1, "Mit  Tintora  können"}}, "\r"},
                      ModalCase{"HelpByF1GoesWithEsc", {{kF1, "Mit  Tintora  können"}}, kEsc},
                      ModalCase{"InfoFromTheMenuGoesWithEnter",
                                {{kAltD, "Info über Tintora"}, {"i", std::string(kVersion)}},
                                "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsE2eTest, NeinRemovesTheConfirmationAndTheProgramGoesOn) {
  tmux_.Send(kF4);
  ASSERT_TRUE(tmux_.WaitFor(kQuestion)) << tmux_.Joined();
  ClickOn("Nein");
  ASSERT_TRUE(tmux_.WaitGone(kQuestion)) << tmux_.Joined();
  EXPECT_FALSE(tmux_.Dead());
  tmux_.Send(kLeft);  // hb_vord still has the focus
  EXPECT_TRUE(tmux_.WaitText(40, 20, "Gelb ")) << tmux_.Joined();
  EXPECT_TRUE(dir_.Entries().empty());
}

struct YesCase {
  const char* name;
  bool click;  // a click on "Ja"; otherwise Tab to it and Enter
};

void PrintTo(const YesCase& c, std::ostream* out) { *out << c.name; }

class ExitE2eTest : public WindowsE2eTest, public ::testing::WithParamInterface<YesCase> {};

TEST_P(ExitE2eTest, JaEndsWithStatusZeroAndWritesNothing) {
  tmux_.Send(kF4);
  ASSERT_TRUE(tmux_.WaitFor(kQuestion)) << tmux_.Joined();
  if (GetParam().click) {
    ClickOn("Ja");
  } else {
    tmux_.Send("\t");  // from "Nein", first in the tab order, to "Ja"
    tmux_.Send("\r");
  }
  EXPECT_EQ(tmux_.WaitExit(kSlowWaitMs), 0) << tmux_.Joined();
  EXPECT_EQ(tmux_.Modes().substr(0, 5), "0 0 0");  // mouse reports off, alternate screen left
  EXPECT_TRUE(dir_.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitE2eTest,
                         ::testing::Values(YesCase{"TabAndEnter", false}, YesCase{"Click", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintora::e2e
