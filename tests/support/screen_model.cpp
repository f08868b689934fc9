/*
 * Interprets a terminal byte stream and keeps the screen it would leave, so that tests can compare
 * what was drawn rather than which bytes drew it. Feed hands each byte to a state machine in Byte,
 * which prints text, carries out control characters at once and gathers escape and control
 * sequences until their final byte, when Escape or Csi acts on them. These change one shared
 * state: the cursor, the pen, the scroll region, the modes and whichever of the two cell buffers
 * is active. Answers to queries pile up until TakeReplies fetches them. Comparisons go through
 * LookOf, which reduces a cell to its visible appearance.
 */
#include "support/screen_model.h"

#include <algorithm>

#include "base/utf8.h"

namespace tintora::testing {

namespace {

// The DEC line-drawing set for the bytes 0x60-0x7e, as xterm shows it.
constexpr char32_t kLineDrawing[31] = {
    U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼', U'⎺',
    U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·',
};

void AppendUtf8(std::string& out, char32_t ch) { out += tintora::U32ToUtf8(ch); }

}  // namespace

Look LookOf(const Cell& cell) {
  Look look;
  const Pen& pen = cell.pen;
  // The two defaults get different values before the swap. Otherwise reversed default colors would
  // equal unreversed ones. With red (1) on the default background, reverse video gives fg -2 and
  // bg 1.
  int fg = pen.fg == kDefault ? Look::kDefaultFg : pen.fg;
  int bg = pen.bg == kDefault ? Look::kDefaultBg : pen.bg;
  if (pen.attrs & kReverse) std::swap(fg, bg);
  look.ch = (pen.attrs & kInvisible) ? U' ' : cell.ch;
  look.bg = bg;
  look.attrs = pen.attrs & ~(kReverse | kInvisible);
  // A blank shows only its background, and underline or strike-through if it has them.
  if (look.ch == U' ') look.attrs &= kUnderline | kStrike;
  // Underline and strike-through are drawn in the foreground color, so a blank that has one of
  // them keeps its foreground in the comparison.
  look.fg = (look.ch == U' ' && look.attrs == 0) ? Look::kAny : fg;
  return look;
}

ScreenModel::ScreenModel(int cols, int rows, Capabilities capabilities)
    : cols_(cols),
      rows_(rows),
      capabilities_(capabilities),
      main_(cols * rows),
      alt_(cols * rows),
      writes_(cols * rows) {
  // Reset needs the buffers at full size and rows_ set: it fills them and derives the bottom of
  // the scroll region from the height.
  Reset();
}

ScreenModel Fed(std::string_view bytes, int cols, int rows, Capabilities capabilities) {
  ScreenModel screen(cols, rows, capabilities);
  screen.Feed(bytes);
  return screen;
}

int ScreenModel::CellsWrittenTwice() const {
  return static_cast<int>(
      std::count_if(writes_.begin(), writes_.end(), [](unsigned char n) { return n > 1; }));
}

int ScreenModel::CellsWritten() const {
  return static_cast<int>(
      std::count_if(writes_.begin(), writes_.end(), [](unsigned char n) { return n > 0; }));
}

void ScreenModel::ResetWrites() { std::fill(writes_.begin(), writes_.end(), 0); }

// Clears both buffers whichever is active. The write counts, the pending replies and the parser's
// state are left alone.
void ScreenModel::Reset() {
  std::fill(main_.begin(), main_.end(), Cell{});
  std::fill(alt_.begin(), alt_.end(), Cell{});
  col_ = row_ = 0;
  wrap_pending_ = false;
  SoftReset();
  alternate_ = false;
  tabs_.assign(cols_, false);
  // Default tab stops at every eighth column: 8, 16, up to 72 on an 80-column screen. Column 0
  // needs none, since moving back stops there anyway.
  for (int col = 8; col < cols_; col += 8) tabs_[col] = true;
  saved_alt_ = Saved{};
  modes_.clear();
  last_printed_ = 0;
}

// Leaves the cells, the cursor position, the tab stops, the active buffer and the recorded private
// modes as they are. The saved cursor goes back to the top left with a default pen.
void ScreenModel::SoftReset() {
  pen_ = Pen{};
  cursor_visible_ = true;
  autowrap_ = true;
  insert_ = false;
  origin_ = false;
  top_ = 0;
  bottom_ = rows_ - 1;
  g0_ = g1_ = 'B';
  shift_out_ = false;
  saved_ = Saved{};
}

ScreenModel::Saved ScreenModel::Cursor() const {
  // The values must stand in the order of Saved's fields. A pending wrap is not part of what is
  // saved, and RestoreCursor clears it.
  return Saved{col_, row_, pen_, g0_, g1_, shift_out_};
}

void ScreenModel::RestoreCursor(const Saved& saved) {
  col_ = saved.col;
  row_ = saved.row;
  pen_ = saved.pen;
  g0_ = saved.g0;
  g1_ = saved.g1;
  shift_out_ = saved.shift_out;
  wrap_pending_ = false;
}

std::string ScreenModel::TakeReplies() {
  std::string out;
  // The swap empties the queue, so each answer is handed out once.
  out.swap(replies_);
  return out;
}

bool ScreenModel::graphics_charset() const { return (shift_out_ ? g1_ : g0_) == '0'; }

bool ScreenModel::PrivateMode(int mode) const {
  auto found = modes_.find(mode);
  return found != modes_.end() && found->second;
}

std::string ScreenModel::RowUtf8(int row) const {
  std::string out;
  for (int col = 0; col < cols_; ++col) AppendUtf8(out, At(col, row).ch);
  return out;
}

// Searches row by row from the top left in the active buffer, and a match must fit within one row.
// Empty text matches at (0, 0). When nothing is found, col and row keep the caller's values.
bool ScreenModel::Find(std::u32string_view text, int& col, int& row) const {
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c + static_cast<int>(text.size()) <= cols_; ++c) {
      bool match = true;
      for (std::size_t i = 0; i < text.size() && match; ++i) match = At(c + i, r).ch == text[i];
      if (match) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

// Compares the active buffers by look, so a reversed cell equals one drawn with the colors
// exchanged. At does not check its arguments, so the other model must not be smaller than this
// one.
int ScreenModel::CountChanged(const ScreenModel& other) const {
  int changed = 0;
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      if (!(LookOf(At(col, row)) == LookOf(other.At(col, row)))) ++changed;
    }
  }
  return changed;
}

