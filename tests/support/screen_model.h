// A small terminal emulator that reads back what a program drew: the cells, their colors, modes.
// The unit tests read the update encoder's output with it, the end-to-end tests tmux's captures,
// the benchmark what a program sent to its pseudo-terminal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tintora::testing {

// A color as the pen holds it: kDefault, 0-255 (the 256-color palette) or kRgb | 0xRRGGBB.
constexpr int kDefault = -1;
constexpr int kRgb = 1 << 24;

enum Attr : std::uint8_t {
  kBold = 1,
  kDim = 2,
  kItalic = 4,
  kUnderline = 8,
  kBlink = 16,
  kReverse = 32,
  kInvisible = 64,
  kStrike = 128,
};

struct Pen {
  int fg = kDefault;
  int bg = kDefault;
  std::uint8_t attrs = 0;
  bool operator==(const Pen&) const = default;
};

struct Cell {
  char32_t ch = U' ';
  Pen pen;
  bool operator==(const Cell&) const = default;
};

// What a cell looks like, so that two ways of drawing the same thing compare equal: reverse video
// resolved into the colors, the foreground and text attributes of a blank left out.
struct Look {
  // Colors of a look: a palette or RGB color as in Pen, or one of the terminal's two defaults
  // (which reverse video can move to the other place), or "any" for a blank's foreground.
  static constexpr int kDefaultFg = -1;
  static constexpr int kDefaultBg = -2;
  static constexpr int kAny = -3;
  char32_t ch = U' ';
  int fg = kAny;
  int bg = kDefaultBg;
  std::uint8_t attrs = 0;  // without kReverse and kInvisible
  bool operator==(const Look&) const = default;
};
Look LookOf(const Cell& cell);

// What the modelled terminal does beyond the sequences every ANSI terminal takes.
struct Capabilities {
  bool repeat = true;            // REP (CSI b) repeats the last character; else it is ignored
  bool back_color_erase = true;  // erased cells take the current background; else the default
};

class ScreenModel {
 public:
  explicit ScreenModel(int cols = 80, int rows = 25, Capabilities capabilities = {});

  // Interprets bytes as the terminal receives them; a sequence may be split across calls.
  void Feed(std::string_view bytes);
  // The answers a terminal sends back to queries (cursor position, device attributes) since the
  // last call.
  std::string TakeReplies();

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  const Cell& At(int col, int row) const { return Buffer()[row * cols_ + col]; }
  std::string RowUtf8(int row) const;
  // The cell of the first occurrence of text, or false.
  bool Find(std::u32string_view text, int& col, int& row) const;
  // The number of cells that look different on the two screens (same size).
  int CountChanged(const ScreenModel& other) const;
  // The cells a character was printed into more than once since the last ResetWrites(): output
  // the final screen does not need (a screen of blanks drawn before the frame, say).
  int CellsWrittenTwice() const;
  // The cells a character was printed into at all since the last ResetWrites().
  int CellsWritten() const;
  void ResetWrites();
  bool LooksLike(const ScreenModel& other) const { return CountChanged(other) == 0; }

  int cursor_col() const { return col_; }
  int cursor_row() const { return row_; }
  bool wrap_pending() const { return wrap_pending_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool alternate() const { return alternate_; }
  bool autowrap() const { return autowrap_; }
  bool insert_mode() const { return insert_; }
  bool full_scroll_region() const { return top_ == 0 && bottom_ == rows_ - 1; }
  bool graphics_charset() const;  // the characters sent now land as line-drawing glyphs
  const Pen& pen() const { return pen_; }
  // Private modes (DECSET/DECRST) other than those with an accessor above, e.g. mouse reporting.
  const std::map<int, bool>& private_modes() const { return modes_; }
  bool PrivateMode(int mode) const;

 private:
  enum class State { kGround, kEscape, kEscapeIntermediate, kCsi, kString, kStringEscape };
  struct Saved {
    int col = 0, row = 0;
    Pen pen;
    char g0 = 'B', g1 = 'B';
    bool shift_out = false;
  };

  std::vector<Cell>& Buffer() { return alternate_ ? alt_ : main_; }
  const std::vector<Cell>& Buffer() const { return alternate_ ? alt_ : main_; }
  Cell& CellAt(int col, int row) { return Buffer()[row * cols_ + col]; }
  Cell Blank() const;

  void Byte(unsigned char byte);
  void Control(unsigned char byte);
  void Print(char32_t ch);
  void Escape(unsigned char final_byte);
  void Csi(unsigned char final_byte);
  void Sgr();
  void SetMode(bool on);
  void Index();
  void ReverseIndex();
  void ScrollUp(int top, int bottom, int count);
  void ScrollDown(int top, int bottom, int count);
  void EraseCells(int row, int from, int to);  // [from, to)
  void MoveTo(int col, int row);
  void Reset();
  void SoftReset();                        // what CSI ! p resets; a full reset does it too
  Saved Cursor() const;                    // the cursor as ESC 7 saves it
  void RestoreCursor(const Saved& saved);  // as ESC 8 restores it
  int Param(std::size_t index, int fallback) const;

  int cols_, rows_;
  Capabilities capabilities_;
  std::vector<Cell> main_, alt_;
  int col_ = 0, row_ = 0;
  bool wrap_pending_ = false;
  Pen pen_;
  bool cursor_visible_ = true;
  bool alternate_ = false;
  bool autowrap_ = true;
  bool insert_ = false;
  bool origin_ = false;
  int top_ = 0, bottom_ = 0;  // scroll region, inclusive
  char g0_ = 'B', g1_ = 'B';  // 'B' ASCII, '0' DEC line drawing
  bool shift_out_ = false;
  std::vector<bool> tabs_;
  Saved saved_, saved_alt_;
  std::map<int, bool> modes_;
  char32_t last_printed_ = 0;
  std::vector<unsigned char> writes_;  // characters printed into each cell, up to 255

  // Parser.
  State state_ = State::kGround;
  std::string params_;
  std::vector<int> numbers_;  // the parameters of the control sequence being carried out
  std::string intermediates_;
  char32_t utf8_code_ = 0;
  int utf8_left_ = 0;
  std::string replies_;
};

// A model of cols x rows that was fed the bytes.
ScreenModel Fed(std::string_view bytes, int cols = 80, int rows = 25,
                Capabilities capabilities = {});

}  // namespace tintora::testing
