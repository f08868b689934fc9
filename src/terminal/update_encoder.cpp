#include "terminal/update_encoder.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "base/glyphs.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminfo.h"

namespace tintora {

namespace {

// Backgrounds drawn in reverse video on a terminal without colors: the light ones (green, cyan,
// brown, light gray and the bright colors but dark gray), which the facility uses for highlights
// such as the selected menu item (cyan under blue menus), title bars and dialog bodies; the dark
// ones (black, blue, red, magenta, dark gray) carry ordinary text. So a highlight keeps standing
// out from what surrounds it, and text always contrasts with its cell.
constexpr bool kLightBackground[16] = {false, false, true, true, false, false, true, true,
                                       false, true,  true, true, true,  true,  true, true};

// The background most cells of the first `rows` rows have.
int MostCommonBackground(const Screen& screen, int rows) {
  // Counted by the byte as it is, then folded to the 16 colors: no mask in the loop over cells.
  std::array<int, 256> by_byte{};
  for (int row = 0; row < rows; ++row) {
    for (const Cell& cell : screen.Row(row)) ++by_byte[cell.back];
  }
  std::array<int, 16> count{};
  for (int b = 0; b < 256; ++b) count[b & 15] += by_byte[b];
  int common = 0;
  for (int c = 1; c < 16; ++c) {
    if (count[c] > count[common]) common = c;
  }
  return common;
}

// Whether the string is one SGR and nothing else: CSI, parameters, "m", no padding.
bool PlainSgr(const std::string& text) {
  if (text.size() < 4 || text.compare(0, 2, "\x1b[") != 0 || text.back() != 'm') return false;
  for (std::size_t i = 2; i + 1 < text.size(); ++i) {
    if ((text[i] < '0' || text[i] > '9') && text[i] != ';') return false;
  }
  return true;
}

// Sequences sent one after the other; SGRs next to each other go out as one: an SGR that follows
// the one written last joins its parameters.
class Sgr {
 public:
  explicit Sgr(std::string& out) : out_(out) {}

  void Add(const std::string& sequence) { Add(sequence, PlainSgr(sequence)); }
  // plain: PlainSgr(sequence), known already.
  void Add(const std::string& sequence, bool plain) {
    if (!plain) {
      AppendPadded(out_, sequence);
      joined_ = std::string::npos;
      return;
    }
    if (joined_ == out_.size()) {
      out_.back() = ';';
      out_.append(sequence.data() + 2, sequence.size() - 2);
    } else {
      out_ += sequence;
    }
    joined_ = out_.size();
  }

 private:
  std::string& out_;
  std::size_t joined_ = std::string::npos;  // where the SGR written last ends
};

std::string DirectColor(const char* kind, int pc) {
  const Rgb rgb = PcPalette(pc);
  return std::string("\x1b[") + kind + ";2;" + std::to_string(rgb.r) + ';' + std::to_string(rgb.g) +
         ';' + std::to_string(rgb.b) + 'm';
}

// Worked out by the compiler: nothing of it is left for the start.
constexpr std::array<int, 16> NearestPaletteColors() {
  // Palette colors 16-231: a 6 x 6 x 6 cube of these levels; 232-255: greys 8, 18, ... 238.
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  auto color = [&](int index) {
    if (index >= 232) {
      const int grey = 8 + 10 * (index - 232);
      return Rgb{static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                 static_cast<std::uint8_t>(grey)};
    }
    const int cube = index - 16;
    return Rgb{static_cast<std::uint8_t>(kLevels[cube / 36]),
               static_cast<std::uint8_t>(kLevels[cube / 6 % 6]),
               static_cast<std::uint8_t>(kLevels[cube % 6])};
  };
  std::array<int, 16> nearest{};
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb want = PcPalette(pc);
    int best_distance = -1;
    for (int index = 16; index < 256; ++index) {
      const Rgb have = color(index);
      const int r = have.r - want.r, g = have.g - want.g, b = have.b - want.b;
      const int distance = r * r + g * g + b * b;  // squared, in RGB
      if (best_distance < 0 || distance < best_distance) {
        best_distance = distance;
        nearest[pc] = index;
      }
    }
  }
  return nearest;
}

}  // namespace

int PcToPalette(int pc) {
  static constexpr std::array<int, 16> kNearest = NearestPaletteColors();
  return kNearest[pc & 15];
}

UpdateEncoder::UpdateEncoder(EncoderSetting setting)
    : setting_(std::move(setting)),
      cup_(setting_.cup),
      cuf_(setting_.cuf),
      setaf_(setting_.setaf),
      setab_(setting_.setab),
      erases_((setting_.erase_with_background || setting_.colors == ColorMode::kNone) &&
              !setting_.el.empty()),
      charset_(setting_.utf8, setting_.acsc) {
  Forget();
}