Cell ScreenModel::Blank() const {
  // Erased cells take the current colors (xterm's back color erase), nothing else; without
  // back color erase, the terminal's defaults.
  Cell cell;
  if (capabilities_.back_color_erase) {
    cell.pen.fg = pen_.fg;
    cell.pen.bg = pen_.bg;
  }
  return cell;
}

// --- Parser ------------------------------------------------------------------------------------

void ScreenModel::Feed(std::string_view bytes) {
  // The cast keeps bytes from 0x80 up positive where char is signed. The range tests in Byte
  // depend on that.
  for (char byte : bytes) Byte(static_cast<unsigned char>(byte));
}

void ScreenModel::Byte(unsigned char byte) {
  // C0 controls act inside escape and control sequences too, except inside strings.
  if (state_ != State::kString && state_ != State::kStringEscape) {
    // An ESC abandons the sequence or the UTF-8 character under way and starts afresh. Inside a
    // string it may be the start of the terminator, so the string states handle it themselves.
    if (byte == 0x1b) {
      state_ = State::kEscape;
      intermediates_.clear();
      utf8_left_ = 0;
      return;
    }
    if (byte < 0x20 || byte == 0x7f) {
      if (byte == 0x18 || byte == 0x1a) state_ = State::kGround;  // CAN, SUB cancel a sequence
      Control(byte);
      return;
    }
  }
  switch (state_) {
    case State::kGround:
      // Each continuation byte adds six bits. For 0xC3 0xA9 the lead byte leaves 3 with one byte
      // to come, and (3 << 6) | 0x29 gives 0xE9, which is printed.
      if (utf8_left_ > 0) {
        if ((byte & 0xc0) == 0x80) {
          utf8_code_ = (utf8_code_ << 6) | (byte & 0x3f);
          if (--utf8_left_ == 0) Print(utf8_code_);
          return;
        }
        // The character was cut short: a replacement character stands for it, and the current byte
        // is then read as the start of something new.
        utf8_left_ = 0;
        Print(U'\uFFFD');
      }
      if (byte < 0x80) {
        Print(byte);
      } else if ((byte & 0xe0) == 0xc0) {
        utf8_code_ = byte & 0x1f;
        utf8_left_ = 1;
      } else if ((byte & 0xf0) == 0xe0) {
        utf8_code_ = byte & 0x0f;
        utf8_left_ = 2;
      } else if ((byte & 0xf8) == 0xf0) {
        utf8_code_ = byte & 0x07;
        utf8_left_ = 3;
      } else {
        // A continuation byte without a lead byte, or a byte from 0xF8 up, which starts no
        // character.
        Print(U'\uFFFD');
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
        params_.clear();
        intermediates_.clear();
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        state_ = State::kString;  // OSC, DCS, SOS, PM, APC: read to the end, change nothing
      } else if (byte >= 0x20 && byte <= 0x2f) {
        intermediates_ += static_cast<char>(byte);
        state_ = State::kEscapeIntermediate;
      } else {
        state_ = State::kGround;
        Escape(byte);
      }
      return;
    case State::kEscapeIntermediate:
      if (byte >= 0x20 && byte <= 0x2f) {
        intermediates_ += static_cast<char>(byte);
        return;
      }
      state_ = State::kGround;
      Escape(byte);
      return;
    case State::kCsi:
      // This range holds the digits, the separators ':' and ';' and the private markers '<' to
      // '?'. They are kept as text because Csi and Sgr split them differently.
      if (byte >= 0x30 && byte <= 0x3f) {
        params_ += static_cast<char>(byte);
      } else if (byte >= 0x20 && byte <= 0x2f) {
        intermediates_ += static_cast<char>(byte);
      } else {
        state_ = State::kGround;
        Csi(byte);
      }
      return;
    case State::kString:
      if (byte == 0x07) {
        state_ = State::kGround;
      } else if (byte == 0x1b) {
        state_ = State::kStringEscape;
      }
      return;
    case State::kStringEscape:
      // Only a backslash right after the ESC ends the string. Any other byte is swallowed and the
      // string goes on.
      state_ = byte == '\\' ? State::kGround : State::kString;
      return;
  }
}

