// Double clicks are told from two clicks by the facility, timed by the terminal's clock.
#include "forms/double_click.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "forms/facility.h"
#include "forms/list_box.h"
#include "support/desk.h"
#include "support/scripted_terminal.h"

namespace tintora {
namespace {

using std::chrono::milliseconds;
using Time = DoubleClick::Clock::time_point;

struct Press {
  int ms;  // when, from the start
  int col, row;
  MouseAction action = MouseAction::kPress;
};

struct Case {
  const char* name;
  std::vector<Press> presses;
  std::vector<bool> doubles;  // per event: marked as a double click
};

TEST(DoubleClickTest, ASecondPressOnTheSameCellInTimeIsADoubleClick) {
  const Case cases[] = {
      {"InTime", {{0, 5, 5}, {250, 5, 5}}, {false, true}},
      {"AtTheLimit", {{0, 5, 5}, {400, 5, 5}}, {false, true}},
      {"TooLate", {{0, 5, 5}, {401, 5, 5}}, {false, false}},
      {"OtherColumn", {{0, 5, 5}, {100, 6, 5}}, {false, false}},
      {"OtherRow", {{0, 5, 5}, {100, 5, 6}}, {false, false}},
      {"ThirdStartsAnew",
       {{0, 5, 5}, {100, 5, 5}, {200, 5, 5}, {300, 5, 5}},
       {false, true, false, true}},
      {"LateThenInTime", {{0, 5, 5}, {500, 5, 5}, {700, 5, 5}}, {false, false, true}},
      {"ReleaseAndDragBetween",
       {{0, 5, 5}, {50, 5, 5, MouseAction::kRelease}, {60, 9, 9, MouseAction::kDrag}, {100, 5, 5}},
       {false, false, false, true}},
      {"AReleaseIsNeverOne", {{0, 5, 5}, {100, 5, 5, MouseAction::kRelease}}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoubleClick rule;
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      const Press& press = c.presses[i];
      const Time now = Time{} + milliseconds(press.ms);
      EXPECT_EQ(rule.Completes(MouseEvent{press.col, press.row, press.action}, now), c.doubles[i])
          << "event " << i;
    }
  }
}

// Through the facility: a list box takes an item on a double click only, timed by the
// terminal's clock.
TEST(DoubleClickTest, TheFacilityMarksPressesByTheTerminalsClock) {
  testing::Desk desk;
  ScriptedTerminal& terminal = desk.terminal;
  Facility& facility = desk.facility;
  Form form("Test", 0, 0, 80, 25);
  ListBox& list = form.Add<ListBox>("ls", 2, 2, 20, 5);
  list.SetItems({"eins", "zwei", "drei"});
  std::vector<int> chosen;
  list.on_choose = [&] { chosen.push_back(list.Highlight()); };
  facility.Start(form);
  int last_ms = 0;
  auto click_at = [&](int ms, int row) {
    terminal.Click(3, 2 + row, milliseconds(ms - last_ms));
    last_ms = ms;
  };
  click_at(0, 1);
  click_at(300, 1);  // double: "zwei"
  click_at(1000, 2);
  click_at(1500, 2);  // too late
  click_at(1600, 0);  // another row
  click_at(1700, 0);  // double: "eins"
  desk.Drive();
  EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
}

}  // namespace
}  // namespace tintora