// The sequence of a PC color, foreground or background, in the color mode: made on first use,
// since applying a color string may take tiparm some 3,000 instructions and a screen uses few of
// the 32.
const UpdateEncoder::ColorSequence& UpdateEncoder::MakeColor(bool fore, int pc) {
  ColorSequence& made = (fore ? fore_colors_ : back_colors_)[pc];
  if (!made.text.empty() || setting_.colors == ColorMode::kNone) return made;
  std::string& color = made.text;
  const PreparedString& capability = fore ? setaf_ : setab_;
  switch (setting_.colors) {
    case ColorMode::kSixteen:
      color = capability.Applied(PcToAnsi(pc));
      break;
    case ColorMode::kEight:
      color = capability.Applied(PcToAnsi(pc) & 7);
      break;
    case ColorMode::kPalette:
      color = capability.Applied(PcToPalette(pc));
      break;
    case ColorMode::kDirect:
      color = DirectColor(fore ? "38" : "48", pc);
      break;
    case ColorMode::kNone:
      break;
  }
  made.sgr = PlainSgr(color);
  return made;
}

void UpdateEncoder::ShowSixteenColors() {
  setting_.colors = ColorMode::kSixteen;
  setaf_ = PreparedString(setting_.setaf_sixteen);
  setab_ = PreparedString(setting_.setab_sixteen);
  fore_colors_ = {};
  back_colors_ = {};
  Forget();
}

UpdateEncoder::Shown UpdateEncoder::ShowConverted(const Cell& cell) {
  const int fore = cell.fore & 15, back = cell.back & 15;
  Shown shown = Blank(back);
  int shown_fore = fore;
  int bold = 0;
  switch (setting_.colors) {
    case ColorMode::kEight:
      shown.back = static_cast<std::int8_t>(back & 7);
      shown_fore = fore & 7;
      bold = fore >= 8;
      break;
    case ColorMode::kNone:
      shown.back = 0;
      shown_fore = 0;
      shown.style = kLightBackground[back] ? kReverse : 0;
      bold = !shown.reverse() && fore >= 8;
      break;
    default:
      break;
  }
  if (cell.ch == U' ' || fore == back) return shown;
  shown.ch = cell.ch;
  shown.fore = static_cast<std::int8_t>(shown_fore);
  if (cell.ch >= 0x80 && !setting_.utf8) {
    const Charset::Form& form = charset_.Of(cell.ch);
    if (form.kind == Charset::Kind::kLineDrawing) {
      if (form.bold_line && bold) {
        shown.ch = static_cast<char32_t>(form.ascii);  // bold shows a bright foreground already
      } else {
        shown.style |= kLineDrawing;
        bold |= form.bold_line;  // else a double line looks single
      }
    }
  }
  // Without colors bold only lightens: shades and blocks go without, which bold would smear.
  if (setting_.colors == ColorMode::kNone && IsShadeOrBlock(cell.ch)) bold = 0;
  shown.bold = static_cast<std::int8_t>(bold);
  return shown;
}

void UpdateEncoder::ShowRow(std::span<const Cell> cells, Shown* looks) {
  if (ColorsAsTheyAre() && setting_.utf8) {  // the common case, in a loop of its own
    for (const Cell& cell : cells) *looks++ = ShowAsIs(cell);
  } else {
    for (const Cell& cell : cells) *looks++ = Show(cell);
  }
}

void UpdateEncoder::Forget() {
  drawn_ = false;
  col_ = row_ = fore_ = back_ = -1;
  if (setting_.colors == ColorMode::kEight) bold_ = -1;        // part of the foreground there
  if (setting_.colors == ColorMode::kNone) fore_ = back_ = 0;  // never sent
}

// Every attribute off, the colors the terminal's own; sgr0 turns the line-drawing set off too
// where it holds its rmacs.
void UpdateEncoder::Reset(std::string& out) {
  AppendPadded(out, setting_.sgr0);
  fore_ = back_ = -1;
  if (setting_.colors == ColorMode::kNone) fore_ = back_ = 0;
  bold_ = reverse_ = 0;
  if (line_drawing_ != 0 && !setting_.rmacs.empty() &&
      setting_.sgr0.find(setting_.rmacs) != std::string::npos) {
    line_drawing_ = 0;
  } else if (line_drawing_ != 0) {
    line_drawing_ = -1;
  }
}