void ScreenModel::Control(unsigned char byte) {
  switch (byte) {
    case '\b':
      wrap_pending_ = false;
      if (col_ > 0) --col_;
      break;
    case '\t': {
      wrap_pending_ = false;
      // The search starts one column on, so a cursor already on a stop moves to the next. Without
      // a further stop it ends in the last column: from 3 to 8, from 75 to 79 on 80 columns.
      int col = col_ + 1;
      while (col < cols_ - 1 && !tabs_[col]) ++col;
      col_ = std::min(col, cols_ - 1);
      break;
    }
    case '\n':
    case 0x0b:
    case 0x0c:
      // Moves down without returning to column 0; that takes a separate '\r'.
      Index();
      break;
    case '\r':
      wrap_pending_ = false;
      col_ = 0;
      break;
    case 0x0e:
      shift_out_ = true;
      break;
    case 0x0f:
      shift_out_ = false;
      break;
    default:
      break;  // BEL and the rest change nothing on the screen
  }
}

void ScreenModel::Print(char32_t ch) {
  // The 31 glyphs cover 0x60 to 0x7e, so the range test also guards the index. 'q' (0x71) takes
  // entry 17, the horizontal line.
  if (ch < 0x80 && graphics_charset() && ch >= 0x60 && ch <= 0x7e) ch = kLineDrawing[ch - 0x60];
  // The wrap is put off until a further character arrives, so filling the bottom right cell does
  // not scroll the screen by itself. On 80 columns the 80th character leaves the cursor in column
  // 79, and the 81st lands in column 0 of the next row. With autowrap off it overwrites column 79
  // instead.
  if (wrap_pending_ && autowrap_) {
    wrap_pending_ = false;
    col_ = 0;
    Index();
  }
  if (insert_) {
    // Goes from right to left so that each cell is copied before it is overwritten. The row's last
    // cell drops out.
    for (int col = cols_ - 1; col > col_; --col) CellAt(col, row_) = CellAt(col - 1, row_);
  }
  CellAt(col_, row_) = Cell{ch, pen_};
  unsigned char& writes = writes_[static_cast<std::size_t>(row_ * cols_ + col_)];
  // Stops at 255, because wrapping round to 0 would make a much-written cell look untouched. The
  // count belongs to the screen position: both buffers share it, and erasing or scrolling does not
  // change it.
  if (writes < 255) ++writes;
  // Stored after the line-drawing translation, so REP repeats the glyph that was shown.
  last_printed_ = ch;
  if (col_ + 1 < cols_) {
    ++col_;
  } else {
    wrap_pending_ = true;  // the cursor stays on the last column until the next character
  }
}

