// Fuzzes loading a color set from arbitrary file contents into the whole program, editing the
// loaded colors, and writing the include file.
//
// Input: the file's bytes. Like the loader, a file shorter than 90 bytes or with byte 26 among its
// first 90 is refused (error 62) and not fuzzed further. The first 90 bytes are decoded into the
// scheme of a headless program and taken by the main window as a load does. Every byte after the
// 90th is then one user action (a key, or a click on a preview label, an element button or a
// scroll bar cell).
//
// Checked after the load and after every action: bars, labels and strings never disagree, every
// value is in range, the screen shows each preview label in its element's colors, and the color
// set and include file written from the scheme hold its strings byte for byte (the include file
// composes a string that would break its line).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/preview.h"
#include "files/color_set_format.h"
#include "files/include_file_format.h"
#include "model/scheme.h"
#include "support/program.h"

namespace {

using tintora::kColorSetReadLength;
using tintora::kElementCount;
using tintora::MainWindow;
using tintora::testing::Program;

// What the program was doing when a check ran, for the message of a failed one.
const char* g_when = "";

// Checks are cheap when they hold: the message is only put together for a failure.
void Check(bool ok, std::string_view what, std::string_view subject = {}) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_color_set: %.*s%s%.*s (%s)\n", static_cast<int>(what.size()),
               what.data(), subject.empty() ? "" : ": ", static_cast<int>(subject.size()),
               subject.data(), g_when);
  std::abort();
}

constexpr char kEndOfFile = '\x1a';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFirstLine =
    "; TINTORA.CFG - Includedatei zur Farbeinstellung von Korvan";
constexpr std::string_view kKeyword = "Color  ";

// The include file written from these strings: five comment lines, then line 6 with every string
// in its place, and nothing after it. A string holding a byte that would break the mailer's line
// (CR, LF, NUL, 26) stands there as its two numbers, composed as an edit composes them.
void CheckIncludeFile(const std::array<std::string, kElementCount>& pairs) {
  std::array<std::string, kElementCount> written = pairs;
  for (std::string& pair : written) {
    if (pair.find_first_of(std::string_view("\r\n\0\x1a", 4)) != std::string::npos) {
      pair = tintora::EditedPair(pair);
    }
  }
  const std::string file = tintora::EncodeIncludeFile(pairs);
  Check(tintora::DecodeIncludeFile(file) == written, "include file: does not read back");
  // Lines 1-5 hold no string, so their line ends are the first five CR LF.
  size_t ends[5];
  size_t from = 0;
  for (size_t& end : ends) {
    end = file.find(kLineEnd, from);
    Check(end != std::string::npos, "include file: fewer than six lines");
    from = end + kLineEnd.size();
  }
  Check(std::string_view(file).substr(0, ends[0]) == kFirstLine, "include file: line 1");
  const size_t line3 = ends[2] - (ends[1] + kLineEnd.size());
  Check(std::string_view(file).substr(ends[1] + 2, 9) == "; Tintora", "include file: line 3");
  Check(file.size() == 205 + line3, "include file: length is not 205 + line 3");
  std::string_view line6 = std::string_view(file).substr(from);
  Check(line6.substr(0, kKeyword.size()) == kKeyword, "include file: keyword of line 6");
  for (int n = 0; n < kElementCount; ++n) {
    const size_t at = kKeyword.size() + 7 * static_cast<size_t>(n);
    Check(line6.substr(at, 5) == written[n], "include file: string", tintora::kElements[n].key);
    const std::string_view after = n + 1 < kElementCount ? "  " : kLineEnd;
    Check(line6.substr(at + 5, 2) == after, "include file: separator after",
          tintora::kElements[n].key);
  }
  Check(line6.size() == 133, "include file: line 6 is not 131 characters and CR LF");
}

