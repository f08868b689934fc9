/*
 * Searches for a short byte sequence that turns one modelled screen into another. An Encoder holds
 * a model of the terminal and feeds it each byte it emits, so later choices start from the cursor,
 * pen and cells those bytes really leave. Prepare has to run before the cells are written, and
 * Finish after them. Where the better choice is not known beforehand, the code builds the
 * alternatives in full, on copies of the encoder or as strings, and keeps the shorter. The search
 * is made of local choices, cell by cell and row by row.
 */
#include "tight_encoder.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"

namespace tintora::bench {

using testing::Attr;
using testing::Cell;
using testing::kBlink;
using testing::kBold;
using testing::kDefault;
using testing::kDim;
using testing::kInvisible;
using testing::kItalic;
using testing::kReverse;
using testing::kRgb;
using testing::kStrike;
using testing::kUnderline;
using testing::Look;
using testing::LookOf;
using testing::Pen;
using testing::ScreenModel;

namespace {

std::string Utf8(char32_t ch) { return tintora::U32ToUtf8(ch); }

// A parameter of 1 is the default of the sequences built here and is left out: Csi(1, 'C') is ESC
// [ C and Csi(3, 'C') is ESC [ 3 C. Callers use the result only for n of at least 1.
std::string Csi(int n, char final_byte) {
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final_byte;
}

// The codes for a foreground start at 30 and for a background at 40. Color 4 gives 34, color 12
// gives 94 (30 + 60 + 12 - 8), color 200 gives 38;5;200, and the RGB value 0x102030 gives
// 38;2;16;32;48.
std::string ColorCode(int color, bool background) {
  const int base = background ? 40 : 30;
  if (color == kDefault) return std::to_string(base + 9);
  if (color & kRgb) {
    return std::to_string(base + 8) + ";2;" + std::to_string((color >> 16) & 255) + ";" +
           std::to_string((color >> 8) & 255) + ";" + std::to_string(color & 255);
  }
  if (color < 8) return std::to_string(base + color);
  if (color < 16) return std::to_string(base + 60 + color - 8);
  return std::to_string(base + 8) + ";5;" + std::to_string(color);
}

constexpr std::pair<Attr, int> kAttrOn[] = {{kBold, 1},      {kDim, 2},   {kItalic, 3},
                                            {kUnderline, 4}, {kBlink, 5}, {kReverse, 7},
                                            {kInvisible, 8}, {kStrike, 9}};
// Bold and dim are missing because one code, 22, ends both; SgrChange deals with them separately.
constexpr std::pair<Attr, int> kAttrOff[] = {{kItalic, 23},  {kUnderline, 24}, {kBlink, 25},
                                             {kReverse, 27}, {kInvisible, 28}, {kStrike, 29}};

std::string Join(const std::vector<std::string>& params) {
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ';';
    out += params[i];
  }
  return out + 'm';
}

// Whether a cell drawn with this pen shows the look.
bool Shows(const Pen& pen, const Look& look) { return LookOf(Cell{look.ch, pen}) == look; }

// The pen closest to `current` that shows the look.
Pen PenFor(const Look& look, const Pen& current) {
  // A look says what is seen, and several pens can produce it. Whatever the look leaves open is
  // taken from the current pen, which keeps the SGR change short.
  Pen pen;
  pen.attrs = look.attrs;
  // With no visible foreground these four attributes make no difference, so they stay as they are
  // instead of being switched off.
  if (look.fg == Look::kAny) pen.attrs |= current.attrs & (kBold | kDim | kItalic | kBlink);
  // The default foreground can be shown as a background, or the default background as a
  // foreground, only by reversing, as no color code names them in the other role.
  const bool reverse = look.bg == Look::kDefaultFg || look.fg == Look::kDefaultBg;
  auto slot = [](int color) {
    return color == Look::kDefaultFg || color == Look::kDefaultBg ? kDefault : color;
  };
  if (!reverse) {
    pen.fg = look.fg == Look::kAny ? current.fg : slot(look.fg);
    pen.bg = slot(look.bg);
  } else {
    // Reverse swaps the roles, so the pen's foreground supplies the background that is seen, and
    // the other way round.
    pen.attrs |= kReverse;
    pen.fg = slot(look.bg);
    pen.bg = look.fg == Look::kAny ? current.bg : slot(look.fg);
  }
  return pen;
}

// Builds one encoding step by step. It can be copied and assigned, which RowFrom uses to try two
// endings of a row and adopt the shorter.
class Encoder {
 public:
  Encoder(const ScreenModel& from, const ScreenModel& to, const TightOptions& options)
      : term_(from), to_(&to), options_(options) {}

  const std::string& out() const { return out_; }
  const ScreenModel& term() const { return term_; }

