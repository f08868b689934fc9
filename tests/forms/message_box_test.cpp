// The message box headless: how it closes, what it answers, where it stands on the screen.
#include "forms/message_box.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "base/utf8.h"
#include "forms/facility.h"
#include "forms/form.h"
#include "support/desk.h"
#include "support/scripted_terminal.h"

namespace tintora {
namespace {

// The defaults of -1 mean "not found", so callers check the row before they use the position: row
// >= 0 for text on the screen, row < 0 for text that must be gone.
struct Pos {
  int col = -1, row = -1;
};

// Searches the rows from the top and returns the leftmost hit in the first row that has one. Both
// sides are compared as UTF-32, so the index found is a screen column even when umlauts stand
// before it. Text that runs over two rows is not found.
Pos Find(const Screen& screen, std::string_view text) {
  const std::u32string wanted = Utf8ToU32(text);
  for (int row = 0; row < Screen::kRows; ++row) {
    const size_t col = screen.RowText(row).find(wanted);
    if (col != std::u32string::npos) return {static_cast<int>(col), row};
  }
  return {};
}

// The title bar's first and last column in a row, by its color; -1 when none.
std::pair<int, int> TitleBar(const Screen& screen, int row) {
  int first = -1, last = -1;
  for (int col = 0; col < Screen::kCols; ++col) {
    // Only the outermost cells in color 3 count; a gap between them goes unnoticed.
    if (screen.At(col, row).back == 3) {
      if (first < 0) first = col;
      last = col;
    }
  }
  return {first, last};
}

// The message box on a scripted desk.
class Desk : public testing::ScriptedDesk {
 public:
  // MessageBox returns only once the box is closed, so the checks and events that act on the open
  // box have to be queued with Do or Press before this call.
  int Show(const std::string& message, int buttons = kOkOnly,
           const std::string& title = "Hinweis") {
    int answer = 0;
    RunModal([&] { answer = MessageBox(facility, message, buttons, title); }, "message box");
    return answer;
  }
};

TEST(MessageBoxTest, EnterSpaceAndEscCloseItWithOk) {
  const KeyEvent kKeys[] = {MakeKey(Key::kEnter), MakeChar(U' '), MakeKey(Key::kEsc)};
  for (const KeyEvent& key : kKeys) {
    Desk desk;
    desk.Do([&] {
      const Pos text = Find(desk.shown(), "Datei nicht gefunden");
      const Pos title = Find(desk.shown(), "Hinweis");
      // A failed ASSERT leaves only this lambda. The key below is then not pushed, and the box
      // gets nothing that closes it.
      ASSERT_GE(text.row, 0);
      ASSERT_GE(title.row, 0);
      EXPECT_LT(title.row, text.row);
      EXPECT_EQ(desk.shown().At(title.col, title.row).fore, 15);
      EXPECT_GE(Find(desk.shown(), "OK").row, text.row + 1);
      EXPECT_EQ(desk.shown().At(text.col, text.row).fore, testing::kDeskTheme.message_box.fore);
      EXPECT_EQ(desk.shown().At(text.col, text.row).back, testing::kDeskTheme.message_box.back);
      desk.terminal.Push(key);
    });
    EXPECT_EQ(desk.Show("Datei nicht gefunden"), kAnswerOk);
    // The screen keeps what was last drawn, so it is painted again before the search can show that
    // the box is gone.
    desk.facility.Paint();
    EXPECT_LT(Find(desk.facility.screen(), "Datei nicht gefunden").row, 0);
  }
}

TEST(MessageBoxTest, AClickOnOkClosesIt) {
  Desk desk;
  desk.Do([&] {
    const Pos ok = Find(desk.shown(), "OK");
    ASSERT_GE(ok.row, 0);
    desk.terminal.Click(ok.col, ok.row);
  });
  EXPECT_EQ(desk.Show("Fertig"), kAnswerOk);
}

TEST(MessageBoxTest, LinesStandCenteredUnderOneAnother) {
  Desk desk;
  desk.Do([&] {
    const Pos first = Find(desk.shown(), "Erste");
    const Pos second = Find(desk.shown(), "Zweite, längere Zeile");
    const Pos third = Find(desk.shown(), "Dritte");
    ASSERT_GE(first.row, 1);
    EXPECT_EQ(second.row, first.row + 1);
    EXPECT_EQ(third.row, first.row + 2);
    // The lines share their left edge; it is the box as a whole that is centered.
    EXPECT_EQ(second.col, first.col);
    const auto [left, right] = TitleBar(desk.shown(), first.row - 2);
    ASSERT_GE(left, 0);
    // Compares the free columns on both sides. An odd remainder cannot be split evenly: a bar from
    // 26 to 52 leaves 26 and 27 of 80 columns, hence the tolerance of 1.
    EXPECT_LE(std::abs(left - (Screen::kCols - 1 - right)), 1) << left << ".." << right;
    EXPECT_GT(first.col, left);
    // The second line has 21 characters, so this is the column just after it, which may at most be
    // the title bar's last.
    EXPECT_LE(first.col + 21, right) << "wide enough for the longest line";
  });
  desk.Press(Key::kEnter);
  // Both CR LF and a bare LF must start a new line.
  desk.Show("Erste\r\nZweite, längere Zeile\nDritte");
}

TEST(MessageBoxTest, ATallMessageStaysAboveTheLastRow) {
  std::string message;
  // 40 lines cannot fit on 25 rows, so the title is expected in row 0 and the button still on the
  // screen.
  for (int i = 0; i < 40; ++i) message += "Zeile " + std::to_string(i) + "\r\n";
  Desk desk;
  desk.Do([&] {
    EXPECT_EQ(Find(desk.shown(), "Hinweis").row, 0);
    const Pos ok = Find(desk.shown(), "OK");
    ASSERT_GE(ok.row, 0);
    EXPECT_LE(ok.row, Screen::kRows - 3) << "the button's lower edge in row 23 at most";
    for (int col = 0; col < Screen::kCols; ++col) {
      EXPECT_EQ(desk.shown().At(col, Screen::kRows - 1).back, 0) << "column " << col;
    }
  });
  desk.Press(Key::kEnter);
  desk.Show(message);
}

TEST(MessageBoxTest, ButtonSetsAnswer) {
  struct Case {
    int buttons;
    std::vector<KeyEvent> keys;
    int answer;
  };
  const KeyEvent enter = MakeKey(Key::kEnter), tab = MakeKey(Key::kTab), esc = MakeKey(Key::kEsc);
  // The keys go to the open box in order. With kYesNo, Enter alone answers Yes, so the first
  // button has the focus; Tab moves it to No. With a single button, Tab changes nothing.
  const Case kCases[] = {
      {kOkOnly, {tab, enter}, kAnswerOk},
      {kYesNo, {enter}, kAnswerYes},
      {kYesNo, {tab, enter}, kAnswerNo},
      {kYesNo, {esc, tab, MakeChar(U' ')}, kAnswerNo},  // Esc: no cancelling button
      {kOkCancel, {esc}, kAnswerCancel},
      {kYesNoCancel, {esc}, kAnswerCancel},
      {kRetryCancel + 48, {enter}, kAnswerRetry},  // higher bits are ignored
      {7, {esc}, kAnswerOk},                       // unknown: one OK button
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.buttons);
    Desk desk;
    desk.Do([&] {
      for (const KeyEvent& key : c.keys) desk.terminal.Push(key);
    });
    EXPECT_EQ(desk.Show("Weiter?", c.buttons), c.answer);
  }
}

TEST(MessageBoxTest, LeavesNoFormBehindWhenItsLoopIsLeftByAnError) {
  Desk desk;  // no events at all: the script's end unwinds the modal loop
  EXPECT_THROW(MessageBox(desk.facility, "x", 0, "y"), ScriptedTerminal::Exhausted);
  // The one form left is the desk's base, which must be active again. No closing key ever arrives
  // here, so the box's form has to be removed while the exception unwinds.
  EXPECT_EQ(desk.facility.ZOrder().size(), 1u);
  EXPECT_EQ(desk.facility.ActiveForm(), &desk.base);
}

}  // namespace
}  // namespace tintora