// The controls the checks read, found once per program.
struct Views {
  explicit Views(MainWindow& main)
      : fore(main.fore_bar()),
        back(main.back_bar()),
        fore_name(main.label("bz_vcol")),
        back_name(main.label("bz_hcol")) {
    for (int i = 0; i < kElementCount; ++i) {
      options[i] = &main.element_option(i);
      element_labels[i].assign(main.element_labels(i).begin(), main.element_labels(i).end());
    }
    for (size_t i = 0; i < previews.size(); ++i) {
      previews[i] = &main.label(tintora::kPreviewLabels[i].name);
    }
  }
  const tintora::ScrollBar& fore;
  const tintora::ScrollBar& back;
  const tintora::Label& fore_name;
  const tintora::Label& back_name;
  std::array<const tintora::OptionButton*, kElementCount> options{};
  std::array<std::vector<const tintora::Label*>, kElementCount> element_labels;
  std::array<const tintora::Label*, tintora::kPreviewLabelCount> previews{};
};

// mouse_col and mouse_row: where the mouse pointer stands (-1: nowhere); that cell is inverted.
void CheckProgram(Program& program, const Views& views, int mouse_col, int mouse_row) {
  MainWindow& main = program.main;
  const auto& pairs = main.scheme().pairs;
  const tintora::ScrollBar& fore = views.fore;
  const tintora::ScrollBar& back = views.back;

  Check(fore.Min() == 0 && fore.Max() == 15 && back.Min() == 0 && back.Max() == 7,
        "bar range changed");
  Check(fore.Value() >= 0 && fore.Value() <= 15, "foreground bar out of range");
  Check(back.Value() >= 0 && back.Value() <= 7, "background bar out of range");
  Check(views.fore_name.Caption() == tintora::ColorName(fore.Value()),
        "bz_vcol does not name the foreground bar's color");
  Check(views.back_name.Caption() == tintora::ColorName(back.Value()),
        "bz_hcol does not name the background bar's color");

  // Every element was selected by the load, so every string now reads back in range, and its
  // labels show what it reads.
  for (int i = 0; i < kElementCount; ++i) {
    const std::string_view key = tintora::kElements[i].key;
    const std::string& pair = pairs[i];
    Check(pair.size() == tintora::kPairLength, "string not 5 bytes", key);
    const int pair_fore = tintora::PairFore(pair);
    const int pair_back = tintora::PairBack(pair);
    Check(pair_fore >= 0 && pair_fore <= 15, "foreground out of range", key);
    Check(pair_back >= 0 && pair_back <= 7, "background out of range", key);
    for (const tintora::Label* label : views.element_labels[i]) {
      Check(label->ForeColor() == pair_fore && label->BackColor() == pair_back,
            "a label disagrees with its element's string", label->name());
    }
  }

  // The element being edited: its button is the marked one and its string reads as the bars.
  auto current = tintora::FindElement(main.scheme().current_key);
  Check(current.has_value(), "no current element");
  Check(views.options[*current]->Value(), "the marked button is not the current element");
  Check(tintora::PairFore(pairs[*current]) == fore.Value(),
        "current string disagrees with the foreground bar");
  Check(tintora::PairBack(pairs[*current]) == back.Value(),
        "current string disagrees with the background bar");

  // The screen: every cell of a preview label shows the colors of the topmost label there.
  const tintora::Screen& screen = program.facility.screen();
  const int client_left = main.form().ClientLeft();
  const int client_top = main.form().ClientTop();
  std::array<const tintora::Label*, tintora::Screen::kCols * tintora::Screen::kRows> topmost{};
  for (const tintora::Label* label : views.previews) {
    if (!label->visible()) continue;
    for (int r = 0; r < label->height(); ++r) {
      for (int c = 0; c < label->width(); ++c) {
        const int col = client_left + label->left() + c;
        const int row = client_top + label->top() + r;
        if (tintora::Screen::Contains(col, row)) {
          topmost[row * tintora::Screen::kCols + col] = label;
        }
      }
    }
  }
  for (int row = 0; row < tintora::Screen::kRows; ++row) {
    for (int col = 0; col < tintora::Screen::kCols; ++col) {
      const tintora::Label* label = topmost[row * tintora::Screen::kCols + col];
      if (label == nullptr || (col == mouse_col && row == mouse_row)) continue;
      const tintora::Cell& cell = screen.At(col, row);
      Check(cell.fore == label->ForeColor() && cell.back == label->BackColor(),
            "the screen shows a label in other colors", label->name());
    }
  }

  // The files written from the scheme hold its strings unchanged.
  const std::string color_set = tintora::EncodeColorSet(pairs);
  Check(color_set.size() == kColorSetReadLength + 2 && color_set.ends_with(kLineEnd),
        "color set is not 92 bytes ending in CR LF");
  Check(tintora::DecodeColorSet(color_set) == pairs, "color set does not read back");
  CheckIncludeFile(pairs);
}