  // Output has to pass through here: bytes added to out_ alone would leave term_ behind, and later
  // moves and pen changes would start from a wrong state.
  void Emit(const std::string& bytes) {
    out_ += bytes;
    term_.Feed(bytes);
  }

  // Modes that must be in force before any cell is written.
  void Prepare() {
    // The switch comes first because it changes which cells the terminal shows, and the cells are
    // compared against those.
    if (term_.alternate() != to_->alternate()) {
      Emit(to_->alternate() ? "\x1b[?1049h" : "\x1b[?1049l");
    }
    if (term_.cursor_visible() && !to_->cursor_visible()) Emit("\x1b[?25l");
    // Modes are gathered so that they share one sequence each way: switching on 1000 and 1006
    // takes a single ESC [ ? 1000;1006 h.
    std::string on, off;
    for (const auto& [mode, value] : to_->private_modes()) {
      if (term_.PrivateMode(mode) == value) continue;
      std::string& list = value ? on : off;
      list += (list.empty() ? "" : ";") + std::to_string(mode);
    }
    // A mode that is on now but that the target does not list counts as off there.
    for (const auto& [mode, value] : term_.private_modes()) {
      if (value && to_->private_modes().count(mode) == 0)
        off += (off.empty() ? "" : ";") + std::to_string(mode);
    }
    if (!on.empty()) Emit("\x1b[?" + on + "h");
    if (!off.empty()) Emit("\x1b[?" + off + "l");
  }

  // Before the first character: replace, not insert, and in plain characters, not line drawing.
  void Writable() {
    // Called at the first cell that needs writing, so a change without such cells does not pay for
    // it. The flag travels with copies of the encoder.
    if (writable_) return;
    writable_ = true;
    if (term_.insert_mode()) Emit("\x1b[4l");
    // Shifting in G0 is enough if line drawing was in G1. If the model still reports it
    // afterwards, G0 itself holds line drawing and is set back to ASCII.
    if (term_.graphics_charset()) Emit("\x0f");
    if (term_.graphics_charset()) Emit("\x1b(B");
  }

  // Clears the screen to blanks on this background first.
  void Fill(int bg) {
    Look blank;
    blank.bg = bg;
    // The erase paints with the current background, so the pen has to be right beforehand.
    SetPen(blank);
    Emit("\x1b[2J");
  }

  void Cells() {
    for (int row = 0; row < to_->rows(); ++row) Row(row);
  }

  void Finish() {
    // Writable may have switched insert mode off for the cells, so the target's setting is
    // restored only now.
    if (to_->insert_mode() != term_.insert_mode()) Emit(to_->insert_mode() ? "\x1b[4h" : "\x1b[4l");
    // The place of a hidden cursor cannot be seen, so no bytes are spent on it. A visible one is
    // moved before it is shown.
    if (to_->cursor_visible()) {
      if (term_.cursor_col() != to_->cursor_col() || term_.cursor_row() != to_->cursor_row()) {
        Reach(to_->cursor_col(), to_->cursor_row(), false);
      }
      if (!term_.cursor_visible()) Emit("\x1b[?25h");
    }
  }

 private:
  Look Target(int col, int row) const { return LookOf(to_->At(col, row)); }
  // Compares looks, not pens: a cell whose pen differs in a way that cannot be seen needs no
  // writing.
  bool Done(int col, int row) const { return LookOf(term_.At(col, row)) == Target(col, row); }

  void SetPen(const Look& look) {
    if (!Shows(term_.pen(), look)) Emit(SgrChange(term_.pen(), PenFor(look, term_.pen())));
  }

  // The bytes that write the target cells [from, to) of a row with the pen given, which they
  // update.
  std::string Text(int row, int from, int to, Pen& pen) const {
    // Only composes the bytes and leaves term_ alone, so Reach can weigh them against a cursor
    // movement and drop them.
    std::string text;
    for (int col = from; col < to; ++col) {
      const Look look = Target(col, row);
      if (!Shows(pen, look)) {
        const Pen next = PenFor(look, pen);
        text += SgrChange(pen, next);
        pen = next;
      }
      text += Utf8(look.ch);
    }
    return text;
  }