void UpdateEncoder::Pen(std::string& out, const Shown& cell) {
  const bool bold_off = cell.bold == 0 && bold_ != 0;
  if ((!cell.reverse() && reverse_ != 0) || (bold_off && setting_.bold_off.empty())) Reset(out);
  Sgr sgr(out);
  if (cell.bold == 0 && bold_ != 0) {
    sgr.Add(setting_.bold_off);
    bold_ = 0;
  } else if (cell.bold == 1 && bold_ != 1) {
    sgr.Add(setting_.bold);
    bold_ = 1;
  }
  if (cell.reverse() && reverse_ != 1) {
    sgr.Add(setting_.reverse);
    reverse_ = 1;
  }
  if (cell.fore != kAny && cell.fore != fore_) {
    const ColorSequence& color = Color(true, cell.fore);
    sgr.Add(color.text, color.sgr);
    fore_ = cell.fore;
  }
  if (cell.back != back_) {
    const ColorSequence& color = Color(false, cell.back);
    sgr.Add(color.text, color.sgr);
    back_ = cell.back;
  }
}

void UpdateEncoder::Characters(std::string& out, bool line_drawing) {
  if (line_drawing_ == (line_drawing ? 1 : 0)) return;
  AppendPadded(out, line_drawing ? setting_.smacs : setting_.rmacs);
  line_drawing_ = line_drawing ? 1 : 0;
}

void UpdateEncoder::NormalCharacters(std::string& out) {
  if (line_drawing_ != 0 && !setting_.rmacs.empty()) Characters(out, false);
}

char* UpdateEncoder::PutGlyph(char* out, const Shown& cell) {
  if (!cell.line_drawing()) return charset_.Put(cell.ch, out);
  *out++ = charset_.Of(cell.ch).byte;
  return out;
}

std::string UpdateEncoder::MoveTo(int col, int row) {
  std::string out;
  AppendMoveTo(out, col, row);
  return out;
}

void UpdateEncoder::AppendMoveTo(std::string& out, int col, int row) {
  if (col == col_ && row == row_) return;
  cup_.Append(out, row, col);
  col_ = col;
  row_ = row;
}

void UpdateEncoder::MoveFrom(std::string& out, int col, int row, const Looks& next) {
  if (row != row_ || col_ < 0 || col < col_ || cuf_.empty()) {
    AppendMoveTo(out, col, row);
    return;
  }
  const int gap = col - col_;
  col_ = col;
  // A few skipped cells that the pen writes as they are cost less than a move, where their
  // characters take no more bytes than it.
  std::array<char, 3 * kGlyphRoom> glyphs;
  std::size_t length = 0;
  if (gap <= 3) {
    for (int c = col - gap; c < col; ++c) {
      const Shown& cell = next[c];
      if (!SamePen(cell)) {
        length = glyphs.size();  // the move it is
        break;
      }
      length = static_cast<std::size_t>(PutGlyph(glyphs.data() + length, cell) - glyphs.data());
    }
  }
  // A move's bytes are made once for each distance: a screen makes many moves of few distances.
  std::string& forward = forwards_[gap];
  if (forward.empty()) cuf_.Append(forward, gap);
  out += gap <= 3 && length <= forward.size() ? std::string_view(glyphs.data(), length)
                                              : std::string_view(forward);
}

// Clears the terminal, in the most common background where a clear fills with the current one
// (with colors but without bce the cleared cells' color is unknown); gives the look every cell
// then has. The clear puts the cursor top left.
UpdateEncoder::Shown UpdateEncoder::Clear(std::string& out, const Screen& after, int rows) {
  if (setting_.clear.empty()) return Shown{0, kAny, -2, kAny, 0};  // nothing clears: all written
  Shown blank = Blank(-2);  // a background never sent: unknown
  if (setting_.colors == ColorMode::kNone) {
    blank.back = 0;
    Pen(out, blank);  // reverse off
  } else if (setting_.erase_with_background) {
    blank.back =
        Show(Cell{U' ', 0, static_cast<std::uint8_t>(MostCommonBackground(after, rows))}).back;
    Pen(out, blank);
  }
  AppendPadded(out, setting_.clear);
  col_ = row_ = 0;
  return blank;
}

bool UpdateEncoder::BlankToTheEnd(const Looks& next, int col, const Shown& cell) const {
  if (cell.ch != U' ' || !erases_ || cell.reverse() || Screen::kCols - col <= 4) return false;
  for (int c = col + 1; c < Screen::kCols; ++c) {
    if (!(next[c] == cell)) return false;
  }
  return true;
}

