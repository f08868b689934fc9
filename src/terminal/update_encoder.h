// Encodes screen updates in few bytes, with the terminal's own sequences: only the cells that
// changed, the colors and attributes only where they change (one SGR where the entry's are SGR),
// cursor moves only where cells are skipped and an erase for blank row ends. Nothing rarer: REP,
// for one, is promised by entries whose terminals lack it.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/screen.h"
#include "terminal/charset.h"
#include "terminal/prepared_string.h"
#include "terminal/terminal_colors.h"

namespace tintora {

// What the encoder sends by, from the terminal's entry: its strings as the entry gives them
// (parameters not applied, padding included), each empty where it has none.
struct EncoderSetting {
  ColorMode colors = ColorMode::kSixteen;
  bool erase_with_background = false;  // erasing fills with the current background (bce)
  bool utf8 = true;                    // the locale's encoding is UTF-8
  std::string cup, cuf, el, clear;
  std::string setaf, setab;
  // Where the terminal may prove that it shows 16 colors although its entry says 8: the strings
  // of the 16 (the entry's own name only 8).
  std::string setaf_sixteen, setab_sixteen;
  std::string sgr0, bold, reverse;  // reverse: rev, or else smso
  // What turns bold off alone: SGR 22 where the entry is of the usual ANSI kind (terminfo has
  // no name for it); where it is empty, sgr0 turns everything off and the colors are set again.
  std::string bold_off;
  // The line-drawing set, used where the locale cannot show the lines: smacs, rmacs and acsc.
  std::string smacs, rmacs, acsc;
};

// The 256-color palette index nearest to each PC color (cube and grey ramp only: the first 16
// are each terminal's own).
int PcToPalette(int pc);

class UpdateEncoder {
 public:
  explicit UpdateEncoder(EncoderSetting setting);

  // Appends the bytes that turn a terminal showing `before` into one showing `after`, for the
  // first `rows` rows. Without `before` the terminal's content is unknown: it is cleared and drawn.
  // Cells whose foreground equals their background are drawn as blanks. Characters the locale
  // cannot show must have been replaced by the display (Charset: kAsIs and kLineDrawing only).
  // The terminal is left in its normal character set.
  void Encode(const Screen* before, const Screen& after, int rows, std::string& out);
  std::string Encode(const Screen* before, const Screen& after, int rows) {
    std::string out;
    Encode(before, after, rows, out);
    return out;
  }
  // Moves the cursor (for the caret).
  std::string MoveTo(int col, int row);
  // Lines of plain text at the top left of the cleared terminal, in its normal colors; the next
  // Encode draws everything.
  std::string Text(const std::vector<std::string>& lines);
  // Something else wrote to the terminal: the cursor, the colors and what it shows are unknown
  // (Drawn() is null until the next Encode).
  void Forget();
  // What the terminal shows as the last Encode drew it (that update's rows); null where it is
  // unknown. An Encode from it sends nothing for the rows that stayed.
  const Screen* Drawn() const { return drawn_ ? &last_screen_ : nullptr; }
  // Something else turned the attributes off (sgr0).
  void AttributesOff() { bold_ = reverse_ = 0; }
  // From now on the 16 colors are sent (the terminal proved that it shows them).
  void ShowSixteenColors();
  Charset& charset() { return charset_; }