  // Puts the cursor where the next character lands on (col, row), by the shortest way: a cursor
  // movement, or rewriting the cells in between when that is shorter. With `write` the cursor
  // may also be left pending at the end of the row above (the next character wraps).
  void Reach(int col, int row, bool write) {
    const int at_col = term_.cursor_col();
    const int at_row = term_.cursor_row();
    const bool pending = term_.wrap_pending();
    // A pending wrap leads to the next row only with autowrap on, no partial scroll region and a
    // row below; on the last row it would scroll.
    const bool wraps =
        pending && term_.autowrap() && term_.full_scroll_region() && at_row + 1 < term_.rows();
    if (!pending && at_col == col && at_row == row) return;
    if (write && wraps && row == at_row + 1 && col == 0) return;

    std::vector<std::string> ways;
    // The absolute address works from any state, so there is at least one way. Home is ESC [ H,
    // column 0 of row 4 is ESC [ 5 H.
    ways.push_back("\x1b[" +
                   (row == 0 && col == 0 ? std::string()
                    : col == 0           ? std::to_string(row + 1)
                               : std::to_string(row + 1) + ";" + std::to_string(col + 1)) +
                   "H");
    if (write) {
      // Skipping one cell that the pen already fits costs one byte when rewritten, against three
      // for ESC [ C. The two cases exclude each other, as they need different rows, so they can
      // share the pen.
      Pen pen = term_.pen();
      if (!pending && at_row == row && at_col < col) ways.push_back(Text(row, at_col, col, pen));
      if (wraps && row == at_row + 1) ways.push_back(Text(row, 0, col, pen));
    }
    // CR and the absolute column hold with a wrap pending too; the relative moves below are
    // offered only without one.
    const std::string to_col = col == 0 ? "\r" : Csi(col + 1, 'G');
    if (at_row == row) {
      ways.push_back(to_col);
      if (!pending && col > at_col) ways.push_back(Csi(col - at_col, 'C'));
      if (!pending && col < at_col) {
        ways.push_back(Csi(at_col - col, 'D'));
        // Three backspaces beat the four bytes of ESC [ 3 D; from four on they save nothing.
        if (at_col - col <= 3) ways.push_back(std::string(at_col - col, '\b'));
      }
      if (col > 0) ways.push_back("\r" + Csi(col, 'C'));
    } else {
      // A line feed on the last row, or at the bottom of a scroll region, would scroll instead of
      // just moving down. The ways built on it also count on LF keeping the column.
      const bool down_one =
          row == at_row + 1 && at_row != term_.rows() - 1 && term_.full_scroll_region();
      if (!pending && at_col == col) {
        ways.push_back(Csi(row + 1, 'd'));
        ways.push_back(row > at_row ? Csi(row - at_row, 'B') : Csi(at_row - row, 'A'));
        if (down_one) ways.push_back("\n");
      }
      if (down_one && !pending) {
        if (col > at_col) ways.push_back("\n" + Csi(col - at_col, 'C'));
        if (col < at_col) ways.push_back("\n" + Csi(at_col - col, 'D'));
        ways.push_back("\n" + to_col);
      }
      if (col == 0 && down_one) ways.push_back("\r\n");
    }
    // Among equally short ways the one listed first wins. Rewritten text may change the pen, which
    // Emit records in term_.
    Emit(*std::min_element(ways.begin(), ways.end(),
                           [](const auto& a, const auto& b) { return a.size() < b.size(); }));
  }

  // Whether the row from col on is blanks of one background in the target, and which.
  bool BlankTail(int row, int col, int& bg) const {
    // Only blanks without attributes qualify, because erasing leaves nothing but a background.
    // `bg` is set only when the answer is true.
    const Look first = Target(col, row);
    if (first.fg != Look::kAny || first.attrs != 0) return false;
    for (int c = col + 1; c < to_->cols(); ++c) {
      if (!(Target(c, row) == first)) return false;
    }
    bg = first.bg;
    return true;
  }

  void Row(int row) { RowFrom(row, 0, true); }

  // Writes the row from col on. `may_erase` is false in the trial that writes the tail out, which
  // keeps it from trying the erase again.
  void RowFrom(int row, int col, bool may_erase) {
    const int cols = to_->cols();
    while (col < cols) {
      if (Done(col, row)) {
        ++col;
        continue;
      }
      Writable();
      int bg = 0;
      if (may_erase && options_.erase && BlankTail(row, col, bg)) {
        // Erase the rest of the row, or write it: whichever is shorter.
        Encoder erased = *this;
        Look blank;
        blank.bg = bg;
        // Erasing acts on the cell the cursor is on, so a wrap left pending on the row above will
        // not do here, hence false.
        erased.Reach(col, row, false);
        erased.SetPen(blank);
        erased.Emit("\x1b[K");
        Encoder written = *this;
        written.RowFrom(row, col, false);
        *this = erased.out_.size() <= written.out_.size() ? erased : written;
        // Both trials have finished the row, so nothing is left for the loop.
        return;
      }
      Reach(col, row, true);
      // Reach may have rewritten cells on the way; the cell itself is written now.
      const Look look = Target(col, row);
      // Set after Reach, which may have left another pen behind.
      SetPen(look);
      // Cells at the end of the run that are already right are not counted: in a run over columns
      // 10 to 14 with 13 and 14 done, last is 12.
      int last = col;  // the last cell of the run of this look that needs writing
      for (int c = col + 1; c < cols && Target(c, row) == look; ++c) {
        if (!Done(c, row)) last = c;
      }
      const std::string ch = Utf8(look.ch);
      // REP repeats the character just printed, so the first cell is not counted. Six dashes give
      // 5 repeats, and the 4 bytes of ESC [ 5 b beat 5 more dashes; with five dashes it is 4
      // against 4 and they are written out.
      const int repeats = last - col;
      const std::string rep = Csi(repeats, 'b');
      // REP only for plain ASCII: terminals such as tmux repeat nothing else, and an encoding they
      // show wrongly is no limit.
      if (options_.repeat && look.ch < 0x80 && repeats > 0 && rep.size() < ch.size() * repeats) {
        Emit(ch + rep);
        col = last + 1;
      } else {
        // One cell at a time: the next round finds the cursor already in place and decides afresh.
        Emit(ch);
        ++col;
      }
    }
  }