constexpr tintora::Key kActionKeys[] = {
    tintora::Key::kTab,  tintora::Key::kTab,  tintora::Key::kLeft, tintora::Key::kRight,
    tintora::Key::kUp,   tintora::Key::kDown, tintora::Key::kPgUp, tintora::Key::kPgDn,
    tintora::Key::kHome, tintora::Key::kEnd,  tintora::Key::kChar,
};

// Scripts one user action from one byte: bits 0-1 the kind, the rest its argument. mouse_col and
// mouse_row are moved to where the mouse pointer stands afterwards.
void ScriptAction(Program& program, unsigned char byte, int& mouse_col, int& mouse_row) {
  MainWindow& main = program.main;
  tintora::ScriptedTerminal& terminal = program.terminal;
  const int kind = byte & 3;
  const int arg = byte >> 2;
  const int left = main.form().ClientLeft();
  const int top = main.form().ClientTop();
  auto click = [&](int col, int row) {
    terminal.Click(col, row);
    mouse_col = col;
    mouse_row = row;
  };
  switch (kind) {
    case 0: {  // a key for the focused control: Tab, Shift+Tab, arrows, pages, ends, Space
      const int which = arg % std::size(kActionKeys);
      if (kActionKeys[which] == tintora::Key::kChar) {
        terminal.Char(U' ');
      } else {
        terminal.Key(kActionKeys[which], which == 1);
      }
      break;
    }
    case 1: {  // a click on a preview label, on one of its cells
      const tintora::PreviewLabel& row = tintora::kPreviewLabels[arg % tintora::kPreviewLabelCount];
      click(left + row.left + (arg / 2) % row.width, top + row.top + (arg / 3) % row.height);
      break;
    }
    case 2: {  // a click on an element button
      const tintora::OptionButton& option =
          main.element_option(static_cast<int>(arg % kElementCount));
      click(left + option.left() + 1, top + option.top());
      break;
    }
    default: {  // a click on a scroll bar cell, or a drag from it to another
      const tintora::ScrollBar& bar = (arg & 1) != 0 ? main.back_bar() : main.fore_bar();
      const int col = left + bar.left() + (arg >> 1) % bar.width();
      const int row = top + bar.top();
      if (arg < 32) {
        click(col, row);
      } else {
        const int to = left + bar.left() + ((arg >> 1) * 3 + 1) % bar.width();
        terminal.Mouse(tintora::MouseAction::kPress, col, row);
        terminal.Mouse(tintora::MouseAction::kDrag, to, row);
        terminal.Mouse(tintora::MouseAction::kRelease, to, row);
        mouse_col = to;
        mouse_row = row;
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  if (file.size() < kColorSetReadLength) return 0;
  const std::string_view first = file.substr(0, kColorSetReadLength);
  if (first.find(kEndOfFile) != std::string_view::npos) return 0;

  Program program;
  MainWindow& main = program.main;
  const Views views(main);
  g_when = "after the decode";
  const std::array<std::string, kElementCount> pairs = tintora::DecodeColorSet(first);
  for (int i = 0; i < kElementCount; ++i) {
    Check(pairs[i] == first.substr(5 * i, 5), "decode changed a string", tintora::kElements[i].key);
  }
  g_when = "after the load";
  main.TakeColorSet(pairs);
  Check(main.scheme().current_key == "sele", "the load does not end on sele");
  program.facility.Paint();
  CheckProgram(program, views, -1, -1);

  int mouse_col = -1;
  int mouse_row = -1;
  for (unsigned char byte : file.substr(kColorSetReadLength)) {
    ScriptAction(program, byte, mouse_col, mouse_row);
    program.terminal.Then([&program, &views, mouse_col, mouse_row] {
      g_when = "after an action";
      CheckProgram(program, views, mouse_col, mouse_row);
    });
  }
  program.Drive();
  return 0;
}