 private:
  static constexpr int kAny = -1;
  static constexpr std::size_t kGlyphRoom = MB_LEN_MAX;  // the most a character takes in the locale
  // A cell as the terminal shows it: a blank's foreground and boldness do not matter. Eight
  // bytes without padding, compared as one word: the encoder compares every cell at least twice.
  struct Shown {
    char32_t ch;
    std::int8_t fore, back;  // PC numbers as sent (8 colors: the dark ones); fore kAny for a blank
    std::int8_t bold;        // 1 or 0; kAny for a blank
    std::uint8_t style;      // kReverse (without colors), kLineDrawing (drawn in that set)
    bool reverse() const { return (style & kReverse) != 0; }
    bool line_drawing() const { return (style & kLineDrawing) != 0; }
    friend bool operator==(const Shown& a, const Shown& b) {
      return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }
  };
  static constexpr std::uint8_t kReverse = 1, kLineDrawing = 2;
  static Shown Blank(int back) {
    return Shown{U' ', kAny, static_cast<std::int8_t>(back), kAny, 0};
  }
  using Looks = std::array<Shown, Screen::kCols>;  // a row's cells as they look
  // 16, 256 or direct colors: no color stands for another.
  bool ColorsAsTheyAre() const {
    return setting_.colors != ColorMode::kEight && setting_.colors != ColorMode::kNone;
  }
  // The common case inline: colors sent as they are and a character the terminal shows as it
  // is (plain ASCII, or any in a UTF-8 locale).
  Shown Show(const Cell& cell) {
    if (!ColorsAsTheyAre() || (cell.ch >= 0x80 && !setting_.utf8)) return ShowConverted(cell);
    return ShowAsIs(cell);
  }
  static Shown ShowAsIs(const Cell& cell) {
    const int fore = cell.fore & 15, back = cell.back & 15;
    if (cell.ch == U' ' || fore == back) return Blank(back);
    return Shown{cell.ch, static_cast<std::int8_t>(fore), static_cast<std::int8_t>(back), 0, 0};
  }
  // The looks of a row's cells, into `looks`.
  void ShowRow(std::span<const Cell> cells, Shown* looks);
  Shown ShowConverted(const Cell& cell);
  // A color's sequence, and whether it is one plain SGR (which joins the SGRs beside it).
  struct ColorSequence {
    std::string text;
    bool sgr = false;
  };
  const ColorSequence& Color(bool fore, int pc) {
    const ColorSequence& made = (fore ? fore_colors_ : back_colors_)[pc];
    return made.text.empty() ? MakeColor(fore, pc) : made;
  }
  const ColorSequence& MakeColor(bool fore, int pc);
  void Pen(std::string& out, const Shown& cell);
  void Reset(std::string& out);
  void AppendMoveTo(std::string& out, int col, int row);
  void Move(std::string& out, int col, int row, const Looks& next) {
    if (col != col_ || row != row_) MoveFrom(out, col, row, next);
  }
  void MoveFrom(std::string& out, int col, int row, const Looks& next);
  // Whether a cell is drawn as it looks in a pen of these colors, attributes and character set
  // (style); a blank's foreground and boldness do not matter.
  static bool TakesPen(const Shown& cell, int fore, int back, int bold, std::uint8_t style) {
    return cell.back == back && cell.style == style && (cell.fore == kAny || cell.fore == fore) &&
           (cell.bold == kAny || cell.bold == bold);
  }
  std::uint8_t PenStyle() const {
    return static_cast<std::uint8_t>((reverse_ == 1 ? kReverse : 0) |
                                     (line_drawing_ == 1 ? kLineDrawing : 0));
  }
  // Whether the cell takes the pen as it is set.
  bool SamePen(const Shown& cell) const { return TakesPen(cell, fore_, back_, bold_, PenStyle()); }
  // Switches the terminal to the character set the cell is drawn in, and appends its bytes.
  void Characters(std::string& out, bool line_drawing);
  // Writes the cell's character at out (room for kGlyphRoom bytes); gives the end.
  char* PutGlyph(char* out, const Shown& cell);
  void NormalCharacters(std::string& out);
  // The steps of Encode. Clear clears the terminal and gives the look every cell has then.
  Shown Clear(std::string& out, const Screen& after, int rows);
  // `now` what the row shows, `next` what it is to show, each cell as it looks.
  void EncodeRow(std::string& out, const Looks& now, const Looks& next, int row);
  // Whether the cell and the rest of its row are blanks of one look, to be erased.
  bool BlankToTheEnd(const Looks& next, int col, const Shown& cell) const;
  // Writes the cell and the same cells after it up to the last changed one, and the changed
  // cells after them in the same pen; returns the column after them.
  int WriteRun(std::string& out, const Looks& now, const Looks& next, int col, int row,
               const Shown& cell);

  EncoderSetting setting_;
  PreparedString cup_, cuf_, setaf_, setab_;
  std::array<std::string, Screen::kCols> forwards_;  // cuf applied, by distance; empty: not made
  // An erase (el) leaves blanks of a known look: the current background (bce), or no colors.
  bool erases_;
  Charset charset_;
  std::array<ColorSequence, 16> fore_colors_, back_colors_;  // by PC color number; empty: not made
  int col_ = -1, row_ = -1;                                  // the cursor, -1 when unknown
  int fore_ = -1, back_ = -1;   // the colors set (PC numbers), -1 when unknown
  int bold_ = 0, reverse_ = 0;  // the attributes: 1 on, 0 off, -1 unknown
  int line_drawing_ = 0;        // the line-drawing set: 1 on, 0 off, -1 unknown
  // The screen the last update drew (its first last_rows_ rows; drawn_ false where it is
  // unknown). The looks of its cells are worked out again for the rows that change: a row's
  // take a fraction of what keeping every cell's would hold.
  Screen last_screen_;
  bool drawn_ = false;
  int last_rows_ = 0;
};

}  // namespace tintora