void ScreenModel::Index() {
  wrap_pending_ = false;
  // Only the bottom row of the scroll region scrolls. A cursor below the region moves down until
  // the last row of the screen and then stays there.
  if (row_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (row_ + 1 < rows_) {
    ++row_;
  }
}

void ScreenModel::ReverseIndex() {
  wrap_pending_ = false;
  if (row_ == top_) {
    ScrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

void ScreenModel::ScrollUp(int top, int bottom, int count) {
  // A count beyond the region's height just blanks the whole region. Rows are filled from the top
  // so that each source row is read before it is overwritten: with rows 2 to 5 and count 1, row 2
  // takes row 3 and row 5 becomes blank.
  count = std::min(count, bottom - top + 1);
  for (int row = top; row <= bottom; ++row) {
    for (int col = 0; col < cols_; ++col) {
      CellAt(col, row) = row + count <= bottom ? CellAt(col, row + count) : Blank();
    }
  }
}

void ScreenModel::ScrollDown(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  // The mirror of ScrollUp: it must run from the bottom, or the top row would be copied down
  // through the whole region.
  for (int row = bottom; row >= top; --row) {
    for (int col = 0; col < cols_; ++col) {
      CellAt(col, row) = row - count >= top ? CellAt(col, row - count) : Blank();
    }
  }
}

void ScreenModel::EraseCells(int row, int from, int to) {
  // Cutting the range to the row lets callers pass a column far past the edge, as CSI X does with
  // a large count.
  for (int col = std::max(from, 0); col < std::min(to, cols_); ++col) CellAt(col, row) = Blank();
}

// Takes zero-based screen coordinates, even in origin mode, where the row is held inside the
// scroll region. Callers with a row relative to the region add top_ first.
void ScreenModel::MoveTo(int col, int row) {
  wrap_pending_ = false;
  const int low = origin_ ? top_ : 0;
  const int high = origin_ ? bottom_ : rows_ - 1;
  col_ = std::clamp(col, 0, cols_ - 1);
  row_ = std::clamp(row, low, high);
}

void ScreenModel::Escape(unsigned char final_byte) {
  if (!intermediates_.empty()) {
    const char which = intermediates_[0];
    if (which == '(') g0_ = final_byte == '0' ? '0' : 'B';
    if (which == ')') g1_ = final_byte == '0' ? '0' : 'B';
    return;  // '#', ' ', '%' and the other sets change nothing we keep
  }
  switch (final_byte) {
    case '7':
      saved_ = Cursor();
      break;
    case '8':
      // Shares its slot with CSI s and CSI u. If nothing was saved since the last reset, the
      // cursor goes to the top left with the default pen.
      RestoreCursor(saved_);
      break;
    case 'D':
      Index();
      break;
    case 'E':
      col_ = 0;
      Index();
      break;
    case 'M':
      ReverseIndex();
      break;
    case 'H':
      tabs_[col_] = true;
      break;
    case 'c':
      Reset();
      break;
    default:
      break;  // keypad modes (= >) and the rest
  }
}

int ScreenModel::Param(std::size_t index, int fallback) const {
  // A parameter of 0 counts as missing, so CSI 0 A moves up one row like CSI A. Where 0 has a
  // meaning of its own, as in J and K, callers pass 0 as the fallback.
  return index < numbers_.size() && numbers_[index] != 0 ? numbers_[index] : fallback;
}

void ScreenModel::Csi(unsigned char final_byte) {
  const char marker = !params_.empty() && params_[0] >= 0x3c ? params_[0] : 0;
  if (marker != 0) params_.erase(0, 1);
  // Parameters are numbers separated by ';'; a missing one is 0.
  numbers_.assign(1, 0);
  for (char c : params_) {
    if (c == ';') {
      numbers_.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing int, here and in the sums with cursor
      // positions later.
      numbers_.back() = std::min(numbers_.back() * 10 + (c - '0'), 100000);
    }
  }
  if (marker == '?') {
    if (final_byte == 'h' || final_byte == 'l') SetMode(final_byte == 'h');
    return;
  }
  if (marker == '>') {
    if (final_byte == 'c') replies_ += "\x1b[>41;390;0c";  // secondary device attributes
    return;
  }
  if (marker != 0) return;
  if (!intermediates_.empty()) {
    if (intermediates_ == "!" && final_byte == 'p') SoftReset();
    return;
  }
  const int n = Param(0, 1);
  switch (final_byte) {
    case 'A':
      // A cursor at or below the top margin stops there; one above it may go on to the top of the
      // screen. With top_ 5 and n 10, row 7 goes to 5 and row 3 to 0. The downward move treats the
      // bottom margin likewise.
      MoveTo(col_, row_ >= top_ ? std::max(row_ - n, top_) : row_ - n);
      break;
    case 'B':
    case 'e':
      MoveTo(col_, row_ <= bottom_ ? std::min(row_ + n, bottom_) : row_ + n);
      break;
    case 'C':
    case 'a':
      MoveTo(col_ + n, row_);
      break;
    case 'D':
      MoveTo(col_ - n, row_);
      break;
    case 'E':
      MoveTo(0, row_ + n);
      break;
    case 'F':
      MoveTo(0, row_ - n);
      break;
    case 'G':
    case '`':
      MoveTo(n - 1, row_);
      break;
    case 'H':
    case 'f':
      // The sequence counts from 1, the row first. In origin mode row 1 is the top of the region:
      // with top_ 4, CSI 1;1H goes to screen row 4.
      MoveTo(Param(1, 1) - 1, Param(0, 1) - 1 + (origin_ ? top_ : 0));
      break;
    case 'd':
      MoveTo(col_, n - 1 + (origin_ ? top_ : 0));
      break;
    case 'I':
      for (int i = 0; i < n; ++i) Control('\t');
      break;
    case 'Z':
      wrap_pending_ = false;
      for (int i = 0; i < n && col_ > 0; ++i) {
        // Steps left before looking, so that a cursor on a stop leaves it: column 10 goes to 8,
        // column 8 to 0.
        --col_;
        while (col_ > 0 && !tabs_[col_]) --col_;
      }
      break;
    case 'J': {
      const int mode = Param(0, 0);
      wrap_pending_ = false;
      // Modes 0 and 1 both include the cursor's own cell. The cursor stays where it is in every
      // mode.
      if (mode == 0) {
        EraseCells(row_, col_, cols_);
        for (int row = row_ + 1; row < rows_; ++row) EraseCells(row, 0, cols_);
      } else if (mode == 1) {
        for (int row = 0; row < row_; ++row) EraseCells(row, 0, cols_);
        EraseCells(row_, 0, col_ + 1);
      } else if (mode == 2 || mode == 3) {
        for (int row = 0; row < rows_; ++row) EraseCells(row, 0, cols_);
      }
      break;
    }
    case 'K': {
      const int mode = Param(0, 0);
      wrap_pending_ = false;
      if (mode == 0) EraseCells(row_, col_, cols_);
      if (mode == 1) EraseCells(row_, 0, col_ + 1);
      if (mode == 2) EraseCells(row_, 0, cols_);
      break;
    }
    case 'X':
      wrap_pending_ = false;
      EraseCells(row_, col_, col_ + n);
      break;
    case '@':
      wrap_pending_ = false;
      // Runs from the right so that no cell is overwritten before it is copied. With n 2 at column
      // 10, column 12 takes the cell of column 10, and columns 10 and 11 become blank. Deleting
      // below runs the other way for the same reason.
      for (int col = cols_ - 1; col >= col_; --col) {
        CellAt(col, row_) = col - n >= col_ ? CellAt(col - n, row_) : Blank();
      }
      break;
    case 'P':
      wrap_pending_ = false;
      for (int col = col_; col < cols_; ++col) {
        CellAt(col, row_) = col + n < cols_ ? CellAt(col + n, row_) : Blank();
      }
      break;
    case 'L':  // insert lines
    case 'M':  // delete lines
      // Outside the scroll region the sequence does nothing. Inside, the cursor's row serves as
      // the top of a smaller region, so the rows above it stay put.
      if (row_ >= top_ && row_ <= bottom_) {
        if (final_byte == 'L') {
          ScrollDown(row_, bottom_, n);
        } else {
          ScrollUp(row_, bottom_, n);
        }
        col_ = 0;
        wrap_pending_ = false;
      }
      break;
    case 'S':
      ScrollUp(top_, bottom_, n);
      break;
    case 'T':
      ScrollDown(top_, bottom_, n);
      break;
    case 'b':
      if (!capabilities_.repeat) break;
      // Goes through Print, so repeated characters wrap, take the current pen and count as writes.
      // After a full reset there is no last character and nothing is printed.
      for (int i = 0; i < n && last_printed_ != 0; ++i) Print(last_printed_);
      break;
    case 'r': {
      const int top = Param(0, 1) - 1;
      const int bottom = std::min(Param(1, rows_), rows_) - 1;
      // A region needs at least two rows; anything else leaves the old one in force. CSI 5;20r
      // sets rows 4 to 19, and CSI r the whole screen. Setting a region also sends the cursor
      // home.
      if (top < bottom) {
        top_ = top;
        bottom_ = bottom;
        MoveTo(0, origin_ ? top_ : 0);
      }
      break;
    }
    case 'g':
      if (Param(0, 0) == 0) tabs_[col_] = false;
      if (Param(0, 0) == 3) tabs_.assign(cols_, false);
      break;
    case 'h':
    case 'l':
      for (int mode : numbers_) {
        if (mode == 4) insert_ = final_byte == 'h';
      }
      break;
    case 'm':
      Sgr();
      break;
    case 'n':
      if (Param(0, 0) == 5) replies_ += "\x1b[0n";
      if (Param(0, 0) == 6) {
        // Reports positions counted from 1: the top left answers "1;1".
        replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R";
      }
      break;
    case 'c':
      if (Param(0, 0) == 0) replies_ += "\x1b[?64;1;2;6;9;15;18;21;22c";
      break;
    case 's':
      saved_ = Cursor();
      break;
    case 'u':
      // Only the position comes back here; the pen and the character sets stay as they are, while
      // ESC 8 restores them too.
      col_ = saved_.col;
      row_ = saved_.row;
      wrap_pending_ = false;
      break;
    default:
      break;  // window operations (t) and the rest change nothing we keep
  }
}

void ScreenModel::SetMode(bool on) {
  // One sequence may name several modes; they are carried out in the order given.
  for (int mode : numbers_) {
    switch (mode) {
      case 6:
        origin_ = on;
        MoveTo(0, on ? top_ : 0);
        break;
      case 7:
        autowrap_ = on;
        if (!on) wrap_pending_ = false;
        break;
      case 25:
        cursor_visible_ = on;
        break;
      case 47:
      case 1047:
      case 1049:
        // Asking for the buffer already shown does nothing, so a second 1049 neither overwrites
        // the saved cursor nor erases the screen.
        if (on == alternate_) break;
        if (mode == 1049 && on) saved_alt_ = Cursor();
        alternate_ = on;
        // Comes after the switch because EraseCells works on the active buffer; before it, the
        // main screen would be lost. Mode 47 shows the alternate buffer with its earlier contents.
        if (on && mode != 47) {
          for (int row = 0; row < rows_; ++row) EraseCells(row, 0, cols_);
        }
        if (mode == 1049 && !on) RestoreCursor(saved_alt_);
        break;
      default:
        modes_[mode] = on;
        break;
    }
  }
}

void ScreenModel::Sgr() {
  // Parameters may also use ':' between the parts of an extended color (38:5:n, 38:2::r:g:b).
  std::vector<int> values;
  std::vector<bool> sub;  // joined to the previous one by ':'
  {
    int value = 0;
    bool joined = false;
    // Runs one step past the end to store the last value. Empty parameters therefore give a single
    // 0, which makes CSI m a reset.
    for (std::size_t i = 0; i <= params_.size(); ++i) {
      if (i == params_.size() || params_[i] == ';' || params_[i] == ':') {
        values.push_back(value);
        sub.push_back(joined);
        joined = i < params_.size() && params_[i] == ':';
        value = 0;
      } else if (params_[i] >= '0' && params_[i] <= '9') {
        value = std::min(value * 10 + (params_[i] - '0'), 100000);
      }
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    // Reads the color after 38 or 48 and moves i past its parts, so that they are not taken for
    // attributes: the 5 in 38;5;1 must not switch on blinking. An incomplete color leaves the slot
    // unchanged.
    auto extended = [&](int& slot) {
      if (i + 1 >= values.size()) return;
      const int kind = values[++i];
      if (kind == 5 && i + 1 < values.size()) {
        slot = std::clamp(values[++i], 0, 255);
      } else if (kind == 2) {
        // With colons a color space id may stand before r:g:b.
        if (i + 4 < values.size() && sub[i + 4] && sub[i + 1]) ++i;
        // For 38:2::10:20:30 the values are 38, 2, 0, 10, 20, 30, and the step above has skipped
        // the empty color space. The semicolon form 38;2;10;20;30 has no such part.
        if (i + 3 < values.size()) {
          // The kRgb bit lies above the 24 color bits and keeps RGB black apart from palette color
          // 0.
          slot = kRgb | ((values[i + 1] & 255) << 16) | ((values[i + 2] & 255) << 8) |
                 (values[i + 3] & 255);
          i += 3;
        }
      }
    };
    if (v == 0) {
      pen_ = Pen{};
    } else if (v == 1) {
      pen_.attrs |= kBold;
    } else if (v == 2) {
      pen_.attrs |= kDim;
    } else if (v == 3) {
      pen_.attrs |= kItalic;
    } else if (v == 4 || v == 21) {
      pen_.attrs |= kUnderline;
    } else if (v == 5 || v == 6) {
      pen_.attrs |= kBlink;
    } else if (v == 7) {
      pen_.attrs |= kReverse;
    } else if (v == 8) {
      pen_.attrs |= kInvisible;
    } else if (v == 9) {
      pen_.attrs |= kStrike;
    } else if (v == 22) {
      // Bold and dim share this one code for switching off, so both go.
      pen_.attrs &= ~(kBold | kDim);
    } else if (v == 23) {
      pen_.attrs &= ~kItalic;
    } else if (v == 24) {
      pen_.attrs &= ~kUnderline;
    } else if (v == 25) {
      pen_.attrs &= ~kBlink;
    } else if (v == 27) {
      pen_.attrs &= ~kReverse;
    } else if (v == 28) {
      pen_.attrs &= ~kInvisible;
    } else if (v == 29) {
      pen_.attrs &= ~kStrike;
    } else if (v >= 30 && v <= 37) {
      pen_.fg = v - 30;
    } else if (v == 38) {
      extended(pen_.fg);
    } else if (v == 39) {
      pen_.fg = kDefault;
    } else if (v >= 40 && v <= 47) {
      pen_.bg = v - 40;
    } else if (v == 48) {
      extended(pen_.bg);
    } else if (v == 49) {
      pen_.bg = kDefault;
    } else if (v >= 90 && v <= 97) {
      // The bright colors follow the first eight in the palette: 91 gives color 9.
      pen_.fg = v - 90 + 8;
    } else if (v >= 100 && v <= 107) {
      pen_.bg = v - 100 + 8;
    }
  }
}

}  // namespace tintora::testing
