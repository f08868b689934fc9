// The 80 x 25 cell buffer that every form paints into and that the terminal presents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/rect.h"

namespace tintora {

// Whether a number names one of the 16 PC colors.
constexpr bool IsColorNumber(int color) { return color >= 0 && color <= 15; }

struct Cell {
  char32_t ch = U' ';
  std::uint8_t fore = 7;  // PC color numbers 0-15
  std::uint8_t back = 0;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr std::size_t kCells = std::size_t{kCols} * kRows;

  Screen();

  // A cell. Outside the screen: a blank cell that is no part of the screen (a write to it is
  // lost), so that nothing can write past the buffer or wrap into the next row.
  Cell& At(int col, int row);
  const Cell& At(int col, int row) const;
  static bool Contains(int col, int row) {
    return col >= 0 && col < kCols && row >= 0 && row < kRows;
  }

  // Every drawing helper is clipped at the screen's edge.
  void Set(int col, int row, Cell cell);
  // Writes text from (col, row) to the right.
  void Write(int col, int row, std::u32string_view text, std::uint8_t fore, std::uint8_t back);
  void Fill(int col, int row, int width, int height, char32_t ch, std::uint8_t fore,
            std::uint8_t back);
  // Blanks every cell (light gray on `back`) and hides the caret.
  void Clear(std::uint8_t back = Cell{}.back);
  // Hides the caret (at the top left).
  void HideCaret() {
    caret_visible = false;
    caret_col = caret_row = 0;
  }
  // The border of a box: single lines, or double lines (which mark the focus without colors).
  void Box(int col, int row, int width, int height, bool double_line, std::uint8_t fore,
           std::uint8_t back);

  // A row's cells, left to right (row within the screen).
  std::span<const Cell> Row(int row) const {
    return std::span<const Cell>(cells_).subspan(static_cast<std::size_t>(row) * kCols, kCols);
  }
  std::span<Cell> Row(int row) {
    return std::span<Cell>(cells_).subspan(static_cast<std::size_t>(row) * kCols, kCols);
  }
  std::u32string RowText(int row) const;
  std::string RowUtf8(int row) const;  // for tests and messages

  // A readable picture of the screen or of a part of it (clipped at the edges), for golden screens
  // in tests. TextDump: the rows as UTF-8, one line each. ColorDump: a legend line that names each
  // color pair by a letter, in the order of first appearance ("a=7/1 b=14/4", foreground/
  // background), then a line of letters a row, one a cell, each under its character in the text.
  static constexpr Rect kWhole{0, 0, kCols, kRows};
  std::string TextDump(Rect part = kWhole) const;
  std::string ColorDump(Rect part = kWhole) const;

  // The text caret: shown only while a text box has the focus.
  bool caret_visible = false;
  int caret_col = 0;
  int caret_row = 0;

  bool operator==(const Screen& other) const {
    return cells_ == other.cells_ && caret_visible == other.caret_visible &&
           caret_col == other.caret_col && caret_row == other.caret_row;
  }

 private:
  std::vector<Cell> cells_;
  Cell outside_;  // what At gives outside the screen
};

}  // namespace tintora
