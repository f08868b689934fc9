#include "terminal/display.h"

#include <array>
#include <utility>

#include "terminal/terminal_signals.h"
#include "terminal/terminfo.h"

namespace tintora {
namespace {

// A cell as the terminal is to show it, before German letters written with two take their room.
struct Source {
  Cell cell;                // its character replaced by the stand-in where the locale lacks it
  std::array<char, 2> two;  // two letters for the cell, else {0, 0}
  bool boundary;            // a line or block character: text never moves across it
};
using Sources = std::array<Source, Screen::kCols>;

// A cell drawn as a blank: a blank, or text in its own background color.
bool Blank(const Cell& cell) { return cell.ch == U' ' || cell.fore == cell.back; }

// Where a German letter is written with two (ä as "ae"), the letters after it move right by one,
// taking the place of a blank that pads the text: one at the end of its run of cells on the same
// background, or the first of two blanks; a line or block character ends the run. Without such a
// blank the letter gets its one-letter stand-in.
void Place(const Sources& cells, Screen& shown, int row) {
  auto padding = [&](int col) {  // a blank that may give its place
    if (!Blank(cells[col].cell) || cells[col].boundary) return false;
    if (col + 1 == Screen::kCols) return true;
    const Source& next = cells[col + 1];
    return Blank(next.cell) || next.boundary || next.cell.back != cells[col].cell.back;
  };
  std::array<bool, Screen::kCols> given{};
  int at = 0;
  for (int col = 0; col < Screen::kCols && at < Screen::kCols; ++col) {
    if (given[col]) continue;
    const Source& source = cells[col];
    if (source.two[0] != 0) {
      int free = -1;
      for (int c = col + 1; c < Screen::kCols && free < 0; ++c) {
        const Source& other = cells[c];
        if (other.boundary || other.cell.back != source.cell.back) break;
        if (!given[c] && padding(c)) free = c;
      }
      if (free >= 0) {
        given[free] = true;
        Cell letter = source.cell;
        letter.ch = static_cast<unsigned char>(source.two[0]);
        shown.At(at++, row) = letter;
        letter.ch = static_cast<unsigned char>(source.two[1]);
        if (at < Screen::kCols) shown.At(at++, row) = letter;
        continue;
      }
    }
    shown.At(at++, row) = source.cell;
  }
}

}  // namespace

Display::Display(int fd, DisplayStrings strings, EncoderSetting setting)
    : fd_(fd), strings_(std::move(strings)), encoder_(std::move(setting)) {}

void Display::Enter(std::string_view modes) {
  pending_.clear();
  AppendPadded(pending_, strings_.enter);
  pending_ += modes;
  caret_shown_ = false;
  encoder_.AttributesOff();  // the strings end them
  Invalidate();
}

void Display::Leave(std::string_view before) {
  if (!pending_.empty()) {  // nothing was drawn: the terminal was never taken
    pending_.clear();
    caret_shown_ = true;
    return;
  }
  std::string out(before);
  AppendPadded(out, strings_.leave);
  WriteAll(fd_, out);
  caret_shown_ = true;
}

void Display::Invalidate() { encoder_.Forget(); }

void Display::Caret(std::string& out, bool shown) {
  if (shown == caret_shown_ || strings_.caret_off.empty()) return;
  AppendPadded(out, shown ? strings_.caret_on : strings_.caret_off);
  caret_shown_ = shown;
}

// A caret that cannot be hidden waits where it covers nothing: on the last blank cell drawn.
void Display::Park(std::string& out, const Screen& shown) {
  for (int row = rows_ - 1; row >= 0; --row) {
    for (int col = Screen::kCols - 1; col >= 0; --col) {
      if (Blank(shown.At(col, row))) {
        out += encoder_.MoveTo(col, row);
        return;
      }
    }
  }
}

// The screen as the terminal can show it: where the locale lacks a character, its stand-in;
// nothing where the screen can be shown as it is.
std::optional<Screen> Display::WithStandIns(const Screen& screen) {
  Charset& charset = encoder_.charset();
  std::optional<Screen> shown;
  for (int row = 0; row < Screen::kRows; ++row) {
    // Most rows need no stand-in: they stay as they are. Lines repeat one character: it is
    // looked up once a run.
    bool needed = false;
    char32_t checked = U' ';
    for (const Cell& cell : screen.Row(row)) {
      if (cell.ch == checked || (cell.ch < 0x7f && cell.ch >= 0x20)) continue;
      checked = cell.ch;
      needed = charset.Of(cell.ch).kind == Charset::Kind::kStandIn;
      if (needed) break;
    }
    if (!needed) continue;
    Sources cells;
    bool moves = false;  // a letter is written with two
    for (int col = 0; col < Screen::kCols; ++col) {
      const Cell& cell = screen.At(col, row);
      Source& source = cells[col];
      source = Source{cell, {}, false};
      if (cell.ch < 0x7f && cell.ch >= 0x20) continue;
      const Charset::Form& form = charset.Of(cell.ch);
      source.boundary = form.line;
      if (form.kind != Charset::Kind::kStandIn) continue;
      source.cell.ch = static_cast<unsigned char>(form.byte);
      if (cell.fore == cell.back) continue;  // drawn as a blank
      source.two = form.two;
      moves = moves || form.two[0] != 0;
    }
    if (!shown) shown = screen;
    if (moves) {
      Place(cells, *shown, row);
    } else {
      for (int col = 0; col < Screen::kCols; ++col) shown->At(col, row) = cells[col].cell;
    }
  }
  return shown;
}

bool Display::Draw(const Screen& screen) {
  const std::optional<Screen> stand_ins = WithStandIns(screen);
  const Screen& shown = stand_ins ? *stand_ins : screen;
  std::string out = std::exchange(pending_, std::string());
  // Room for the bytes of most whole screens at once, not made again and again as they grow.
  if (encoder_.Drawn() == nullptr) out.reserve(out.size() + 8192);
  encoder_.Encode(encoder_.Drawn(), shown, rows_, out);
  const bool caret = CaretShown(screen, rows_);
  if (caret) {
    out += encoder_.MoveTo(screen.caret_col, screen.caret_row);
  } else if (strings_.caret_off.empty()) {
    Park(out, shown);
  }
  Caret(out, caret);
  return WriteAll(fd_, out) == 0;  // nothing where nothing changed
}

bool Display::DrawText(const std::vector<std::string>& lines) {
  std::string out = std::exchange(pending_, std::string());
  out += encoder_.Text(lines);
  Caret(out, false);
  Invalidate();
  return WriteAll(fd_, out) == 0;
}

void Display::ShowSixteenColors() { encoder_.ShowSixteenColors(); }

}  // namespace tintora