  ScreenModel term_;
  // A pointer rather than a reference, so that encoders can be assigned; the target has to outlive
  // them.
  const ScreenModel* to_;
  TightOptions options_;
  std::string out_;
  bool writable_ = false;
};

// The most common background of the blank cells in the target.
int CommonBlankBackground(const ScreenModel& to) {
  std::vector<std::pair<int, int>> counts;  // background, cells
  for (int row = 0; row < to.rows(); ++row) {
    for (int col = 0; col < to.cols(); ++col) {
      const Look look = LookOf(to.At(col, row));
      // Cells with a visible character or attribute have to be written after a clear anyway, so
      // they have no say in its background.
      if (look.fg != Look::kAny || look.attrs != 0) continue;
      auto found = std::find_if(counts.begin(), counts.end(),
                                [&](const auto& entry) { return entry.first == look.bg; });
      if (found == counts.end()) {
        counts.push_back({look.bg, 1});
      } else {
        ++found->second;
      }
    }
  }
  if (counts.empty()) return Look::kDefaultBg;
  // On a tie the background met first, reading from the top left, is taken.
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

}  // namespace

std::string SgrChange(const Pen& from, const Pen& to) {
  // Needed as well as short: an empty list of changes would be joined to ESC [ m, which resets the
  // pen.
  if (from == to) return "";
  // Either change what differs, or reset and set what is not the default.
  std::vector<std::string> change;
  const std::uint8_t dropped = from.attrs & ~to.attrs;
  std::uint8_t added = to.attrs & ~from.attrs;
  // Code 22 ends bold and dim together, so the one the target keeps is set again: from bold and
  // dim to dim alone gives 22;2.
  if (dropped & (kBold | kDim)) {
    change.push_back("22");
    added |= to.attrs & (kBold | kDim);
  }
  for (const auto& [attr, code] : kAttrOff) {
    if (dropped & attr) change.push_back(std::to_string(code));
  }
  for (const auto& [attr, code] : kAttrOn) {
    if (added & attr) change.push_back(std::to_string(code));
  }
  if (from.fg != to.fg) change.push_back(ColorCode(to.fg, false));
  if (from.bg != to.bg) change.push_back(ColorCode(to.bg, true));

  // The empty first parameter stands for 0, the reset, and saves a byte: bold after a reset is ESC
  // [ ;1 m.
  std::vector<std::string> reset = {""};
  for (const auto& [attr, code] : kAttrOn) {
    if (to.attrs & attr) reset.push_back(std::to_string(code));
  }
  if (to.fg != kDefault) reset.push_back(ColorCode(to.fg, false));
  if (to.bg != kDefault) reset.push_back(ColorCode(to.bg, true));
  const std::string by_change = Join(change);
  const std::string by_reset = reset.size() == 1 ? "\x1b[m" : Join(reset);
  // From bold red to the default pen, 22;39 takes 8 bytes and the bare reset 3, so the reset wins.
  return by_change.size() <= by_reset.size() ? by_change : by_reset;
}

std::string EncodeTight(const ScreenModel& from, const ScreenModel& to,
                        const TightOptions& options) {
  Encoder plain(from, to, options);
  plain.Prepare();
  if (!options.erase) {
    plain.Cells();
    plain.Finish();
    return plain.out();
  }
  // Copied after Prepare, so both candidates begin with the same mode changes and differ only in
  // whether the screen is cleared first.
  Encoder filled = plain;
  plain.Cells();
  plain.Finish();
  filled.Fill(CommonBlankBackground(to));
  filled.Cells();
  filled.Finish();
  // On equal length the encoding without the clear is returned.
  return plain.out().size() <= filled.out().size() ? plain.out() : filled.out();
}

}  // namespace tintora::bench
