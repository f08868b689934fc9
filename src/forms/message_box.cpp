/*
 * Builds a modal form sized to its message, runs it and returns the answer of the button that
 * closed it. The low four bits of the request pick a fixed button set. Its button widths, the
 * title and the longest message line decide the box's width, and the wrapped message decides its
 * height. Each button carries its answer as modal_result, so the result of Execute needs no
 * mapping.
 */
#include "forms/message_box.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "forms/caption_layout.h"
#include "forms/command_button.h"
#include "forms/label.h"

namespace tintora {

namespace {

constexpr int kMinTextWidth = 20;
constexpr int kButtonHeight = 3;
constexpr int kButtonGap = 2;
constexpr int kMinButtonWidth = 10;

struct ButtonEntry {
  const char* caption;
  int answer;
};

struct ButtonSet {
  std::vector<ButtonEntry> buttons;
  // An index into buttons, not an answer: Ja, Nein, Abbrechen has 2 for its third button.
  int escape;  // the button that Esc presses, -1 for none
};

const ButtonSet& ButtonSetFor(int buttons) {
  // The position in this table is the set's number in MessageBoxButtons, so the order must follow
  // that enum. Being static, the table outlives the call and the returned reference stays valid.
  static const std::vector<ButtonSet> kSets = {
      {{{"OK", kAnswerOk}}, 0},
      {{{"OK", kAnswerOk}, {"Abbrechen", kAnswerCancel}}, 1},
      {{{"Abbrechen", kAnswerAbort}, {"Wiederholen", kAnswerRetry}, {"Ignorieren", kAnswerIgnore}},
       -1},
      {{{"Ja", kAnswerYes}, {"Nein", kAnswerNo}, {"Abbrechen", kAnswerCancel}}, 2},
      {{{"Ja", kAnswerYes}, {"Nein", kAnswerNo}}, -1},
      {{{"Wiederholen", kAnswerRetry}, {"Abbrechen", kAnswerCancel}}, 1},
  };
  // For example, 0x24 keeps 4, Ja and Nein; 6 to 15 have no entry and get the OK set.
  const int set = buttons & 0xF;
  return set < static_cast<int>(kSets.size()) ? kSets[set] : kSets[kOkOnly];
}

int ButtonWidth(const ButtonEntry& button) {
  return std::max(kMinButtonWidth, static_cast<int>(Utf8ToU32(button.caption).size()) + 4);
}

}  // namespace

int MessageBox(Facility& facility, const std::string& message, int buttons,
               const std::string& title) {
  const ButtonSet& set = ButtonSetFor(buttons);
  const std::u32string text = Utf8ToU32(message);

  int longest = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    int length = static_cast<int>(end - start);
    if (end > start && text[end - 1] == U'\r') --length;
    longest = std::max(longest, length);
    start = end + 1;
  }
  int buttons_width = kButtonGap * (static_cast<int>(set.buttons.size()) - 1);
  for (const ButtonEntry& button : set.buttons) buttons_width += ButtonWidth(button);
  const int title_width = static_cast<int>(Utf8ToU32(title).size()) + 2;
  // Buttons count as much as text: Abbrechen, Wiederholen, Ignorieren ask for 13 + 15 + 14 cells
  // and two gaps of 2, so 46 even under a short message.
  const int text_width =
      std::min(kMessageLineWidth, std::max({longest, buttons_width, title_width, kMinTextWidth}));
  const int width = text_width + 2 * kMessageBoxMargin;

  // Rows: title bar, blank, message, blank, buttons, blank.
  const int max_lines = kLastShownRow + 1 - (kButtonHeight + 4);
  // An empty layout still gets one row; a long one is cut so that the title bar, buttons and blank
  // rows fit too.
  const int lines = std::clamp(
      static_cast<int>(LayoutCaption(CaptionText(message), text_width, max_lines).size()), 1,
      max_lines);
  const int height = lines + kButtonHeight + 4;
  const int left = (Screen::kCols - width) / 2;
  const int top = std::max(0, std::min((Screen::kRows - height) / 2, kLastShownRow + 1 - height));

  const ColorPair colors = facility.theme().message_box;
  Form form("MessageBox", left, top, width, height);
  form.title_bar = true;
  form.title = title;
  form.SetForeColor(colors.fore);
  form.SetBackColor(colors.back);
  auto& label = form.Add<Label>("message", kMessageBoxMargin, 1, text_width, lines, message);
  label.SetForeColor(colors.fore);
  label.SetBackColor(colors.back);

  int col = (width - buttons_width) / 2;
  for (size_t i = 0; i < set.buttons.size(); ++i) {
    const ButtonEntry& entry = set.buttons[i];
    // With three message lines the label fills rows 1 to 3, row 4 stays blank and the buttons
    // start at row 5.
    auto& button = form.Add<CommandButton>("button" + std::to_string(i + 1), col, lines + 2,
                                           ButtonWidth(entry), kButtonHeight, entry.caption);
    button.SetForeColor(colors.fore);
    button.SetBackColor(colors.back);
    button.tab_stop = true;
    button.tab_index = static_cast<int>(i);
    button.modal_result = entry.answer;
    if (i == 0) form.SetDefaultButton(&button);
    if (static_cast<int>(i) == set.escape) form.SetCancelButton(&button);
    col += ButtonWidth(entry) + kButtonGap;
  }

  const int answer = facility.Execute(form);
  // Only a button ends the box; should it be hidden otherwise, the first button is the answer.
  return answer != kNoModalResult ? answer : set.buttons.front().answer;
}

}  // namespace tintora
