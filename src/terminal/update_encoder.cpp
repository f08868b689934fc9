#include "terminal/update_encoder.h"

#include <array>

#include "base/utf8.h"
#include "terminal/terminal_colors.h"

namespace tintora {

namespace {

constexpr int kAny = -1;

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// "r;g;b" of an ANSI color number in the PC palette.
void AppendRgb(std::string& out, int ansi) {
  const Rgb rgb = PcPalette(PcToAnsi(ansi));  // the mapping is its own inverse
  AppendNumber(out, rgb.r);
  out += ';';
  AppendNumber(out, rgb.g);
  out += ';';
  AppendNumber(out, rgb.b);
}

// The background most cells of the first `rows` rows have.
int MostCommonBackground(const Screen& screen, int rows) {
  std::array<int, 16> count{};
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) ++count[screen.At(col, row).back & 15];
  }
  int common = 0;
  for (int c = 1; c < 16; ++c) {
    if (count[c] > count[common]) common = c;
  }
  return common;
}

}  // namespace

// A cell as the terminal shows it: a blank's foreground does not matter.
struct UpdateEncoder::Shown {
  char32_t ch;
  int fore, back;  // ANSI numbers (with 8 colors: 8 added for bold); fore kAny for a blank
  bool operator==(const Shown&) const = default;
};

int UpdateEncoder::Back(int pc) const {
  return features_.colors == ColorMode::kEight ? PcToAnsi(pc) & 7 : PcToAnsi(pc);
}

UpdateEncoder::Shown UpdateEncoder::Show(const Cell& cell) const {
  if (cell.ch == U' ' || cell.fore == cell.back) return Shown{U' ', kAny, Back(cell.back)};
  return Shown{cell.ch, PcToAnsi(cell.fore), Back(cell.back)};
}

void UpdateEncoder::Forget() { col_ = row_ = fore_ = back_ = -1; }

void UpdateEncoder::Pen(std::string& out, int fore, int back) {
  bool set_fore = fore != kAny && fore != fore_;
  bool set_back = back != back_;
  if (!set_fore && !set_back) return;
  out += "\x1b[";
  if (set_fore) {
    switch (features_.colors) {
      case ColorMode::kSixteen:
      case ColorMode::kNone:
        AppendNumber(out, fore < 8 ? 30 + fore : 90 + fore - 8);
        break;
      case ColorMode::kEight: {
        const bool bold = fore_ < 0 || ((fore ^ fore_) & 8) != 0;
        const bool color = fore_ < 0 || ((fore ^ fore_) & 7) != 0;
        if (bold) out += (fore & 8) != 0 ? "1" : "22";
        if (bold && color) out += ';';
        if (color) AppendNumber(out, 30 + (fore & 7));
        break;
      }
      case ColorMode::kDirect:
        out += "38;2;";
        AppendRgb(out, fore);
        break;
    }
  }
  if (set_fore && set_back) out += ';';
  if (set_back) {
    if (features_.colors == ColorMode::kDirect) {
      out += "48;2;";
      AppendRgb(out, back);
    } else {
      AppendNumber(out, back < 8 ? 40 + back : 100 + back - 8);
    }
  }
  out += 'm';
  if (set_fore) fore_ = fore;
  back_ = back;
}

std::string UpdateEncoder::MoveTo(int col, int row) {
  std::string out;
  if (col == col_ && row == row_) return out;
  out = "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  col_ = col;
  row_ = row;
  return out;
}

void UpdateEncoder::Move(std::string& out, int col, int row, const Screen& after) {
  if (col == col_ && row == row_) return;
  if (row == row_ && col_ >= 0 && col > col_) {
    // A few skipped cells that the pen can write as they are cost less than a move.
    int gap = col - col_;
    std::string text;
    bool same_pen = gap <= 3;
    for (int c = col_; same_pen && c < col; ++c) {
      Shown cell = Show(after.At(c, row));
      same_pen = cell.back == back_ && (cell.fore == kAny || cell.fore == fore_);
      text += U32ToUtf8(cell.ch);
    }
    std::string forward = "\x1b[" + std::to_string(gap) + "C";
    if (same_pen && text.size() <= forward.size()) {
      out += text;
    } else {
      out += forward;
    }
    col_ = col;
    return;
  }
  out += MoveTo(col, row);
}

// Clears the terminal, in the most common background where a clear fills with the current one
// (without bce the cleared cells' color is unknown); `now` becomes what the terminal then shows.
void UpdateEncoder::Clear(std::string& out, const Screen& after, int rows, Cells& now) {
  const int back = features_.erase_with_background ? Back(MostCommonBackground(after, rows)) : -2;
  if (features_.erase_with_background) Pen(out, kAny, back);
  out += "\x1b[2J";
  now.fill(Shown{U' ', kAny, back});
}

bool UpdateEncoder::Changed(const Cells& now, const Screen& after, int col, int row) const {
  return !(now[row * Screen::kCols + col] == Show(after.At(col, row)));
}

bool UpdateEncoder::BlankToTheEnd(const Screen& after, int col, int row, const Shown& cell) const {
  if (!features_.erase_with_background || cell.ch != U' ' || Screen::kCols - col <= 4) return false;
  for (int c = col + 1; c < Screen::kCols; ++c) {
    const Shown other = Show(after.At(c, row));
    if (other.ch != U' ' || other.back != cell.back) return false;
  }
  return true;
}

int UpdateEncoder::WriteRun(std::string& out, const Cells& now, const Screen& after, int col,
                            int row, const Shown& cell) {
  Move(out, col, row, after);
  Pen(out, cell.fore, cell.back);
  int last = col;
  for (int c = col + 1; c < Screen::kCols; ++c) {
    const Shown other = Show(after.At(c, row));
    if (!(other.ch == cell.ch && other.back == cell.back &&
          (cell.fore == kAny || other.fore == cell.fore))) {
      break;
    }
    if (Changed(now, after, c, row)) last = c;
  }
  const std::string glyph = U32ToUtf8(cell.ch);
  for (int c = col; c <= last; ++c) out += glyph;
  const int next = last + 1;
  // At the right margin the cursor waits for the next character: its place is unknown.
  col_ = next < Screen::kCols ? next : -1;
  row_ = next < Screen::kCols ? row : -1;
  return next;
}

void UpdateEncoder::EncodeRow(std::string& out, const Cells& now, const Screen& after, int row) {
  int col = 0;
  while (col < Screen::kCols) {
    if (!Changed(now, after, col, row)) {
      ++col;
      continue;
    }
    const Shown cell = Show(after.At(col, row));
    if (BlankToTheEnd(after, col, row, cell)) {
      Move(out, col, row, after);
      Pen(out, kAny, cell.back);
      out += "\x1b[K";
      return;
    }
    col = WriteRun(out, now, after, col, row, cell);
  }
}

std::string UpdateEncoder::Encode(const Screen* before, const Screen& after, int rows) {
  std::string out;
  if (attributes_unknown_) {
    out += "\x1b[m";
    attributes_unknown_ = false;
  }
  if (rows > Screen::kRows) rows = Screen::kRows;
  Cells now;  // what the terminal shows, cell by cell
  if (before) {
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < Screen::kCols; ++col) {
        now[row * Screen::kCols + col] = Show(before->At(col, row));
      }
    }
  } else {
    Clear(out, after, rows, now);
  }
  for (int row = 0; row < rows; ++row) EncodeRow(out, now, after, row);
  return out;
}

}  // namespace tintora