int UpdateEncoder::WriteRun(std::string& out, const Looks& now, const Looks& next, int col, int row,
                            const Shown& cell) {
  Move(out, col, row, next);
  if (!SamePen(cell)) Pen(out, cell);  // where only the character set differs, it sets nothing
  Characters(out, cell.line_drawing());
  // The characters go into a buffer, appended at once: one of each look, then the same ones up
  // to the last that changed, and on while the next changed cell takes this pen and starts no
  // blank end to erase, as a run of its own would.
  const Shown* const want = next.data();
  const Shown* const have = now.data();
  // The pen as now set, read once for the cells that join the run (SamePen would read it from
  // the encoder after every character written).
  const int fore = fore_, back = back_, bold = bold_;
  const std::uint8_t style = PenStyle();
  std::array<char, Screen::kCols * kGlyphRoom> glyphs;
  char* end = glyphs.data();
  int at = col;
  while (true) {
    const Shown& look = want[at];
    int last = at;
    for (int c = at + 1; c < Screen::kCols && want[c] == look; ++c) {
      if (!(have[c] == want[c])) last = c;
    }
    const int count = last + 1 - at;
    if (count == 1 && look.ch < 0x80 && !look.line_drawing()) {  // most: a letter of a text
      *end++ = static_cast<char>(look.ch);
    } else if (look.ch < 0x80 && !look.line_drawing()) {
      end = std::fill_n(end, count, static_cast<char>(look.ch));
    } else {
      const char* const glyph = end;
      end = PutGlyph(end, look);
      const std::size_t size = static_cast<std::size_t>(end - glyph);
      for (int c = 1; c < count; ++c) end = std::copy_n(glyph, size, end);
    }
    at = last + 1;
    if (at == Screen::kCols || have[at] == want[at] ||
        !TakesPen(want[at], fore, back, bold, style) || BlankToTheEnd(next, at, want[at])) {
      break;
    }
  }
  out.append(glyphs.data(), static_cast<std::size_t>(end - glyphs.data()));
  // At the right margin the cursor waits for the next character: its place is unknown.
  col_ = at < Screen::kCols ? at : -1;
  row_ = at < Screen::kCols ? row : -1;
  return at;
}

void UpdateEncoder::EncodeRow(std::string& out, const Looks& now, const Looks& next, int row) {
  int col = 0;
  while (col < Screen::kCols) {
    const Shown& cell = next[col];
    if (now[col] == cell) {
      ++col;
      continue;
    }
    if (BlankToTheEnd(next, col, cell)) {
      Move(out, col, row, next);
      Pen(out, cell);
      AppendPadded(out, setting_.el);
      return;
    }
    col = WriteRun(out, now, next, col, row, cell);
  }
}

void UpdateEncoder::Encode(const Screen* before, const Screen& after, int rows, std::string& out) {
  if (rows > Screen::kRows) rows = Screen::kRows;
  // From the screen the last update drew, the rows that stayed send nothing. Each other row's
  // cells are compared as they look: what the terminal shows and what it is to show.
  const bool from_last = before != nullptr && drawn_ && last_rows_ == rows &&
                         (before == &last_screen_ || *before == last_screen_);
  std::array<bool, Screen::kRows> same{};  // rows as the last update left them: nothing to send
  if (from_last) {
    for (int row = 0; row < rows; ++row) {
      same[row] = std::ranges::equal(after.Row(row), last_screen_.Row(row));
    }
  }
  Looks now, next;
  if (before == nullptr) now.fill(Clear(out, after, rows));  // what it shows is unknown
  for (int row = 0; row < rows; ++row) {
    if (same[row]) continue;
    ShowRow(after.Row(row), next.data());
    if (before != nullptr) ShowRow(before->Row(row), now.data());
    EncodeRow(out, now, next, row);
  }
  NormalCharacters(out);
  last_rows_ = rows;
  drawn_ = true;
  // The record takes the rows that changed (every row where the update did not start from it);
  // the others are the same already.
  // (std::copy: one memmove a row, where ranges::copy copies cell by cell.)
  for (int row = 0; row < Screen::kRows; ++row) {
    if (row < rows && same[row]) continue;
    const std::span<const Cell> cells = after.Row(row);
    std::copy(cells.begin(), cells.end(), last_screen_.Row(row).begin());
  }
  last_screen_.caret_visible = after.caret_visible;
  last_screen_.caret_col = after.caret_col;
  last_screen_.caret_row = after.caret_row;
}

std::string UpdateEncoder::Text(const std::vector<std::string>& lines) {
  std::string out;
  Reset(out);
  NormalCharacters(out);
  AppendPadded(out, setting_.clear);
  col_ = row_ = 0;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    AppendMoveTo(out, 0, static_cast<int>(row));
    out += lines[row];
    col_ = row_ = -1;
  }
  Forget();
  return out;
}

}  // namespace tintora
